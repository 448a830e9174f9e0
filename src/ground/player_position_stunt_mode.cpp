/*
 * Activates the airport before the chosen aircraft; a missing Airport reference does not keep the
 * aircraft from being shown.
 */
#include "ground/player_position_stunt_mode.h"

void PlayerPositionStuntMode::awake() {
  if (aero::Object* airport = need(Airport, "Airport")) airport->setActive(true);
  activateChosen(*this);
}

AERO_REGISTER(PlayerPositionStuntMode, Behaviour) {
  c.field("Airport", &PlayerPositionStuntMode::Airport);
  state::ChosenAircraft::registerFields(c);
}
