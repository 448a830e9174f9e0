#pragma once
// Two buttons that store the preferred orientation and load the menu scene; neither turns the
// screen itself.

#include "platform/core/object.h"

class MainMenuManager : public aero::Behaviour {
 public:
  void Potrait();    // "ScreenOrientation" 1
  void LandScape();  // "ScreenOrientation" 0
};
