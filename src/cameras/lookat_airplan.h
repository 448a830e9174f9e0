#pragma once
// Turns its object towards whichever "Player" exists this frame.

#include "platform/core/object.h"

class LookatAirplan : public aero::Behaviour {
 public:
  void update() override;
};
