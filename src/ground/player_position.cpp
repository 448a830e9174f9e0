#include "ground/player_position.h"

void PlayerPosition::awake() { activateChosen(*this); }

// The first aircraft the scene assigned is the one moved, whichever is shown: a scene that
// assigns all six starts the chosen one where it stands unless it is aircraft 0.
void PlayerPosition::start() {
  aero::Object* aircraft = firstAssigned();
  aero::Transform* at = need(playerPositionInLevel, "playerPositionInLevel");
  if (!aircraft || !at) return;
  aircraft->transform()->setPosition(at->position());
  aircraft->transform()->setRotation(at->rotation());
}

AERO_REGISTER(PlayerPosition, Behaviour) {
  c.field("playerPositionInLevel", &PlayerPosition::playerPositionInLevel);
  state::ChosenAircraft::registerFields(c);
}
