/*
 * Both handlers ignore colliders that fail the Player tag test, then switch the arrow objects
 * assigned to their fields. They keep no state, so each further entry applies the same setting
 * again.
 */
#include "missions/arrow_triggers.h"

#include "state/trigger_support.h"

void ArrowLine1::onTriggerEnter(aero::Collider& other) {
  if (!flight::ownerTagged(other, "Player")) return;
  flight::setActive(Arrow1, true, *this, "Arrow1");
  flight::setActive(Arrow2, true, *this, "Arrow2");
}

void ArrowTrigger::onTriggerEnter(aero::Collider& other) {
  if (flight::ownerTagged(other, "Player")) flight::setActive(ArrowOf, false, *this, "ArrowOf");
}

AERO_REGISTER(ArrowLine1, Behaviour) {
  c.field("Arrow1", &ArrowLine1::Arrow1);
  c.field("Arrow2", &ArrowLine1::Arrow2);
}

AERO_REGISTER(ArrowTrigger, Behaviour) { c.field("ArrowOf", &ArrowTrigger::ArrowOf); }
