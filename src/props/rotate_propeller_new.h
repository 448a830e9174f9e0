#pragma once
// A propeller turning `speed_Rot` degrees per frame about the first of its own axes whose flag
// is set (x, then y, then z); it stops while the level's aircraft has crashed.

#include "platform/core/object.h"

class Rotate_propeller_new : public aero::Behaviour {
 public:
  float speed_Rot = 0;  // degrees per frame
  bool x = false, y = false, z = false;

  void start() override;
  void update() override;
};
