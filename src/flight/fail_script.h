#pragma once
// A failure solid: the aircraft touching it fails the level, and the solid goes away.

#include "platform/core/object.h"
#include "platform/physics/physics.h"

class FAilScript : public aero::Behaviour {
 public:
  void onCollisionEnter(const aero::Collision& hit) override;
};
