#pragma once
// Reveals further parts of the city as marked objects reach the volume.

#include "platform/core/object.h"
#include "platform/physics/physics.h"

class city : public aero::Behaviour {
 public:
  aero::Ref<aero::Object> city2, city3, city4, city5;

  void onTriggerEnter(aero::Collider& other) override;
};
