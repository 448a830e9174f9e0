// Grows with the tow-chain mode.
#include "ground/tow_chain_parking.h"

bool TowChainParking::IsHelipnl = false;
bool TowChainParking::nextt = false;

AERO_REGISTER(TowChainParking, Behaviour) {
  c.statik("IsHelipnl", &TowChainParking::IsHelipnl);
  c.statik("nextt", &TowChainParking::nextt);
}
