/*
 * Registers three float fields by name and adds no behaviour.
 */
#include "props/lock_rot.h"

AERO_REGISTER(lockRot, Behaviour) {
  c.field("av", &lockRot::av);
  c.field("bv", &lockRot::bv);
  c.field("cv", &lockRot::cv);
}
