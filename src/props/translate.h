#pragma once
// A drifting prop: every frame a fixed turn, then a fixed move, both in its own axes and
// independent of the frame time.

#include "platform/core/object.h"

class Translate : public aero::Behaviour {
 public:
  float RotationSpeedX = 0, RotationSpeedY = 0, RotationSpeedZ = 0;           // degrees per frame
  float TranslationSpeedX = 0, TranslationSpeedY = 0, TranslationSpeedZ = 0;  // units per frame

  void update() override;
};
