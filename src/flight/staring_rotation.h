#pragma once
// The steering visual: turns and slides after the stick when a scene event runs `steer`.

#include "platform/core/object.h"

class staring_rotation : public aero::Behaviour {
 public:
  // Rotates by -x degrees about its own z axis and moves by y along its own z axis, x and y
  // being the stick position.
  void steer();
};
