#pragma once
// Reveals the flight control buttons when the aircraft reaches this volume.

#include <vector>

#include "platform/core/object.h"
#include "platform/physics/physics.h"

class JoyBtns_On : public aero::Behaviour {
 public:
  std::vector<aero::Ref<aero::Object>> JoyBtns;

  void onTriggerEnter(aero::Collider& other) override;
};
