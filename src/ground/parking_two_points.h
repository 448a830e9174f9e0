#pragma once
// The first of two parking points: holds the vehicle for 2 s, then shows the second point.

#include "platform/core/object.h"
#include "platform/physics/physics.h"

class Parking2Points_Mode : public aero::Behaviour {
 public:
  aero::Ref<aero::Object> NPI;             // shown while the vehicle is held
  aero::Ref<aero::Object> parking1;        // this point, removed once the hold is over
  aero::Ref<aero::Object> parking2;        // the second point, shown then
  aero::Ref<aero::Object> Finish1stArrow;  // the arrow to this point, hidden then

  void onTriggerEnter(aero::Collider& other) override;
  aero::Routine parkingpoint();

 private:
  aero::Ref<aero::Object> car;
};
