#pragma once
// The aircraft's water probe: every 0.5 s a ray straight down from the aircraft tells the
// flight controller whether the ground below is water.

#include "platform/core/object.h"

class rayCast : public aero::Behaviour {
 public:
  // The last probe that hit something hit water; cleared before each first frame.
  static bool isWater;

  aero::Ref<aero::Transform> rayEmiter;  // the object tagged "rayEm", found at start

  void start() override;
  // Scheduled by name every 0.5 s.
  void raycaster();
};
