#pragma once
// A trigger volume that cuts from the ground vehicle's camera to an aircraft camera in slow
// motion when the player enters it. The time scale stays at 0.5 until the level changes it.

#include "platform/core/object.h"
#include "platform/render/camera.h"

class PlaneCam : public aero::Behaviour {
 public:
  aero::Ref<aero::Object> Plane;
  aero::Ref<aero::Camera> PlaneCamera;

  // The scene object name of the vehicle controller's camera, switched off by the cut.
  static constexpr const char* kVehicleCameraName = "DriveCamera";

  void onTriggerEnter(aero::Collider& other) override;
};
