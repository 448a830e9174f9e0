/*
 * Finds the tagged player anew in each update; without one the rotation stays as it was.
 */
#include "cameras/lookat_airplan.h"

#include "platform/core/engine.h"

void LookatAirplan::update() {
  if (aero::Object* player = aero::engine().findWithTag("Player"))
    transform()->lookAt(player->transform()->position());
}

AERO_REGISTER(LookatAirplan, Behaviour) {}
