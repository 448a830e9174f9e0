#pragma once
// Scene data only: its values are set by the scenes and read by nothing.

#include "platform/core/object.h"

class lockRot : public aero::Behaviour {
 public:
  float av = 0, bv = 0, cv = 0;

 private:
  [[maybe_unused]] aero::Vec3 rotn{0, 0, 0};
};
