// Grows with the tow-chain mode.
#pragma once

#include "platform/core/object.h"

class TowChainParking : public aero::Behaviour {
 public:
  // Set by the level's next button when the mode has a further level; the main menu opens
  // the mode's level page (day or night) and clears it.
  static bool IsHelipnl;
  // Set by the next button after the last level; the main menu opens the mode selection and
  // clears it.
  static bool nextt;
};
