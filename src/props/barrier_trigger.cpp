/*
 * Lets through only colliders whose owner is tagged "Player", then enables the animator if there
 * is one.
 */
#include "props/barrier_trigger.h"

#include "state/trigger_support.h"

void BarrierTrigger::onTriggerEnter(aero::Collider& other) {
  if (!flight::ownerTagged(other, "Player")) return;
  if (aero::Animator* cubes = need(AnimCubes, "AnimCubes")) cubes->setEnabled(true);
}

AERO_REGISTER(BarrierTrigger, Behaviour) { c.field("AnimCubes", &BarrierTrigger::AnimCubes); }
