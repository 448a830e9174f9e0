/*
 * Plays a scene's sounds under the two switches held in MyAudioSettings: background gates the
 * music group, while soundEffects gates the engine and flight groups, the one-shots and the
 * general players. awake publishes the instance, and start schedules startDelay, which applies the
 * switches to the groups. After that a group does not follow a changed switch by itself; its check
 * method has to be called again. One-shots read the switch at each call, so a change affects only
 * later calls.
 */
#include "shell/play_sound.h"

#include <cmath>
#include <random>
#include <string>

#include "platform/core/log.h"
#include "platform/prefs/prefs.h"
#include "shell/my_audio_settings.h"
#include "state/keys.h"

aero::Ref<PlaySound> PlaySound::instance;

namespace {

// Exactly 1 is on; any other stored number, such as 2 or -1, counts as off.
bool effectsOn() { return MyAudioSettings::soundEffects == 1; }

// The distribution draws from a half-open range, so nextafter moves the upper bound one float past
// 0.3 to let 0.3 itself come up. The generator is static: it is seeded once and continues its
// sequence across calls.
float typingVolume() {
  static std::mt19937 rng{std::random_device{}()};
  // Both ends may be drawn.
  std::uniform_real_distribution<float> volume(0.2f, std::nextafter(0.3f, 1.0f));
  return volume(rng);
}

}  // namespace

// ---- start-up ---------------------------------------------------------------------------

void PlaySound::awake() {
  instance = this;
  // Only the music switch is read here. soundEffects keeps its value in memory until
  // loadStoredSwitches runs.
  if (aero::Prefs::global().hasKey(keys::BackgroundSound))
    MyAudioSettings::background = aero::Prefs::global().getInt(keys::BackgroundSound);
}

// The string has to match the name under which startDelay is registered at the end of the file.
void PlaySound::start() { invoke("startDelay", 0.1); }

void PlaySound::startDelay() {
  BgMusicCheck();
  PlaneSoundCheck();
  flySoundCheck();
  // Full volume whatever the switches say: sounds are turned off by pausing sources and by the
  // effects test, not through the listener.
  aero::AudioListener::setVolume(1);
}

void PlaySound::onDestroy() {
  // If another manager has already taken over instance in its awake, destroying this one must not
  // clear the newer reference.
  if (instance == this) instance = nullptr;
}

// ---- group switches ---------------------------------------------------------------------

void PlaySound::startAll(Sources& sources) {
  // Empty slots are skipped without a message; pauseAll instead looks each one up through need,
  // passing the field's name.
  for (auto& s : sources)
    if (s) s->play();
}

void PlaySound::pauseAll(Sources& sources, const char* field) {
  // An entry for which need returns null is passed over, and the remaining sources are still
  // paused.
  for (std::size_t i = 0; i < sources.size(); ++i) {
    if (auto* s = need(sources, i, field)) s->pause();
  }
}

// With music on, each call runs play on every source again, not only on those that were paused.
void PlaySound::BgMusicCheck() {
  if (MyAudioSettings::background == 1)
    startAll(awakeAudioSources);
  else
    pauseAll(awakeAudioSources, "awakeAudioSources");
}

void PlaySound::PlaneSoundCheck() {
  if (effectsOn())
    startAll(PlaneAudioSources);
  else
    pauseAll(PlaneAudioSources, "PlaneAudioSources");
}

void PlaySound::flySoundCheck() {
  if (effectsOn())
    startAll(FlyAudioSources);
  else
    pauseAll(FlyAudioSources, "FlyAudioSources");
}

// The switches stay as they are, so a later PlaneSoundCheck or flySoundCheck with effects on
// starts its group again.
void PlaySound::flySound_Pause() {
  pauseAll(FlyAudioSources, "FlyAudioSources");
  pauseAll(PlaneAudioSources, "PlaneAudioSources");
}

// The background switch is not changed; while it is 1, the next BgMusicCheck starts the music
// again.
void PlaySound::PauseBgMusic() { pauseAll(awakeAudioSources, "awakeAudioSources"); }

// Refreshes the values only. The loops keep playing or stay paused until the check methods are
// called.
void PlaySound::UpdateValuesFromPrefs() { MyAudioSettings::loadStoredSwitches(); }

