#pragma once
// Audio sources and the listener.
//
// A source plays its clip (play, pause, unPause, stop) and any number of one-shots over it.
// It plays only while enabled and active in the hierarchy: disabling it, or deactivating its
// object, stops it, and enabling it plays its clip again when playOnAwake is set. Changing
// the clip to another one stops the clip that was playing. Fields are the scene-data names.

#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_system.h"
#include "platform/core/assets.h"
#include "platform/core/object.h"

namespace aero {

class AudioSource : public Behaviour {
 public:
  AssetRef<AudioClip> clip;
  float volume = 1;        // 0..1
  float pitch = 1;         // 0..3; time runs at this rate, 0 holds the sound
  bool loop = false;
  bool mute = false;       // silent, the clock still runs
  bool playOnAwake = true;
  float spatialBlend = 0;  // 0: heard the same everywhere; 1: placed at this object
  float minDistance = 1;   // full volume up to here (with spatialBlend > 0)
  float maxDistance = 500; // no quieter beyond here
  bool music = false;      // heard at the music volume rather than the effects volume

  // Plays the clip: resumes it when paused, restarts it when playing, otherwise starts at
  // time(). Ignored without a clip or while not active and enabled.
  void play();
  void pause();
  void unPause();
  // Stops the clip and every one-shot; time goes back to 0.
  void stop();
  // The clip or a one-shot is sounding (a listener pause does not count as stopping).
  bool isPlaying() const;
  // Plays `clip` once over whatever this source plays, at volume x `volumeScale`; pause,
  // unPause and stop act on it too. A missing clip is a logged warning.
  void playOneShot(AudioClip* clip, float volumeScale = 1);
  void playOneShot(const AssetRef<AudioClip>& clip, float volumeScale = 1) { playOneShot(clip.get(), volumeScale); }
  // Seconds into the clip.
  float time() const;
  void setTime(float seconds);

  // Plays `clip` once at `position` through a temporary object "One shot audio" carrying a
  // fully spatial source; the object is destroyed when the sound is over.
  static void playClipAtPoint(AudioClip* clip, const Vec3& position, float volume = 1);
  static void playClipAtPoint(const AssetRef<AudioClip>& clip, const Vec3& position, float volume = 1) {
    playClipAtPoint(clip.get(), position, volume);
  }

  // Whether this is the temporary source of playClipAtPoint.
  bool temporary() const { return temporary_; }
  // The clip's voice state (tests and diagnostics).
  const audio::Voice& voice() const { return main_; }
  std::size_t oneShotCount() const { return oneShots_.size(); }

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;
  ~AudioSource() override;

 private:
  friend class audio::AudioSystem;
  // The main voice stops when the clip field now names another clip.
  void refreshClip();
  bool anyActive() const;
  float effectivePitch() const;

  audio::Voice main_;
  std::vector<audio::Voice> oneShots_;
  bool temporary_ = false;
  bool tracked_ = false;
};

// Where the sound is heard from: the transform of the first enabled listener; without one,
// the first active object tagged "MainCamera", else the origin. The global pause and volume
// act on every source.
class AudioListener : public Behaviour {
 public:
  // Pauses (true) or resumes every source; each resumes where it was. Sources started while
  // paused start held.
  static void setPause(bool paused);
  static bool paused();
  // Master volume 0..1 over every source.
  static void setVolume(float volume);
  static float volume();

  void onEnable() override;
  void onDisable() override;
};

}  // namespace aero
