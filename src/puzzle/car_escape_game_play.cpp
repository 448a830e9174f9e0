/*
 * Runs one puzzle level, from the stored level number to the return to the menu. On enabling, the
 * number picks the level root and both static flags drop; the start hook then fills the coin
 * label, turns the screen upright and restores the time scale. The next button compares the same
 * number with the mode's last level to choose which flag to raise, and raises it before the menu
 * scene is requested.
 */
#include "puzzle/car_escape_game_play.h"

#include <string>

#include "platform/ads/ads.h"
#include "platform/core/engine.h"
#include "platform/device/device.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/scene_manager.h"
#include "puzzle/scenes.h"
#include "state/keys.h"
#include "state/modes.h"
#include "state/trigger_support.h"

// Static, so the values outlive this component when its scene is replaced by the menu.
bool CarEscapeGamePlay::IsHelipnl_2d = false;
bool CarEscapeGamePlay::nextt_2d = false;

namespace {

aero::Prefs& prefs() { return aero::Prefs::global(); }

int storedLevel() { return prefs().getInt(keys::AJ_NewLevels); }

// The last level of the mode; the completion bookkeeping leaves the key one past it when the
// mode is finished.
int lastLevel() { return levelCount(mode::AirPortJam); }

void loadMenu() { aero::scenes().loadScene(puzzle::kMenuScene); }

}  // namespace

// With a last level of 10, for example, a key of 11 passes the first test as the finished state,
// while 12 leads to the menu.
void CarEscapeGamePlay::onEnable() {
  // A key past the finished mode's value has no level here. The steps below still run: the
  // load happens at the end of the frame.
  if (storedLevel() > lastLevel() + 1) loadMenu();

  const int n = storedLevel();
  // Level n sits at index n - 1: key 1 enables entry 0, and a key of 0 or one past the list
  // enables nothing.
  if (prefs().getInt(keys::ModeSelect) == mode::AirPortJam && n >= 1 &&
      n <= static_cast<int>(Levels.size())) {
    if (aero::Object* root = need(Levels, n - 1, "Levels")) root->setActive(true);
  }

  nextt_2d = false;
  IsHelipnl_2d = false;
}

void CarEscapeGamePlay::start() {
  UpdateCoinsText();
  aero::device::setOrientation(aero::device::Orientation::Portrait);
  aero::Time::setTimeScale(1);
  // These calls only show a button, so the one that does not match must already be hidden. A value
  // other than 0 or 1 shows neither.
  const int sound = prefs().getInt(keys::Sound);
  if (sound == 1) flight::setActive(SoundOnbtn, true, *this, "SoundOnbtn");
  if (sound == 0) flight::setActive(SoundOFFbtn, true, *this, "SoundOFFbtn");
}

void CarEscapeGamePlay::update() {
  // Set again every frame, so a listener volume changed elsewhere does not last.
  aero::AudioListener::setVolume(1);
  const aero::Input& input = aero::Input::get();
  if (input.getMouseButtonDown(0)) {
    if (aero::AudioSource* click = need(ClickSound, "ClickSound")) click->play();
  } else if (input.getMouseButtonDown(1)) {
    if (aero::AudioSource* click = need(ClickSound, "ClickSound")) click->stop();
  }
}

void CarEscapeGamePlay::Next() {
  if (prefs().getInt(keys::ModeSelect) == mode::AirPortJam) {
    aero::Time::setTimeScale(1);
    // The key is already advanced here: finishing level 10 of 10 leaves 11 and takes this branch,
    // while finishing level 9 leaves 10 and takes the other.
    if (storedLevel() > lastLevel()) {
      nextt_2d = true;
      loadMenu();
    } else {
      IsHelipnl_2d = true;
      flight::setActive(Loading, true, *this, "Loading");
      // The string must match the name MoveNexttt is registered under below.
      invoke("MoveNexttt", 3);
    }
  }
  // The bookkeeping on the win panel has advanced the key already: an even key follows an odd
  // level.
  if (aero::AdsService* ads = aero::AdsService::instance(); ads && storedLevel() % 2 == 0)
    ads->showInterstitial();
}

void CarEscapeGamePlay::Replay() {
  aero::Time::setTimeScale(1);
  // Reloads the scene this object belongs to; the active scene stands in when it belongs to none.
  aero::scenes().loadScene(object()->scene() ? object()->scene()->buildIndex()
                                             : aero::scenes().activeBuildIndex());
}

void CarEscapeGamePlay::Home() {
  aero::device::setOrientation(aero::device::Orientation::LandscapeLeft);
  loadMenu();
}

aero::Routine CarEscapeGamePlay::Hom() {
  // The wait below counts game time, so a scale of 0 left by a pause would keep it from ending.
  aero::Time::setTimeScale(1);
  flight::setActive(Loading, true, *this, "Loading");
  co_await aero::waitSeconds(3);
  loadMenu();
}

void CarEscapeGamePlay::Resume() {
  aero::Time::setTimeScale(1);
  if (aero::AdsService* ads = aero::AdsService::instance()) ads->showBanner(aero::BannerPosition::Top);
}

void CarEscapeGamePlay::UpdateCoinsText() {
  if (aero::Text* label = need(CoinsText, "CoinsText"))
    label->text = std::to_string(prefs().getInt(keys::Coins));
}

void CarEscapeGamePlay::MoveNexttt() { loadMenu(); }

AERO_REGISTER(CarEscapeGamePlay, Behaviour) {
  using G = CarEscapeGamePlay;
  c.statik("IsHelipnl_2d", &G::IsHelipnl_2d);
  c.statik("nextt_2d", &G::nextt_2d);

  c.field("Levels", &G::Levels)
      .field("Loading", &G::Loading)
      .field("CoinsText", &G::CoinsText)
      .field("SoundOnbtn", &G::SoundOnbtn)
      .field("SoundOFFbtn", &G::SoundOFFbtn)
      .field("ClickSound", &G::ClickSound);

  c.method("Next", &G::Next)
      .method("Replay", &G::Replay)
      .method("Home", &G::Home)
      .method("Resume", &G::Resume)
      .method("UpdateCoinsText", &G::UpdateCoinsText)
      .method("MoveNexttt", &G::MoveNexttt)
      .routine("Hom", &G::Hom);
}
