// Grows with the flight level manager.
#pragma once

#include "platform/core/object.h"

class Game_Manager : public aero::Behaviour {
 public:
  // Set when the player leaves a level with the continue button; the menu side clears it.
  static bool isLevel_Continue;
  // Set when a completed level returns to the menu; the menu opens the mode's level page and
  // clears it.
  static bool IsHelipnl;
};
