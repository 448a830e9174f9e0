#pragma once
// The effects and music switches ("SFX", "BackgroundSound": 1 on, 0 off), kept in memory for
// the whole run. The classic menu drives the toggles; PlaySound applies the switches.

#include "platform/core/object.h"

class MyAudioSettings : public aero::Behaviour {
 public:
  static int background;    // music: 1 = on, any other value = off
  static int soundEffects;  // effects: 1 = on, any other value = off

  // Writes "SFX" := 1 - soundEffects, saves the store and returns what "SFX" now reads. The
  // switch itself is left alone: the caller stores the result in soundEffects.
  static int ToggleSaveSoundEffectsSettings();
  // The same for "BackgroundSound" and background.
  static int ToggleSaveBackgroundSoundSettings();

  // Loads each switch from its key, only where the key exists (an absent key keeps the switch).
  static void loadStoredSwitches();

  void awake() override;
};
