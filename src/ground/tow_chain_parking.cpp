#include "ground/tow_chain_parking.h"

#include "platform/audio/audio_source.h"
#include "platform/prefs/prefs.h"
#include "state/checkpoint_state.h"
#include "state/keys.h"
#include "state/modes.h"

bool TowChainParking::dropBool = false;
bool TowChainParking::isFailed = false;
bool TowChainParking::IsHelipnl = false;
bool TowChainParking::nextt = false;

namespace {

aero::Prefs& prefs() { return aero::Prefs::global(); }

// Completions between two pop-ups: the third one shows it.
constexpr int kPopupEvery = 3;

// The current-level key of a tow-chain mode, by day or by night; nullptr for any other mode.
const char* towChainLevelKey(int modeNumber) {
  if (modeNumber != mode::TowChain && modeNumber != mode::TowChainNight) return nullptr;
  return currentLevelKey(modeNumber);
}

}  // namespace

void TowChainParking::onEnable() {
  show(Env, true, "Env");
  ground::showTopLeftBanner();
  state::CheckpointController::Counter = 0;
}

void TowChainParking::start() {
  if (const char* key = towChainLevelKey(prefs().getInt(keys::ModeSelect)))
    ground::activateLevel(*this, lvls, prefs().getInt(key), kLevels, "lvls");
  beginLevel(outcome());
  applyStoredControl();
  aero::AudioListener::setPause(false);
}

// Completion is looked at first, so a finish and a last hit in the same frame complete.
void TowChainParking::update() {
  if (dropBool && checkcf) {
    const int count = prefs().getInt(keys::adscount) + 1;
    prefs().setInt(keys::adscount, count);
    if (count < kPopupEvery) {
      startCompleted();
    } else {
      show(popup, true, "popup");
      prefs().setInt(keys::adscount, 0);
    }
    checkcf = false;
  }
  failStep(outcome());
}

void TowChainParking::Offpopup() {
  show(popup, false, "popup");
  startCompleted();
}

void TowChainParking::startCompleted() {
  startRoutine("Completed");
  showDriving(false);
}

aero::Routine TowChainParking::Completed() {
  dropBool = false;
  checkcf = false;
  ground::payLevelReward();
  co_await aero::waitSeconds(1.5);
  show(completePanel, true, "completePanel");
  show(Sound, false, "Sound");
  co_await aero::waitSeconds(1);
  aero::AudioListener::setPause(true);
}

// The menu opens on the mode's level page, where the player starts the next level.
void TowChainParking::Next() {
  if (const char* key = towChainLevelKey(prefs().getInt(keys::ModeSelect)))
    leaveLevel(prefs().getInt(key), kLevels, {IsHelipnl, nextt});
  show(Sound, true, "Sound");
}

AERO_REGISTER(TowChainParking, Behaviour) {
  ground::parkingLevelFields(c);
  c.field("Env", &TowChainParking::Env).field("popup", &TowChainParking::popup);
  c.method("Offpopup", &TowChainParking::Offpopup).method("Next", &TowChainParking::Next);
  c.routine("Completed", &TowChainParking::Completed);
  c.statik("dropBool", &TowChainParking::dropBool);
  c.statik("isFailed", &TowChainParking::isFailed);
  c.statik("IsHelipnl", &TowChainParking::IsHelipnl);
  c.statik("nextt", &TowChainParking::nextt);
}
