/*
 * start clears the Failed preference, and update reads it afresh each time, turning the propeller
 * only while it is 0.
 */
#include "props/rotate_propeller_new.h"

#include "platform/prefs/prefs.h"
#include "state/keys.h"

void Rotate_propeller_new::start() { aero::Prefs::global().setInt(keys::Failed, 0); }

void Rotate_propeller_new::update() {
  if (aero::Prefs::global().getInt(keys::Failed) != 0) return;
  // One axis at most: with x and z both set, only x turns.
  if (x)
    transform()->rotate(aero::Vec3(speed_Rot, 0, 0));
  else if (y)
    transform()->rotate(aero::Vec3(0, speed_Rot, 0));
  else if (z)
    transform()->rotate(aero::Vec3(0, 0, speed_Rot));
}

AERO_REGISTER(Rotate_propeller_new, Behaviour) {
  c.field("speed_Rot", &Rotate_propeller_new::speed_Rot);
  c.field("x", &Rotate_propeller_new::x);
  c.field("y", &Rotate_propeller_new::y);
  c.field("z", &Rotate_propeller_new::z);
}
