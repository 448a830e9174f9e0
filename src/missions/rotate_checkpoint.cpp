/*
 * Turns the object by rotateSpeed in each update about the first axis whose flag is set, or not at
 * all with no flag set.
 */
#include "missions/rotate_checkpoint.h"

// At the default 2.0, 90 updates make half a turn.
void RotateCheckpoint::update() {
  // One axis only, x before y before z.
  if (rotateX)
    transform()->rotate(aero::Vec3(rotateSpeed, 0, 0));
  else if (rotateY)
    transform()->rotate(aero::Vec3(0, rotateSpeed, 0));
  else if (rotateZ)
    transform()->rotate(aero::Vec3(0, 0, rotateSpeed));
}

AERO_REGISTER(RotateCheckpoint, Behaviour) {
  c.field("rotateSpeed", &RotateCheckpoint::rotateSpeed);
  c.field("rotateX", &RotateCheckpoint::rotateX);
  c.field("rotateY", &RotateCheckpoint::rotateY);
  c.field("rotateZ", &RotateCheckpoint::rotateZ);
}
