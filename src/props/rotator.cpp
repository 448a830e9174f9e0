#include "props/rotator.h"

#include "platform/core/engine.h"

namespace {

struct TurnFlag {
  bool Rotator::*flag;
  aero::Vec3 axis;  // signed unit turn
};

// Turns about several axes do not commute: they are applied one by one in this order.
const TurnFlag kTurns[] = {
    {&Rotator::ForwardX, {1, 0, 0}},  {&Rotator::ForwardY, {0, 1, 0}},
    {&Rotator::ForwardZ, {0, 0, 1}},  {&Rotator::ReverseX, {-1, 0, 0}},
    {&Rotator::ReverseY, {0, -1, 0}}, {&Rotator::ReverseZ, {0, 0, -1}},
};

}  // namespace

void Rotator::update() {
  const float degrees = speed * aero::Time::deltaTime();
  for (const TurnFlag& t : kTurns)
    if (this->*t.flag) transform()->rotate(t.axis * degrees);
}

AERO_REGISTER(Rotator, Behaviour) {
  c.field("speed", &Rotator::speed);
  c.field("ForwardX", &Rotator::ForwardX);
  c.field("ForwardY", &Rotator::ForwardY);
  c.field("ForwardZ", &Rotator::ForwardZ);
  c.field("ReverseX", &Rotator::ReverseX);
  c.field("ReverseY", &Rotator::ReverseY);
  c.field("ReverseZ", &Rotator::ReverseZ);
}
