// Grows with the airplane stunt mode.
#include "ground/stunt_parking.h"

bool StuntParking::IsHelipnl = false;
bool StuntParking::nextt = false;

AERO_REGISTER(StuntParking, Behaviour) {
  c.statik("IsHelipnl", &StuntParking::IsHelipnl);
  c.statik("nextt", &StuntParking::nextt);
}
