#pragma once
// Keeps its object turned towards the "Player" found before the first frame.

#include "platform/core/camera_rig.h"
#include "platform/core/object.h"

class LookatPlan : public aero::CameraRig {
 public:
  void start() override;
  void update() override;
  void aim() override;

 private:
  aero::Ref<aero::Object> CargoPlan;  // null when no "Player" was there to find
};
