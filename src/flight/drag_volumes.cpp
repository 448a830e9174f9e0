/*
 * Overwrites an entering "Player" body's drag with the volume's value; nothing here restores it on
 * exit.
 */
#include "flight/drag_volumes.h"

#include "platform/core/log.h"
#include "state/trigger_support.h"

void DragVolume::onTriggerEnter(aero::Collider& other) {
  if (!flight::ownerTagged(other, "Player")) return;
  // The body must sit on the collider's own object.
  if (auto* body = other.object()->getComponent<aero::Rigidbody>())
    body->setDrag(drag_);
  else
    aero::logErrorOnce(object()->path() + ": " + className() + ": the entering " +
                       other.object()->path() + " has no rigid body of its own");
}

AERO_REGISTER(DragIncrease, Behaviour) {}
AERO_REGISTER(Dragdecrease, Behaviour) {}
