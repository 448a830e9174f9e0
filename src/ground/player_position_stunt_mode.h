#pragma once
// Puts the stunt course together when the scene is created: the airport, and the aircraft
// chosen in the hangar (MenuManager.plane_number 0 to 5).

#include "platform/core/object.h"

class PlayerPositionStuntMode : public aero::Behaviour {
 public:
  aero::Ref<aero::Object> Airport;
  // The six aircraft, inactive in the scene.
  aero::Ref<aero::Object> player_0, player_1, player_2, player_3, player_4, player_5;

  void awake() override;
};
