/*
 * Waits 0.1 s after a "Player" collider enters, then tells the scene's HeliController to complete
 * the level; the controller is looked up after the wait, not before.
 */
#include "flight/auto_landing.h"

#include "flight/heli_controller.h"
#include "state/trigger_support.h"

namespace {
constexpr double kLandingDelay = 0.1;
}

void AutoLanding::onTriggerEnter(aero::Collider& other) {
  if (flight::ownerTagged(other, "Player")) startRoutine(land());
}

aero::Routine AutoLanding::land() {
  co_await aero::waitSeconds(kLandingDelay);
  if (HeliController* aircraft =
          need(HeliController::instance, "HeliController.instance"))
    aircraft->CompleteLevel();
}

AERO_REGISTER(AutoLanding, Behaviour) {}
