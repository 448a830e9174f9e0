#pragma once
// A notice shown for 4 s of game time each time it is enabled, or until the back key goes down;
// then it hides its own object.

#include "platform/core/object.h"

class disable_this : public aero::Behaviour {
 public:
  void onEnable() override;
  void update() override;
  void onDisable() override;

 private:
  aero::Routine hideLater();
  bool is_active = false;  // true: hide the object this frame
};
