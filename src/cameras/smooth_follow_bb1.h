#pragma once
// A follower at a fixed offset: `distance` along the target's forward and 7 units below it,
// looking back at the target.

#include "platform/core/camera_rig.h"
#include "platform/core/object.h"

class SmoothFollowBB1 : public aero::CameraRig {
 public:
  aero::Ref<aero::Transform> target;
  int distance = 0;

  void lateUpdate() override;
  void aim() override;
};
