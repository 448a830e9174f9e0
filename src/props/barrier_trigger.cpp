#include "props/barrier_trigger.h"

#include "flight/trigger_support.h"

void BarrierTrigger::onTriggerEnter(aero::Collider& other) {
  if (!flight::ownerTagged(other, "Player")) return;
  if (aero::Animator* cubes = flight::required(AnimCubes, *this, "AnimCubes")) cubes->setEnabled(true);
}

AERO_REGISTER(BarrierTrigger, Behaviour) { c.field("AnimCubes", &BarrierTrigger::AnimCubes); }
