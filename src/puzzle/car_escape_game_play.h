#pragma once
// The airport-jam level manager, one per puzzle scene: enables the level root of the stored
// level, shows the coin count and the matching sound button, clicks on every touch and serves
// the panel buttons (next, replay, home, resume). Its two statics tell the main menu where to
// reopen after the player leaves.

#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/core/object.h"
#include "platform/ui/graphic.h"

class CarEscapeGamePlay : public aero::Behaviour {
 public:
  using ObjectRef = aero::Ref<aero::Object>;

  // Set by the next button when a further level remains; the main menu opens the puzzle
  // level page and clears it.
  static bool IsHelipnl_2d;
  // Set by the next button after the last level; the main menu opens the mode selection and
  // clears it.
  static bool nextt_2d;

  // ---- scene data --------------------------------------------------------------------------
  std::vector<ObjectRef> Levels;  // level roots, entry n - 1 for level n, inactive in the scene
  ObjectRef Loading;              // overlay shown before the menu scene loads
  aero::Ref<aero::Text> CoinsText;
  ObjectRef SoundOnbtn, SoundOFFbtn;  // the one matching "Sound" is shown
  aero::Ref<aero::AudioSource> ClickSound;

  void onEnable() override;
  void start() override;
  void update() override;

  // ---- buttons -----------------------------------------------------------------------------
  void Next();
  void Replay();
  void Home();
  void Resume();
  void UpdateCoinsText();
  aero::Routine Hom();  // home after the overlay has shown for 3 s
  void MoveNexttt();    // scheduled by Next
};