// ---- one-shots --------------------------------------------------------------------------

void PlaySound::playAtCamera(const Clip& clip, float volume) {
  if (!effectsOn()) return;
  aero::AudioClip* c = clip.get();
  aero::Transform* camera = main_camera.get();
  // Clip and camera are both optional, so a missing one ends the call without a log entry.
  if (!c || !camera) return;
  aero::AudioSource::playClipAtPoint(c, camera->position(), volume);
}

// The one-shots from here down use the default volume of 1, except the brake and typing sounds,
// which pass their own.
void PlaySound::PlayButtonSound() { playAtCamera(buttonClickSound); }
void PlaySound::PlayCrashSound() { playAtCamera(explosionSound); }
void PlaySound::PlaysplashSound() { playAtCamera(splashSound); }
void PlaySound::PlayCollectSound() { playAtCamera(collectSound); }
void PlaySound::PlayStarSound() { playAtCamera(star_Sound); }
void PlaySound::PlayWelldoneSound() { playAtCamera(Welldone); }
void PlaySound::PlayFailedSound() { playAtCamera(mission_failed); }
void PlaySound::PlayCompleteSound() { playAtCamera(mission_complete); }
void PlaySound::PlayGearInSound() { playAtCamera(landing_in); }
void PlaySound::PlayGearOutSound() { playAtCamera(landing_out); }
void PlaySound::PlayFollowRouteSound() { playAtCamera(follow_route_line); }
void PlaySound::PlayOutOfRouteSound() { playAtCamera(out_of_route); }
void PlaySound::PlayPassThroughSound() { playAtCamera(pass_through_squares); }
void PlaySound::PlayIncreaseSpeedSound() { playAtCamera(increase_speed); }
void PlaySound::PlaySlowSpeedSound() { playAtCamera(slow_speed_down); }
void PlaySound::PlayLandedSuccessfullySound() { playAtCamera(LandedSuccessfully); }
void PlaySound::PlayBrakeSound() { playAtCamera(brake, 0.7f); }
void PlaySound::PlayLovely_seaside_Sound() { playAtCamera(lovely_seaside); }
void PlaySound::PlayDont_WorrySound() { playAtCamera(dont_worry); }
void PlaySound::PlayO_myGoshSound() { playAtCamera(oh_my_gosh); }
void PlaySound::PlayThe_Engine_blownSound() { playAtCamera(the_engine_is_almost_to_blow); }
void PlaySound::play_thunder() { playAtCamera(thunder_audio); }
// The volume is an argument, so it is drawn before playAtCamera tests the switch, even when
// nothing will play.
void PlaySound::play_Typing_Sound1() { playAtCamera(typing_Sound, typingVolume()); }

// ---- general players --------------------------------------------------------------------

void PlaySound::PlayEffect(aero::AudioSource* audioSrc, aero::AudioClip* clip, float volume, bool loop) {
  // This test comes first, so a missing source is logged only while effects are on.
  if (!effectsOn()) return;
  if (!audioSrc) {
    aero::logError("PlaySound.PlayEffect: no audio source given");
    return;
  }
  // On this path clip and volume go unused, and the source's own loop setting is not changed.
  if (loop) {
    audioSrc->play();
    return;
  }
  // Falls back to the source's own clip; if that is missing too, the call ends without a log
  // entry.
  if (!clip) clip = audioSrc->clip.get();
  if (clip) audioSrc->playOneShot(clip, volume);
}

// A second name for PlayEffect: despite its own name, it starts the source itself when loop is
// set.
void PlaySound::PlayOneShot(aero::AudioSource* audioSrc, aero::AudioClip* clip, float volume, bool loop) {
  PlayEffect(audioSrc, clip, volume, loop);
}

// The caller gives the position, so this works without main_camera.
void PlaySound::PlayClipAtPoint(aero::AudioClip* clip, const aero::Vec3& position, float volume) {
  if (effectsOn() && clip) aero::AudioSource::playClipAtPoint(clip, position, volume);
}

