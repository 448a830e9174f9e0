/*
 * Carries the behaviour common to the ground-mode level managers, from opening a level to leaving
 * it. A manager passes its own flags into beginLevel(), failStep() and leaveLevel(), and checkcf
 * marks whether the level is still undecided. beginLevel() has to run first, because failStep()
 * does nothing until checkcf is set. The button handlers switch panels, game time and sound
 * together, and the control style goes through preferences so that it carries over to later
 * levels.
 */
#include "ground/parking_level.h"

#include "platform/ads/ads.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/scene_manager.h"
#include "platform/vehicle/vehicle.h"
#include "state/keys.h"

namespace ground {

namespace {

aero::Prefs& prefs() { return aero::Prefs::global(); }

// The player's vehicle is the controller enabled last; a level without one keeps the stored
// style for the next.
void useControlStyle(int style) {
  if (aero::VehicleController* vehicle = aero::VehicleController::current()) vehicle->setInputStyle(style);
}

}  // namespace

void activateLevel(const aero::Component& owner, const ObjectRefs& roots, int level, int count,
                   const char* field) {
  // With a count of 15, level 1 takes entry 0 and level 15 entry 14. Turning away 0 also keeps
  // level - 1 from wrapping to a huge index in the cast below.
  if (level < 1 || level > count) return;
  if (aero::Object* root = owner.need(roots, static_cast<std::size_t>(level - 1), field)) root->setActive(true);
}

// Adds the reward on every call, 1000 becoming 1500, so call it once per completed level.
void payLevelReward() { prefs().setInt(keys::Dollars, prefs().getInt(keys::Dollars) + kLevelReward); }

void showTopLeftBanner() {
  if (aero::AdsService* ads = aero::AdsService::instance()) ads->showBanner(aero::BannerPosition::TopLeft);
}

void ParkingLevel::show(const ObjectRef& target, bool active, const char* field) const {
  if (aero::Object* o = need(target, field)) o->setActive(active);
}

void ParkingLevel::showDriving(bool shown) const {
  show(driveButtons, shown, "driveButtons");
  show(Controlss, shown, "Controlss");
}

void ParkingLevel::applyStoredControl() const {
  const int style = prefs().getInt(keys::control);
  if (style == 0 || style == 1) useControlStyle(style);
}

void ParkingLevel::beginLevel(const Outcome& flags) {
  // The flags are references to statics, which outlive a scene, so a result left from the previous
  // run would otherwise count against this one.
  flags.dropBool = false;
  checkcf = true;
  flags.isFailed = false;
}

void ParkingLevel::failStep(const Outcome& flags) {
  // When both flags are up the finish wins, and this returns without touching either.
  if (!flags.isFailed || !checkcf || flags.dropBool) return;
  checkcf = false;
  flags.isFailed = false;
  showDriving(false);
  show(failPanel, true, "failPanel");
  show(Sound, false, "Sound");
}

void ParkingLevel::leaveLevel(int levelKey, int lastLevel, const ReturnFlags& flags) {
  // Normal speed must return before the delayed call below: at the paused scale of 0.01, its 3 s
  // would last about 300 s.
  aero::Time::setTimeScale(1);
  // With a last level of 15, a key of 16 means the mode is finished, while 15 still leads to the
  // level page.
  if (levelKey > lastLevel) {
    flags.nextt = true;
    aero::scenes().loadScene(kMenuScene);
    return;
  }
  flags.IsHelipnl = true;
  show(Loading, true, "Loading");
  invoke("MoveNexttt", 3);
}

// ---- buttons ----------------------------------------------------------------------------------

void ParkingLevel::stearing() {
  prefs().setInt(keys::control, 1);
  useControlStyle(1);
  show(SteeringGreen, true, "SteeringGreen");
  show(Button_right, false, "Button_right");
  show(Button_left, false, "Button_left");
}

void ParkingLevel::arrow() {
  prefs().setInt(keys::control, 0);
  useControlStyle(0);
  show(SteeringGreen, false, "SteeringGreen");
  show(Button_left, true, "Button_left");
  show(Button_right, true, "Button_right");
}

void ParkingLevel::Pause() {
  show(pausePanel, true, "pausePanel");
  show(Controlss, false, "Controlss");
  show(driveButtons, false, "driveButtons");
  show(Sound, false, "Sound");
  aero::Time::setTimeScale(kPausedTimeScale);
  if (pausesListener_) aero::AudioListener::setPause(true);
}

void ParkingLevel::Resume() {
  aero::Time::setTimeScale(1);
  show(pausePanel, false, "pausePanel");
  show(Controlss, true, "Controlss");
  show(driveButtons, true, "driveButtons");
  show(Sound, true, "Sound");
  showTopLeftBanner();
  if (pausesListener_) aero::AudioListener::setPause(false);
}

void ParkingLevel::Replay() {
  aero::Time::setTimeScale(1);
  aero::scenes().loadScene(aero::scenes().activeBuildIndex());
  show(Sound, true, "Sound");
}

void ParkingLevel::Home() { aero::scenes().loadScene(kMenuScene); }

void ParkingLevel::MoveNexttt() { aero::scenes().loadScene(kMenuScene); }

}  // namespace ground
