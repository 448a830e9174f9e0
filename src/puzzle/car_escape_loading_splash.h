#pragma once
// A loading bar that fills from its start value to 100 percent at `speed` percent per second
// of game time, its label showing the whole percent and then "DONE!". It has no end action.

#include "platform/core/object.h"

class CarEscapeLoadingSplash : public aero::Behaviour {
 public:
  aero::Ref<aero::Transform> loadingbar;     // carries the bar image
  aero::Ref<aero::Transform> textindicator;  // carries the percentage label

  void onEnable() override;
  void update() override;
  void onDisable() override;

  // Set in the scene.
  float currentamount = 0;  // percent; its scene value is the start value
  float speed = 0;          // percent per second
};
