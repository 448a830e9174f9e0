#pragma once
// A menu-scene object that flies to the aircraft chosen in the classic store, at 5 units per
// second of game time, while the player has lives left.

#include <vector>

#include "platform/core/object.h"

class segal_mov : public aero::Behaviour {
 public:
  std::vector<aero::Ref<aero::Transform>> target_obj;  // one per store aircraft, 0 to 6

  void start() override;
  void update() override;

 private:
  aero::Ref<aero::Transform> target;
  bool mov = false;
};
