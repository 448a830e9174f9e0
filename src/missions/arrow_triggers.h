#pragma once
// Trigger volumes that show (ArrowLine1) or hide (ArrowTrigger) guidance arrows when the
// player's vehicle enters them.

#include "platform/core/object.h"
#include "platform/physics/physics.h"

class ArrowLine1 : public aero::Behaviour {
 public:
  aero::Ref<aero::Object> Arrow1, Arrow2;

  void onTriggerEnter(aero::Collider& other) override;
};

class ArrowTrigger : public aero::Behaviour {
 public:
  aero::Ref<aero::Object> ArrowOf;

  void onTriggerEnter(aero::Collider& other) override;
};
