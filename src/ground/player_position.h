#pragma once
// Shows the aircraft chosen in the hangar and puts an aircraft on the level's start position.

#include "platform/core/object.h"
#include "state/chosen_aircraft.h"

class PlayerPosition : public aero::Behaviour, public state::ChosenAircraft {
 public:
  aero::Ref<aero::Transform> playerPositionInLevel;  // the start position and rotation

  void awake() override;
  void start() override;
};
