#pragma once
// The audio system: the playback state machine shared by every backend, the listener's
// global pause and volume, and the engine service that runs the clocks each frame.
//
// Clocks count real time (the time scale does not slow sound), advanced in phase 8 of the
// frame by the frame's real delta times the source's pitch. A sound started during a frame
// before that point is first advanced in the next frame, so its time reads as heard.

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/backend.h"
#include "platform/core/engine.h"

namespace aero {

class AudioSource;
class AudioListener;

namespace audio {

enum class PlayState { Stopped, Playing, Paused };

// One sound in flight: a source's own clip, or one of its one-shots.
class Voice {
 public:
  // Playing from `from` seconds; `deferClock`: not advanced by the current frame.
  void play(std::shared_ptr<const AudioClip> clip, double from, bool deferClock);
  void pause();    // Playing -> Paused
  void unPause();  // Paused -> Playing
  void stop();     // -> Stopped, time back to 0
  // Moves to `seconds` (wrapped into the clip); a sounding backend voice restarts there.
  void seek(double seconds);
  // Advances the clock by `seconds` of real time at `pitch`. A clip that reaches its end
  // wraps when `loop`, otherwise stops (time 0). Returns true when it stopped.
  bool advance(double seconds, float pitch, bool loop);

  PlayState state() const { return state_; }
  bool active() const { return state_ != PlayState::Stopped; }
  double time() const { return time_; }
  const std::shared_ptr<const AudioClip>& clip() const { return clip_; }

  float volumeScale = 1;  // one-shots: their share of the source's volume

 private:
  friend class AudioSystem;
  enum class Mirror { Idle, Running, Held };
  std::shared_ptr<const AudioClip> clip_;
  PlayState state_ = PlayState::Stopped;
  double time_ = 0;
  bool deferClock_ = false;
  bool restart_ = false;  // the backend must start again from time_
  AudioBackend::Handle handle_ = 0;
  Mirror mirror_ = Mirror::Idle;
};

class AudioSystem : public EngineService {
 public:
  // The one instance; it joins the engine's services when first asked for.
  static AudioSystem& get();
  // nullptr once the instance is gone at exit (components outliving it check this).
  static AudioSystem* ifAlive();

  // ---- backends -------------------------------------------------------------------------
  // The backend in use, chosen on first need: the null backend when muted or asked for,
  // else the default device, else (no device) the null backend.
  AudioBackend& backend();
  const char* backendName();
  void useNullBackend();
  void useDefaultBackend();
  // Installs `backend` (tests: the loopback); sounds in flight carry on through it.
  void useBackend(std::unique_ptr<AudioBackend> backend);
  void setMuted(bool muted);
  bool muted() const { return muted_; }

  // ---- listener -------------------------------------------------------------------------
  void setPaused(bool paused);
  bool paused() const { return paused_; }
  void setVolume(float volume);  // clamped to 0..1
  float volume() const { return volume_; }
  // The player's volume of one group (music sources, or every other source), 0..1 under the
  // listener's volume; sounds in flight follow at once.
  void setGroupVolume(bool music, float volume);
  float groupVolume(bool music) const { return music ? musicVolume_ : effectsVolume_; }

  // ---- used by sources and listeners -----------------------------------------------------
  // True between the start of a frame and the clocks' advance in it.
  bool clocksPending() const { return inFrame_ && !advanced_; }
  // Brings the backend in line with `source`'s voices (after any change of its state).
  void sync(AudioSource& source);
  // Frees the backend voices of `source` (its sounds are over or it is going away).
  void release(AudioSource& source);
  void listenerEnabled(AudioListener& listener);
  void listenerDisabled(AudioListener& listener);
  // How many sources have a sound in flight (playing, paused or held).
  std::size_t trackedSources() const;

  // ---- EngineService ----------------------------------------------------------------------
  void beginFrame() override;
  void animate(float dt) override;
  void sceneUnloading(Scene& scene) override;
  void endFrame() override;
  void reset() override;

  ~AudioSystem() override;

 private:
  AudioSystem();
  enum class Choice { Auto, Null, Custom };
  void switchTo(std::unique_ptr<AudioBackend> next);
  void dropBackendVoices();
  void mirror(Voice& voice, const VoiceParams& params);
  // sync() once the source's clip is known to be its main voice's.
  void mirrorVoices(AudioSource& source);
  void releaseVoice(Voice& voice);
  VoiceParams paramsFor(const AudioSource& source, const Voice& voice, bool loop) const;
  const AudioListener* activeListener() const;
  void track(AudioSource& source);

  std::unique_ptr<AudioBackend> backend_;
  Choice choice_ = Choice::Auto;
  bool muted_ = false;
  bool deviceUnavailable_ = false;
  bool paused_ = false;
  float volume_ = 1;
  float musicVolume_ = 1;
  float effectsVolume_ = 1;
  bool inFrame_ = false;
  bool advanced_ = false;
  std::vector<Ref<AudioSource>> tracked_;
  std::vector<Ref<AudioListener>> listeners_;
};

// The runner's switches; call before the first sound to avoid opening the device at all.
void setMuted(bool muted);
bool muted();
void useNullBackend();
void useDefaultBackend();
void useBackend(std::unique_ptr<AudioBackend> backend);
// "null", "openal", "openal-loopback"...
std::string backendName();

}  // namespace audio
}  // namespace aero
