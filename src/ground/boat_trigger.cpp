/*
 * Freezes the player's vehicle on entry, then runs a timed routine that exchanges it for car2
 * while the fade screen is up. The freeze comes first because the vehicle stays active for another
 * second.
 */
#include "ground/boat_trigger.h"

#include "ground/vehicle_body.h"
#include "platform/core/engine.h"
#include "state/trigger_support.h"

namespace {
constexpr double kFadeIn = 1, kFadeHold = 2.6;  // seconds of the swap behind the fade
}  // namespace

void BoattriggerLvl_2::onTriggerEnter(aero::Collider& other) {
  if (!flight::ownerTagged(other, "Player")) return;
  car = other.object();
  ground::constrain(car.get(), aero::Rigidbody::kFreezeAll);
  startRoutine(BoatOn());
}

aero::Routine BoattriggerLvl_2::BoatOn() {
  flight::setActive(fadeScreen, true, *this, "fadeScreen");
  co_await aero::waitSeconds(kFadeIn);
  // Tested again after the wait, during which the vehicle may have been destroyed.
  if (car) car->setActive(false);
  flight::setActive(hurdlesoff, false, *this, "hurdlesoff");
  flight::setActive(car2, true, *this, "car2");
  co_await aero::waitSeconds(kFadeHold);
  flight::setActive(fadeScreen, false, *this, "fadeScreen");
  // Comes last, 3.6 s in, because the routine uses this component's fields until here.
  aero::Engine::get().destroy(object());
}

AERO_REGISTER(BoattriggerLvl_2, Behaviour) {
  c.field("fadeScreen", &BoattriggerLvl_2::fadeScreen)
      .field("car2", &BoattriggerLvl_2::car2)
      .field("hurdlesoff", &BoattriggerLvl_2::hurdlesoff);
}
