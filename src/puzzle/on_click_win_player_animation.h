#pragma once
// Starts the drive-out: once the player's vehicle is held by a touch that began on it while
// its path is clear, the vehicle's CarWiningAnimation is enabled.

#include "platform/core/object.h"

class RaycastChecker;
class TouchDrag;

class OnClickWinPlayerAnimation : public aero::Behaviour {
 public:
  aero::Ref<RaycastChecker> rayCastChecker;  // the player's
  aero::Ref<TouchDrag> touchDrag;            // the player's
  aero::Ref<aero::Object> Player;            // the player's vehicle; may be gone

  void update() override;
};
