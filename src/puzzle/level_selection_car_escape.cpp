/*
 * Carries a level pick into the puzzle scene and keeps the screen's labels, buttons and music in
 * step with the stored keys. One panel is chosen first; the start hook then copies the last pick
 * into the unlock key and opens the buttons from it. A pick writes the static and two keys before
 * its routine waits, shows the overlay and loads the scene, so the values are in place whenever
 * that load comes. The sound buttons store a key, which the late update turns into the music
 * volume.
 */
#include "puzzle/level_selection_car_escape.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/device/device.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/controls.h"
#include "puzzle/scenes.h"
#include "state/keys.h"
#include "state/trigger_support.h"

int LevelSelectionCarEscape::LevelNoBegineer = 0;

namespace {
aero::Prefs& prefs() { return aero::Prefs::global(); }
}  // namespace

void LevelSelectionCarEscape::awake() {
  // Exactly one panel is requested: any value other than 1 gives the mode panel.
  const bool levelPanel = prefs().getInt(keys::OpenLevelPanel) == 1;
  flight::setActive(levelsPanel, levelPanel, *this, "levelsPanel");
  flight::setActive(ModePanel, !levelPanel, *this, "ModePanel");
}

void LevelSelectionCarEscape::start() {
  // Entering the screen turns the sound on again, even if it was switched off earlier.
  prefs().setInt(keys::Sound, 1);
  aero::Time::setTimeScale(1);
  // The static is 0 until a level is picked in this run, which leaves only the first button open.
  prefs().setInt(keys::BLevelUnlock, LevelNoBegineer);

  const std::string coins = std::to_string(prefs().getInt(keys::Coins));
  if (aero::Text* t = need(CoinsText, "CoinsText")) t->text = coins;
  if (aero::Text* t = need(LevelsSelectionCoinsText, "LevelsSelectionCoinsText")) t->text = coins;

  // Read back from the store, as the buttons always were: the first k + 1 open after level k.
  const int unlocked = prefs().getInt(keys::BLevelUnlock);
  // After a pick of level 3, indices 0 to 3 pass the test, so the buttons of levels 1 to 4 are
  // open.
  for (std::size_t i = 0; i < Levels.size(); ++i) {
    aero::Object* entry = need(Levels, i, "Levels");
    if (!entry) continue;
    if (auto* button = entry->getComponent<aero::Button>())
      button->interactable = static_cast<int>(i) <= unlocked;
    else
      aero::logErrorOnce(entry->path() + ": a level button of LevelSelectionCarEscape has no Button");
  }
}

void LevelSelectionCarEscape::lateUpdate() {
  const int sound = prefs().getInt(keys::Sound);
  // With any other value the music keeps the volume it has.
  if (sound != 0 && sound != 1) return;
  if (aero::AudioSource* music = need(Music, "Music")) music->volume = sound == 1 ? 1.0f : 0.0f;
}

void LevelSelectionCarEscape::selectlevel(int level) {
  LevelNoBegineer = level;
  prefs().setInt(keys::Begineer, level);
  // GameManager shows the picked level only while this key is 1.
  prefs().setInt(keys::Mode, 1);
  // A second pick within the wait starts a second routine; whichever loads first, the puzzle
  // scene reads the last pick.
  startRoutine(Scene1(), "Scene1");
  click();
}

aero::Routine LevelSelectionCarEscape::Scene1() {
  co_await aero::waitSeconds(0.5);
  flight::setActive(loading, true, *this, "loading");
  co_await aero::waitSeconds(1);
  aero::scenes().loadScene(puzzle::kPuzzleScene);
}

void LevelSelectionCarEscape::BackBtn() {
  // The load happens at the end of the frame, so the turn and the click below still run.
  aero::scenes().loadScene(puzzle::kMainMenu);
  aero::device::setOrientation(aero::device::Orientation::LandscapeLeft);
  click();
}

void LevelSelectionCarEscape::openURl() {
  aero::device::openUrl(MoreGameUrl);
  click();
}

void LevelSelectionCarEscape::openRateUsUrl() {
  aero::device::openUrl(RateUsUrl);
  click();
}

void LevelSelectionCarEscape::SoundOn() {
  prefs().setInt(keys::Sound, 1);
  click();
}

// Plays no click, unlike SoundOn.
void LevelSelectionCarEscape::SoundOFF() { prefs().setInt(keys::Sound, 0); }

void LevelSelectionCarEscape::click() {
  if (aero::AudioSource* s = need(ClickSound, "ClickSound")) s->play();
}

AERO_REGISTER(LevelSelectionCarEscape, Behaviour) {
  using L = LevelSelectionCarEscape;
  c.statik("LevelNoBegineer", &L::LevelNoBegineer);

  c.field("levelsPanel", &L::levelsPanel)
      .field("ModePanel", &L::ModePanel)
      .field("loading", &L::loading)
      .field("Levels", &L::Levels)
      .field("MoreGameUrl", &L::MoreGameUrl)
      .field("RateUsUrl", &L::RateUsUrl)
      .field("ClickSound", &L::ClickSound)
      .field("Music", &L::Music)
      .field("CoinsText", &L::CoinsText)
      .field("LevelsSelectionCoinsText", &L::LevelsSelectionCoinsText);

  c.method("selectlevel", &L::selectlevel)
      .method("BackBtn", &L::BackBtn)
      .method("openURl", &L::openURl)
      .method("openRateUsUrl", &L::openRateUsUrl)
      .method("SoundOn", &L::SoundOn)
      .method("SoundOFF", &L::SoundOFF)
      .routine("Scene1", &L::Scene1);
}
