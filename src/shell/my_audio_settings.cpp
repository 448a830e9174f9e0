/*
 * Keeps the two switches as statics shared with PlaySound and loads them on awake. The toggles
 * compute from the value in memory and change only the store, so calling one twice without
 * assigning its result writes the same value twice.
 */
#include "shell/my_audio_settings.h"

#include "platform/audio/audio.h"
#include "platform/prefs/prefs.h"
#include "state/keys.h"

int MyAudioSettings::background = 1;
int MyAudioSettings::soundEffects = 1;

namespace {

int toggleSave(const char* key, int current) {
  aero::Prefs& prefs = aero::Prefs::global();
  prefs.setInt(key, 1 - current);
  prefs.save();
  return prefs.getInt(key);
}

void loadIfStored(const char* key, int& into) {
  aero::Prefs& prefs = aero::Prefs::global();
  if (prefs.hasKey(key)) into = prefs.getInt(key);
}

}  // namespace

int MyAudioSettings::ToggleSaveSoundEffectsSettings() { return toggleSave(keys::SFX, soundEffects); }

int MyAudioSettings::ToggleSaveBackgroundSoundSettings() {
  return toggleSave(keys::BackgroundSound, background);
}

void MyAudioSettings::loadStoredSwitches() {
  loadIfStored(keys::SFX, soundEffects);
  loadIfStored(keys::BackgroundSound, background);
}

void MyAudioSettings::awake() {
  // Output is muted while the switches load, then set to full whatever they hold.
  aero::AudioListener::setVolume(0);
  loadStoredSwitches();
  aero::AudioListener::setVolume(1);
}

AERO_REGISTER(MyAudioSettings, Behaviour) {
  c.statik("background", &MyAudioSettings::background);
  c.statik("soundEffects", &MyAudioSettings::soundEffects);
}
