#pragma once
// The puzzle scene's second manager, for levels picked on the puzzle's own selection screen:
// portrait orientation, the level root of `LevelSelectionCarEscape::LevelNoBegineer` once a
// level was picked there ("Mode" 1), a click on every press, and restart.

#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/core/object.h"

class GameManager : public aero::Behaviour {
 public:
  std::vector<aero::Ref<aero::Object>> Levels;  // level roots, entry n - 1 for level n, inactive
  aero::Ref<aero::AudioSource> click;

  void start() override;
  void update() override;

  void Restart();  // reloads the active scene
};
