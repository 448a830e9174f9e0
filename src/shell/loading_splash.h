#pragma once
// The boot screen's bar: writes the keys every start needs, fills, then moves on to the scene
// that follows the boot scene in the build list.

#include "platform/core/object.h"

class LoadingSplash : public aero::Behaviour {
 public:
  aero::Ref<aero::Transform> loadingbar;  // its object's Image shows the progress
  float currentamount = 0;                // 0 to 100
  float speed = 0;                        // progress per second of frame time

  void start() override;
  void update() override;
};
