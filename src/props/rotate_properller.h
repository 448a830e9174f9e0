#pragma once
// A propeller turning about its own z axis by `speed` degrees per frame; it stops while the
// level's aircraft has crashed ("Failed" non-zero).

#include "platform/core/object.h"

class RotateProperller : public aero::Behaviour {
 public:
  float speed = 0;  // degrees per frame

  void start() override;
  void update() override;
};
