#pragma once
// Reveals `Plan` when the player enters the volume, and hides the volume's own object, so it
// acts once.

#include "platform/core/object.h"
#include "platform/physics/physics.h"

class PlanOn : public aero::Behaviour {
 public:
  aero::Ref<aero::Object> Plan;

  void onTriggerEnter(aero::Collider& other) override;
};
