#pragma once
// Audio backends. The playback state (playing, paused, time, clip end, loops, listener pause)
// lives in one place, the audio system's voices; a backend only mirrors what the system tells
// it, so every rule holds the same with or without a sound device. Positions reach the
// backend already relative to the listener.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/core/math.h"

namespace aero::audio {

struct VoiceParams {
  float gain = 1;      // source volume x one-shot scale, 0 when muted
  float pitch = 1;     // > 0 (a held voice is paused instead)
  bool loop = false;
  Vec3 position{0, 0, 0};  // listener space: x right, y up, z forward; 0 = centred
  float minDistance = 1;   // full volume up to here, then volume ~ minDistance / distance
  float maxDistance = 500; // no further fall-off beyond
};

class AudioBackend {
 public:
  using Handle = std::uint32_t;  // 0: none
  virtual ~AudioBackend() = default;
  virtual const char* name() const = 0;

  virtual Handle createVoice() = 0;
  virtual void destroyVoice(Handle voice) = 0;
  // Plays `clip` from `offset` seconds (of the clip) with `params`.
  virtual void start(Handle voice, const std::shared_ptr<const AudioClip>& clip, double offset,
                     const VoiceParams& params) = 0;
  virtual void hold(Handle voice) = 0;    // pause where it is
  virtual void resume(Handle voice) = 0;  // after hold
  virtual void halt(Handle voice) = 0;    // stop and let go of the clip
  virtual void setParams(Handle voice, const VoiceParams& params) = 0;
  virtual void setListenerGain(float gain) = 0;
  // Whether the backend is still producing this voice's sound (a device may drop a source).
  virtual bool sounding(Handle voice) const = 0;
  // Once per frame; false when the device is gone and the system should fall back.
  virtual bool poll() { return true; }
};

// Mirrors nothing: the system's state alone carries every rule.
class NullBackend : public AudioBackend {
 public:
  const char* name() const override { return "null"; }
  Handle createVoice() override { return ++next_; }
  void destroyVoice(Handle) override {}
  void start(Handle, const std::shared_ptr<const AudioClip>&, double, const VoiceParams&) override {}
  void hold(Handle) override {}
  void resume(Handle) override {}
  void halt(Handle) override {}
  void setParams(Handle, const VoiceParams&) override {}
  void setListenerGain(float) override {}
  bool sounding(Handle) const override { return true; }

 private:
  Handle next_ = 0;
};

// OpenAL Soft on the default output device; nullptr (and `error` set) when none opens.
std::unique_ptr<AudioBackend> openDeviceBackend(std::string* error = nullptr);

// OpenAL Soft rendering into memory (ALC_SOFT_loopback): mono float samples at `sampleRate`,
// mixed only when render() is called. Output limiting is off so levels stay linear.
class LoopbackBackend : public AudioBackend {
 public:
  // nullptr (and `error` set) when the extension is missing.
  static std::unique_ptr<LoopbackBackend> open(int sampleRate, std::string* error = nullptr);
  virtual int sampleRate() const = 0;
  // Mixes the next `frames` samples into `out`.
  virtual void render(float* out, int frames) = 0;
};

}  // namespace aero::audio
