#pragma once
// Knocking a box tagged "Rbox" away removes it and holds the rotation of this object's
// rigid body for 0.3 s, so the vehicle does not tip over it.

#include "platform/core/object.h"
#include "platform/physics/physics.h"

class playerscript1 : public aero::Behaviour {
 public:
  void onTriggerEnter(aero::Collider& other) override;
  aero::Routine Unfreez();
};
