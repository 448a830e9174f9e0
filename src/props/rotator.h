#pragma once
// A turner on the frame clock: `speed` degrees per second about each of its own axes whose
// flag is set, forward flags positive, reverse flags negative.

#include "platform/core/object.h"

class Rotator : public aero::Behaviour {
 public:
  float speed = 5;  // degrees per second
  bool ForwardX = false, ForwardY = false, ForwardZ = false;
  bool ReverseX = false, ReverseY = false, ReverseZ = false;

  void update() override;
};
