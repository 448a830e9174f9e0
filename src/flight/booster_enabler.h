#pragma once
// Makes the boost button pressable once the aircraft reaches this volume.

#include "platform/core/object.h"
#include "platform/physics/physics.h"
#include "platform/ui/controls.h"

class BoosterENabler : public aero::Behaviour {
 public:
  aero::Ref<aero::Button> booster_btn;

  void onTriggerEnter(aero::Collider& other) override;
};
