/*
 * Scales a unit axis by speed and frame time: Speed 90 over 0.02 s turns 1.8 degrees.
 */
#include "puzzle/shine_rotate.h"

#include "platform/core/engine.h"

void ShineTurn::update() {
  transform()->rotate(axis_ * (static_cast<float>(Speed) * aero::Time::deltaTime()));
}

AERO_REGISTER(ShineTurn, Behaviour) { c.field("Speed", &ShineTurn::Speed); }
AERO_REGISTER(FinishShineRotate, ShineTurn) {}
AERO_REGISTER(ShineRotate, ShineTurn) {}
