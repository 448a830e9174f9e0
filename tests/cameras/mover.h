#pragma once
// A test behaviour that flies its object every frame: forward along its own z at `speed`
// units per second while turning `yawRate` degrees per second.

#include "platform/core/engine.h"

namespace aero::test {

class CamTestMover : public Behaviour {
 public:
  float speed = 0;
  float yawRate = 0;
  Vec3 climb{0, 0, 0};  // world units per second
  void update() override {
    float dt = Time::deltaTime();
    transform()->rotate(Vec3(0, yawRate * dt, 0));
    transform()->translate(Vec3(0, 0, speed * dt));
    transform()->translate(climb * dt, false);
  }
};

}  // namespace aero::test
