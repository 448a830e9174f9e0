#pragma once
// The shine sprites: each turns about one of its own axes by `Speed` degrees per second.

#include "platform/core/object.h"

class ShineTurn : public aero::Behaviour {
 public:
  int Speed = 0;  // degrees per second

  void update() override;

 protected:
  explicit ShineTurn(aero::Vec3 axis) : axis_(axis) {}

 private:
  aero::Vec3 axis_;  // unit Euler axis of the turn
};

// About its own x axis.
class FinishShineRotate : public ShineTurn {
 public:
  FinishShineRotate() : ShineTurn(aero::Vec3(1, 0, 0)) {}
};

// About its own z axis.
class ShineRotate : public ShineTurn {
 public:
  ShineRotate() : ShineTurn(aero::Vec3(0, 0, 1)) {}
};
