#include "ground/player_position_stunt_mode.h"

#include <array>

#include "state/menu_manager_state.h"

void PlayerPositionStuntMode::awake() {
  if (aero::Object* airport = need(Airport, "Airport")) airport->setActive(true);
  const std::array<const aero::Ref<aero::Object>*, 6> players = {&player_0, &player_1, &player_2,
                                                                 &player_3, &player_4, &player_5};
  static constexpr const char* kFields[] = {"player_0", "player_1", "player_2",
                                            "player_3", "player_4", "player_5"};
  const int k = state::MenuManager::plane_number;
  if (k < 0 || k >= static_cast<int>(players.size())) return;
  const auto i = static_cast<std::size_t>(k);
  if (aero::Object* chosen = need(*players[i], kFields[i])) chosen->setActive(true);
}

AERO_REGISTER(PlayerPositionStuntMode, Behaviour) {
  c.field("Airport", &PlayerPositionStuntMode::Airport)
      .field("player_0", &PlayerPositionStuntMode::player_0)
      .field("player_1", &PlayerPositionStuntMode::player_1)
      .field("player_2", &PlayerPositionStuntMode::player_2)
      .field("player_3", &PlayerPositionStuntMode::player_3)
      .field("player_4", &PlayerPositionStuntMode::player_4)
      .field("player_5", &PlayerPositionStuntMode::player_5);
}
