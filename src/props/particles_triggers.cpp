/*
 * Both cannons are switched on in the same call for a "Player" entry, and nothing here switches
 * them off again.
 */
#include "props/particles_triggers.h"

#include "state/trigger_support.h"

void Particles_triggers::onTriggerEnter(aero::Collider& other) {
  if (!flight::ownerTagged(other, "Player")) return;
  flight::setActive(canon1, true, *this, "canon1");
  flight::setActive(canon2, true, *this, "canon2");
}

AERO_REGISTER(Particles_triggers, Behaviour) {
  c.field("canon1", &Particles_triggers::canon1);
  c.field("canon2", &Particles_triggers::canon2);
}
