#pragma once
// A probe sliding 0.5 units along its own x axis every frame (per frame, not per second) that
// jumps back to `trnsfrm` when it hits an arrow.

#include "platform/core/object.h"
#include "platform/physics/physics.h"

class chk_collider : public aero::Behaviour {
 public:
  aero::Ref<aero::Transform> trnsfrm;

  void update() override;
  void onCollisionEnter(const aero::Collision& hit) override;
};
