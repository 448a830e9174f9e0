#pragma once
// Starts the barrier's cube animation when the player enters the volume.

#include "platform/animation/animator.h"
#include "platform/core/object.h"
#include "platform/physics/physics.h"

class BarrierTrigger : public aero::Behaviour {
 public:
  aero::Ref<aero::Animator> AnimCubes;

  void onTriggerEnter(aero::Collider& other) override;
};
