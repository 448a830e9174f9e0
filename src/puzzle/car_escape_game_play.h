// Grows with the airport-jam mode.
#pragma once

#include "platform/core/object.h"

class CarEscapeGamePlay : public aero::Behaviour {
 public:
  // Set by the next button when a further level remains; the main menu opens the puzzle
  // level page and clears it.
  static bool IsHelipnl_2d;
  // Set by the next button after the last level; the main menu opens the mode selection and
  // clears it.
  static bool nextt_2d;
};
