/*
 * Clears Failed at start; any non-zero value set later stops the turning, and returning it to 0
 * resumes it.
 */
#include "props/rotate_properller.h"

#include "platform/prefs/prefs.h"
#include "state/keys.h"

// A new scene's aircraft has not crashed yet.
void RotateProperller::start() { aero::Prefs::global().setInt(keys::Failed, 0); }

void RotateProperller::update() {
  if (aero::Prefs::global().getInt(keys::Failed) == 0) transform()->rotate(aero::Vec3(0, 0, speed));
}

AERO_REGISTER(RotateProperller, Behaviour) { c.field("speed", &RotateProperller::speed); }
