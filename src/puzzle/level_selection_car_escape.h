#pragma once
// The puzzle's own selection screen: a mode panel and a level panel, level buttons unlocked up
// to the level picked last in this run of the game, coin labels, the sound switch that the
// screen's music follows, and the links to more games and to the rating page. A level pick
// travels to the puzzle scene in `LevelNoBegineer` and the key "Mode".

#include <string>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/core/object.h"
#include "platform/ui/graphic.h"

class LevelSelectionCarEscape : public aero::Behaviour {
 public:
  using ObjectRef = aero::Ref<aero::Object>;
  using TextRef = aero::Ref<aero::Text>;
  using SoundRef = aero::Ref<aero::AudioSource>;

  // The level picked last since the game started (not stored); read by the puzzle scene's
  // GameManager.
  static int LevelNoBegineer;

  // ---- scene data --------------------------------------------------------------------------
  ObjectRef levelsPanel, ModePanel;
  ObjectRef loading;              // overlay shown before the puzzle scene loads
  std::vector<ObjectRef> Levels;  // the level buttons in level order, each with a Button
  std::string MoreGameUrl;        // a configured web page
  std::string RateUsUrl;          // a configured store page
  SoundRef ClickSound;
  SoundRef Music;  // its volume follows "Sound"
  TextRef CoinsText, LevelsSelectionCoinsText;

  void awake() override;
  void start() override;
  void lateUpdate() override;

  // ---- buttons -----------------------------------------------------------------------------
  void selectlevel(int level);  // `level`: the button's level number, 1 for the first
  void BackBtn();
  void openURl();
  void openRateUsUrl();
  void SoundOn();
  void SoundOFF();
  aero::Routine Scene1();  // the puzzle scene after 1.5 s, the overlay from 0.5 s

 private:
  void click();
};
