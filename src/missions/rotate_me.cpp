/*
 * Turns its object by a fixed step; 72 updates make one full turn.
 */
#include "missions/rotate_me.h"

void rotate_me::update() { transform()->rotate(aero::Vec3(0, 0, -5)); }

AERO_REGISTER(rotate_me, Behaviour) {}