AERO_REGISTER(PlaySound, Behaviour) {
  c.statik("instance", &PlaySound::instance);

  c.field("awakeAudioSources", &PlaySound::awakeAudioSources)
      .field("PlaneAudioSources", &PlaySound::PlaneAudioSources)
      .field("FlyAudioSources", &PlaySound::FlyAudioSources)
      .field("main_camera", &PlaySound::main_camera)
      .field("buttonClickSound", &PlaySound::buttonClickSound)
      .field("typing_Sound", &PlaySound::typing_Sound)
      .field("explosionSound", &PlaySound::explosionSound)
      .field("splashSound", &PlaySound::splashSound)
      .field("collectSound", &PlaySound::collectSound)
      .field("star_Sound", &PlaySound::star_Sound)
      .field("landing_in", &PlaySound::landing_in)
      .field("landing_out", &PlaySound::landing_out)
      .field("LandedSuccessfully", &PlaySound::LandedSuccessfully)
      .field("mission_complete", &PlaySound::mission_complete)
      .field("mission_failed", &PlaySound::mission_failed)
      .field("follow_route_line", &PlaySound::follow_route_line)
      .field("out_of_route", &PlaySound::out_of_route)
      .field("pass_through_squares", &PlaySound::pass_through_squares)
      .field("slow_speed_down", &PlaySound::slow_speed_down)
      .field("increase_speed", &PlaySound::increase_speed)
      .field("Welldone", &PlaySound::Welldone)
      .field("brake", &PlaySound::brake)
      .field("lovely_seaside", &PlaySound::lovely_seaside)
      .field("dont_worry", &PlaySound::dont_worry)
      .field("oh_my_gosh", &PlaySound::oh_my_gosh)
      .field("the_engine_is_almost_to_blow", &PlaySound::the_engine_is_almost_to_blow)
      .field("thunder_audio", &PlaySound::thunder_audio);

  c.method("startDelay", &PlaySound::startDelay)
      .method("BgMusicCheck", &PlaySound::BgMusicCheck)
      .method("PlaneSoundCheck", &PlaySound::PlaneSoundCheck)
      .method("flySoundCheck", &PlaySound::flySoundCheck)
      .method("flySound_Pause", &PlaySound::flySound_Pause)
      .method("PauseBgMusic", &PlaySound::PauseBgMusic)
      .method("UpdateValuesFromPrefs", &PlaySound::UpdateValuesFromPrefs);

  // The one-shots take no arguments. The general players, which do, are not registered.
  c.method("PlayButtonSound", &PlaySound::PlayButtonSound)
      .method("PlayCrashSound", &PlaySound::PlayCrashSound)
      .method("PlaysplashSound", &PlaySound::PlaysplashSound)
      .method("PlayCollectSound", &PlaySound::PlayCollectSound)
      .method("PlayStarSound", &PlaySound::PlayStarSound)
      .method("PlayWelldoneSound", &PlaySound::PlayWelldoneSound)
      .method("PlayFailedSound", &PlaySound::PlayFailedSound)
      .method("PlayCompleteSound", &PlaySound::PlayCompleteSound)
      .method("PlayGearInSound", &PlaySound::PlayGearInSound)
      .method("PlayGearOutSound", &PlaySound::PlayGearOutSound)
      .method("PlayFollowRouteSound", &PlaySound::PlayFollowRouteSound)
      .method("PlayOutOfRouteSound", &PlaySound::PlayOutOfRouteSound)
      .method("PlayPassThroughSound", &PlaySound::PlayPassThroughSound)
      .method("PlayIncreaseSpeedSound", &PlaySound::PlayIncreaseSpeedSound)
      .method("PlaySlowSpeedSound", &PlaySound::PlaySlowSpeedSound)
      .method("PlayLandedSuccessfullySound", &PlaySound::PlayLandedSuccessfullySound)
      .method("PlayBrakeSound", &PlaySound::PlayBrakeSound)
      .method("PlayLovely_seaside_Sound", &PlaySound::PlayLovely_seaside_Sound)
      .method("PlayDont_WorrySound", &PlaySound::PlayDont_WorrySound)
      .method("PlayO_myGoshSound", &PlaySound::PlayO_myGoshSound)
      .method("PlayThe_Engine_blownSound", &PlaySound::PlayThe_Engine_blownSound)
      .method("play_thunder", &PlaySound::play_thunder)
      .method("play_Typing_Sound1", &PlaySound::play_Typing_Sound1);
}
