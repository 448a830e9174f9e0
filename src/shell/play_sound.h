#pragma once
// The sound manager of a level or classic-menu scene: the music, engine and flight loops that
// the MyAudioSettings switches turn on and off, and every prompt and effect, played once at
// the camera while effects are on. One per scene, reached through `instance`.

#include <vector>

#include "platform/audio/audio.h"
#include "platform/core/object.h"

class PlaySound : public aero::Behaviour {
 public:
  using Clip = aero::AssetRef<aero::AudioClip>;
  using Sources = std::vector<aero::Ref<aero::AudioSource>>;

  // The manager of the loaded scene; replaced when a scene with its own manager loads.
  static aero::Ref<PlaySound> instance;

  Sources awakeAudioSources;  // background music
  Sources PlaneAudioSources;  // engine loops
  Sources FlyAudioSources;    // flight loops (wind and the like)
  aero::Ref<aero::Transform> main_camera;  // where one-shot clips are played

  // The clips of the play methods, each optional.
  Clip buttonClickSound, typing_Sound, explosionSound, splashSound, collectSound, star_Sound;
  Clip landing_in, landing_out, LandedSuccessfully, mission_complete, mission_failed;
  Clip follow_route_line, out_of_route, pass_through_squares, slow_speed_down, increase_speed;
  Clip Welldone, brake, lovely_seaside, dont_worry, oh_my_gosh, the_engine_is_almost_to_blow;
  Clip thunder_audio;

  void awake() override;
  void start() override;
  void onDestroy() override;

  // Scheduled by name 0.1 s after the first frame: applies the switches to the loops.
  void startDelay();

  // ---- group switches -------------------------------------------------------------------
  void BgMusicCheck();     // music on: start awakeAudioSources; off: pause them
  void PlaneSoundCheck();  // effects on: start PlaneAudioSources; off: pause them
  void flySoundCheck();    // effects on: start FlyAudioSources; off: pause them
  void flySound_Pause();   // pause the flight loops, then the engine loops, whatever the switches
  void PauseBgMusic();
  void UpdateValuesFromPrefs();  // the two switches from their keys, where the keys exist

  // ---- one-shots at main_camera (silent with effects off, no clip or no camera) -----------
  void PlayButtonSound();
  void PlayCrashSound();
  void PlaysplashSound();
  void PlayCollectSound();
  void PlayStarSound();
  void PlayWelldoneSound();
  void PlayFailedSound();
  void PlayCompleteSound();
  void PlayGearInSound();
  void PlayGearOutSound();
  void PlayFollowRouteSound();
  void PlayOutOfRouteSound();
  void PlayPassThroughSound();
  void PlayIncreaseSpeedSound();
  void PlaySlowSpeedSound();
  void PlayLandedSuccessfullySound();
  void PlayBrakeSound();  // at volume 0.7
  void PlayLovely_seaside_Sound();
  void PlayDont_WorrySound();
  void PlayO_myGoshSound();
  void PlayThe_Engine_blownSound();
  void play_thunder();
  void play_Typing_Sound1();  // at a volume drawn from [0.2, 0.3] on every call

  // ---- general players --------------------------------------------------------------------
  // With effects on: `loop` starts `audioSrc` itself; otherwise plays `clip` (or, without one,
  // the source's own clip) once on `audioSrc` at `volume`, and nothing when neither is set.
  // A missing `audioSrc` is a logged error.
  static void PlayEffect(aero::AudioSource* audioSrc, aero::AudioClip* clip, float volume, bool loop);
  static void PlayOneShot(aero::AudioSource* audioSrc, aero::AudioClip* clip, float volume, bool loop);
  // With effects on and a clip: plays it once at `position` through a temporary source.
  void PlayClipAtPoint(aero::AudioClip* clip, const aero::Vec3& position, float volume);

 private:
  void playAtCamera(const Clip& clip, float volume = 1);
  void startAll(Sources& sources);
  void pauseAll(Sources& sources, const char* field);
};
