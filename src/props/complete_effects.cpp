/*
 * Entries without the "confeti" tag are ignored; nothing here switches the effect off again.
 */
#include "props/complete_effects.h"

#include "state/trigger_support.h"

void CompleteEffects::onTriggerEnter(aero::Collider& other) {
  if (flight::ownerTagged(other, "confeti")) flight::setActive(Particles, true, *this, "Particles");
}

AERO_REGISTER(CompleteEffects, Behaviour) { c.field("Particles", &CompleteEffects::Particles); }
