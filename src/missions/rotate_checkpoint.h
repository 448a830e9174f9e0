#pragma once
// A checkpoint that spins about one of its own axes by a fixed number of degrees per frame.

#include "platform/core/object.h"

class RotateCheckpoint : public aero::Behaviour {
 public:
  float rotateSpeed = 2.0f;  // degrees per frame, not scaled by time
  bool rotateX = false, rotateY = false, rotateZ = false;

  void update() override;
};
