// Grows with the airport-jam mode.
#include "puzzle/car_escape_game_play.h"

bool CarEscapeGamePlay::IsHelipnl_2d = false;
bool CarEscapeGamePlay::nextt_2d = false;

AERO_REGISTER(CarEscapeGamePlay, Behaviour) {
  c.statik("IsHelipnl_2d", &CarEscapeGamePlay::IsHelipnl_2d);
  c.statik("nextt_2d", &CarEscapeGamePlay::nextt_2d);
}
