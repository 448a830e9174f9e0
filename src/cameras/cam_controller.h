#pragma once
// The height guard: near the ground (world y of 20 or less) the camera keeps the local angles
// it started with; higher up it is left alone.

#include "platform/core/object.h"

class CamController : public aero::Behaviour {
 public:
  static constexpr float kGuardHeight = 20;

  void start() override;
  void update() override;

 private:
  aero::Vec3 startPos{0, 0, 0};  // local Euler angles before the first frame
};
