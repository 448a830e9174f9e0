#pragma once
// The trigger component on the tow-chain vehicle (its object carries the vehicle's body):
// counts the hits on obstacles and reports the finish to TowChainParking.

#include "platform/core/object.h"
#include "platform/physics/physics.h"

class Parking_TowChain : public aero::Behaviour {
 public:
  // Hits left before the level fails; 3 before each level's first frame, shared by all.
  static int count;
  static constexpr int kHits = 3;

  void start() override;
  void onTriggerEnter(aero::Collider& other) override;
};
