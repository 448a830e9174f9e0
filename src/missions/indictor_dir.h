#pragma once
// A screen pointer that turns towards the course's targets: its z angle is the angle between
// the player's position (seen from the world origin) and a target's forward direction,
// less 90 degrees. With several targets the last one decides.

#include <vector>

#include "platform/core/object.h"

class indictorDir : public aero::Behaviour {
 public:
  std::vector<aero::Ref<aero::Transform>> targets;
  aero::Ref<aero::Object> player_obj;

  void update() override;

 private:
  aero::Vec3 player{0, 0, 0};  // the player's last position
  float angleVal = 0;          // degrees
};
