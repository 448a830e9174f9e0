#pragma once
// A spinner: -5 degrees about its own z axis every frame, whatever the frame time.

#include "platform/core/object.h"

class rotate_me : public aero::Behaviour {
 public:
  void update() override;
};
