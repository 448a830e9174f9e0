#pragma once
// A button that loads the scene "SampleScene".

#include "platform/core/object.h"

class RestartButtonScript : public aero::Behaviour {
 public:
  void Restart();
};
