#pragma once
// An auto-landing volume: the aircraft entering it completes the level a moment later.

#include "platform/core/object.h"
#include "platform/physics/physics.h"

class AutoLanding : public aero::Behaviour {
 public:
  void onTriggerEnter(aero::Collider& other) override;

 private:
  aero::Routine land();
};
