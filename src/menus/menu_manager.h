// Grows with the main menu.
#pragma once

#include "platform/core/object.h"

class MenuManager : public aero::Behaviour {
 public:
  // The aircraft selected in the hangar, 0 to 5; 0 (aircraft 1) at application start, not stored.
  static int plane_number;
};
