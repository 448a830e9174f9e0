#pragma once
// Sets the tow-chain vehicle's chase camera pitch for the level being played.

#include "platform/core/object.h"
#include "platform/vehicle/vehicle.h"

class CameraChanged : public aero::Behaviour {
 public:
  aero::Ref<aero::VehicleCamera> _CamAngle;

  // Degrees of pitch for a tow-chain level ("TC_NewLevels").
  static float pitchForLevel(int level);

  void onEnable() override;
};
