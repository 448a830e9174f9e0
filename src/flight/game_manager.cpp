// Grows with the flight level manager.
#include "flight/game_manager.h"

bool Game_Manager::isLevel_Continue = false;
bool Game_Manager::IsHelipnl = false;

AERO_REGISTER(Game_Manager, Behaviour) {
  c.statik("isLevel_Continue", &Game_Manager::isLevel_Continue);
  c.statik("IsHelipnl", &Game_Manager::IsHelipnl);
}
