#include "ground/stunt_parking.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/prefs/prefs.h"
#include "platform/render/render_settings.h"
#include "state/keys.h"

bool StuntParking::dropBool = false;
bool StuntParking::isFailed = false;
bool StuntParking::IsHelipnl = false;
bool StuntParking::nextt = false;

namespace {
aero::Prefs& prefs() { return aero::Prefs::global(); }
}  // namespace

void StuntParking::onEnable() { ground::showTopLeftBanner(); }

void StuntParking::start() {
  applyStoredControl();
  ground::activateLevel(*this, lvls, prefs().getInt(keys::AS_NewLevels), kLevels, "lvls");
  beginLevel(outcome());
}

// Completion is looked at first, so a crash and a finish in the same frame complete.
void StuntParking::update() {
  turnSky();
  if (dropBool && checkcf) {
    showDriving(false);
    startRoutine("Completed");
  }
  failStep(outcome());
}

// The sky's angle follows game time, so it creeps on at the paused time scale too.
void StuntParking::turnSky() {
  if (aero::RenderSettings* sky = aero::RenderSettings::current())
    sky->skyMaterial().setFloat("_Rotation", static_cast<float>(aero::Time::time()) * skySpeed);
  else
    aero::logErrorOnce(object()->path() + ": StuntParking: the scene has no RenderSettings whose sky to turn");
}

aero::Routine StuntParking::Completed() {
  dropBool = false;
  checkcf = false;
  ground::payLevelReward();
  co_await aero::waitSeconds(6.5);
  show(completePanel, true, "completePanel");
  show(Sound, false, "Sound");
}

// The menu opens on the stunt level page, where the player starts the next level.
void StuntParking::Next() {
  leaveLevel(prefs().getInt(keys::AS_NewLevels), kLevels, {IsHelipnl, nextt});
  show(Sound, true, "Sound");
}

AERO_REGISTER(StuntParking, Behaviour) {
  ground::parkingLevelFields(c);
  c.field("skySpeed", &StuntParking::skySpeed);
  c.method("Next", &StuntParking::Next);
  c.routine("Completed", &StuntParking::Completed);
  c.statik("dropBool", &StuntParking::dropBool);
  c.statik("isFailed", &StuntParking::isFailed);
  c.statik("IsHelipnl", &StuntParking::IsHelipnl);
  c.statik("nextt", &StuntParking::nextt);
}
