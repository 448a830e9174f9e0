#pragma once
// Puts the stunt course together when the scene is created: the airport, and the aircraft
// chosen in the hangar (MenuManager.plane_number 0 to 5).

#include "platform/core/object.h"
#include "state/chosen_aircraft.h"

// The six aircraft fields are inactive in the scene.
class PlayerPositionStuntMode : public aero::Behaviour, public state::ChosenAircraft {
 public:
  aero::Ref<aero::Object> Airport;

  void awake() override;
};
