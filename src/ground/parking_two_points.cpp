/*
 * Freezes the vehicle when a "Player" object enters the trigger, then leaves the rest to a timed
 * routine that releases it and brings up the second point. The trigger stores the entering object
 * in car, and the routine reads it back after its wait.
 */
#include "ground/parking_two_points.h"

#include "ground/vehicle_body.h"
#include "platform/core/engine.h"
#include "state/trigger_support.h"

namespace {
constexpr double kParkingHold = 2;  // seconds the first point holds the vehicle
}  // namespace

void Parking2Points_Mode::onTriggerEnter(aero::Collider& other) {
  if (!flight::ownerTagged(other, "Player")) return;
  flight::setActive(NPI, true, *this, "NPI");
  startRoutine("parkingpoint");
  car = other.object();
  ground::constrain(car.get(), aero::Rigidbody::kFreezeAll);
}

aero::Routine Parking2Points_Mode::parkingpoint() {
  co_await aero::waitSeconds(kParkingHold);
  // Zero clears every constraint on the body, so any it had before the freeze are not restored.
  ground::constrain(car.get(), 0);
  if (aero::Object* first = need(parking1, "parking1")) aero::Engine::get().destroy(first);
  flight::setActive(NPI, false, *this, "NPI");
  flight::setActive(parking2, true, *this, "parking2");
  flight::setActive(Finish1stArrow, false, *this, "Finish1stArrow");
}

AERO_REGISTER(Parking2Points_Mode, Behaviour) {
  c.field("NPI", &Parking2Points_Mode::NPI)
      .field("parking1", &Parking2Points_Mode::parking1)
      .field("parking2", &Parking2Points_Mode::parking2)
      .field("Finish1stArrow", &Parking2Points_Mode::Finish1stArrow);
  c.routine("parkingpoint", &Parking2Points_Mode::parkingpoint);
}
