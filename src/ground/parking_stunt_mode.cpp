#include "ground/parking_stunt_mode.h"

#include "ground/stunt_parking.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace {

constexpr const char* kObstacleTags[] = {"fail", "fail1", "Hurdle", "Crash"};
constexpr double kCompleteDelay = 1.2;  // seconds from a "Complete" contact to the finish flag
constexpr double kHideDelay = 0.1;      // seconds from the finish to hiding the aircraft

bool isObstacle(const aero::Object& o) {
  for (const char* tag : kObstacleTags)
    if (o.compareTag(tag)) return true;
  return false;
}

}  // namespace

void Parking_StuntMode::start() { aero::Time::setTimeScale(1); }

// The tag is that of the object owning the other collider.
void Parking_StuntMode::onTriggerEnter(aero::Collider& other) {
  if (aero::Object* volume = other.object()) startRoutine(entered(volume));
}

aero::Routine Parking_StuntMode::entered(aero::Ref<aero::Object> volume) {
  if (isObstacle(*volume)) {
    StuntParking::isFailed = true;
    co_return;
  }
  if (volume->compareTag("Complete")) {
    co_await aero::waitSeconds(kCompleteDelay);
    StuntParking::dropBool = true;
    co_return;
  }
  if (!volume->compareTag("Finish")) co_return;
  StuntParking::dropBool = true;
  // The marker shown on arrival.
  if (volume->childCount() > 0)
    volume->child(0)->setActive(true);
  else
    aero::logErrorOnce(volume->path() + ": Parking_StuntMode: the finish has no child to show on arrival");
  co_await aero::waitSeconds(kHideDelay);
  object()->setActive(false);
}

AERO_REGISTER(Parking_StuntMode, Behaviour) {}
