#pragma once
// The clear-path test on the player's vehicle: every physics step a ray goes straight down
// from the vehicle; when its first hit is the exit (an object named "Finish") the lights,
// arrows and shine show and `isFinish` holds, any other hit hides them and clears it, and no
// hit changes nothing.

#include "platform/core/object.h"

class RaycastChecker : public aero::Behaviour {
 public:
  using ObjectRef = aero::Ref<aero::Object>;

  ObjectRef Headlights, Arrows, FinishShine;  // shown while the path is clear
  // A layer mask in the scene; its integer value is the ray's length in world units. It does
  // not choose layers: the ray tests every layer but the ignore-ray-cast one.
  int Playerlayer = 0;
  bool isFinish = false;  // the last test that hit something found the exit

  void fixedUpdate() override;
};
