/*
 * Adds the stick's turn and slide to the current pose on each steer call, unscaled by frame time.
 */
#include "flight/staring_rotation.h"

#include "flight/aircraft_handle.h"

void staring_rotation::steer() {
  const aero::Vec2 stick = Aircraft_Handle::position;
  transform()->rotate(aero::Vec3(0, 0, -stick.x));
  transform()->translate(aero::Vec3(0, 0, stick.y));
}

AERO_REGISTER(staring_rotation, Behaviour) { c.method("steer", &staring_rotation::steer); }
