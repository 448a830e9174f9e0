#pragma once
// Swaps the player's vehicle for `car2` behind a fade, then removes itself.

#include "platform/core/object.h"
#include "platform/physics/physics.h"

class BoattriggerLvl_2 : public aero::Behaviour {
 public:
  aero::Ref<aero::Object> fadeScreen, car2, hurdlesoff;

  void onTriggerEnter(aero::Collider& other) override;
  aero::Routine BoatOn();

 private:
  aero::Ref<aero::Object> car;
};
