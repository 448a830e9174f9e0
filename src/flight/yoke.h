#pragma once
// The cockpit yoke: slides along its pitch axis and turns about its roll axis after the stick.

#include "platform/core/object.h"

class Yoke : public aero::Behaviour {
 public:
  float MaxPitchTranslationMeters = 0.3f;
  float MaxRollDeflectionDegrees = 30;
  aero::Vec3 PitchAxis{0, 0.3f, 0};  // local; normalised before the first frame
  aero::Vec3 RollAxis{0, 0, 1};

  void start() override;
  void update() override;

 private:
  aero::Vec3 InitialPosition{0, 0, 0};
  aero::Quat InitialRotation{1, 0, 0, 0};
  float pitch = 0;
  float roll = 0;
};
