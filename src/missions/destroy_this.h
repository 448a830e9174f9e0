#pragma once
// A collectible of the level's chain: the aircraft taking it counts one more collected item,
// shows the next collectible and removes this one 0.1 s later. It can be taken once.

#include "platform/core/object.h"
#include "platform/physics/physics.h"

class destroy_this : public aero::Behaviour {
 public:
  int this_number = 0;  // own index in Follow_Checkpoints.checkpoints

  void onTriggerEnter(aero::Collider& other) override;

  // Scheduled by name 0.1 s after the collectible is taken.
  void destroy_this_obj();

 private:
  bool play_once = true;  // false from the take until the collectible is gone
};
