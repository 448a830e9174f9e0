// The OpenAL Soft backends: a real output device, and the loopback device that mixes into
// memory. Both mirror the audio system's voices one AL source each.
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/audio/backend.h"
#include "platform/core/log.h"

namespace aero::audio {
namespace {

// Maps each handle to one AL source and shares one AL buffer among the voices playing the same
// clip id. start() adds a user to the buffer, detach() takes it back, and poll() later deletes
// buffers that nothing needs. AL calls act on the current context, so the public methods call
// use() before touching a source; bufferFor(), detach() and apply() rely on their caller having
// done so.
template <class Base>
class OpenALBackend : public Base {
 public:
  using Handle = AudioBackend::Handle;

  // Takes over both the device and the context; the destructor destroys the context and closes the
  // device.
  OpenALBackend(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {
    use();
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    disconnectExt_ = alcIsExtensionPresent(device_, "ALC_EXT_disconnect") == ALC_TRUE;
  }

  ~OpenALBackend() override {
    ALCcontext* previous = alcGetCurrentContext();
    alcMakeContextCurrent(context_);
    // Sources go before buffers, because AL refuses to delete a buffer that is still attached to a
    // source.
    for (auto& [handle, v] : voices_) {
      alSourceStop(v.source);
      alDeleteSources(1, &v.source);
    }
    for (auto& [id, b] : buffers_) alDeleteBuffers(1, &b.buffer);
    // The caller's context is put back, unless it was this one, which must not stay current while
    // it is destroyed.
    alcMakeContextCurrent(previous == context_ ? nullptr : previous);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
  }

  Handle createVoice() override {
    use();
    ALuint source = 0;
    // Clears any older error, so the check below reflects alGenSources alone.
    alGetError();
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) {
      // Out of device voices: the state goes on, this voice is simply not heard.
      logErrorOnce("audio: the device has no free sources; some sounds are not heard");
      return 0;
    }
    // Makes AL read the position as an offset from its listener, which is how VoiceParams supplies
    // it.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcef(source, AL_ROLLOFF_FACTOR, 1.0f);
    // Incrementing first makes 1 the first handle and keeps 0 free to mean no voice.
    Handle h = ++nextHandle_;
    voices_[h] = Voice{source, 0, {}, false};
    return h;
  }

  void destroyVoice(Handle h) override {
    auto it = voices_.find(h);
    if (it == voices_.end()) return;
    use();
    detach(it->second);
    alDeleteSources(1, &it->second.source);
    voices_.erase(it);
  }

  void start(Handle h, const std::shared_ptr<const AudioClip>& clip, double offset,
             const VoiceParams& params) override {
    Voice* v = find(h);
    if (!v || !clip) return;
    use();
    // Gives up the previous clip before the new one is counted. Restarting the same clip takes a
    // sole user from 1 to 0 and back to 1; the buffer survives because only poll() deletes idle
    // ones.
    detach(*v);
    Buffer& b = bufferFor(clip);
    ++b.users;
    v->clipId = clip->id();
    alSourcei(v->source, AL_BUFFER, static_cast<ALint>(b.buffer));
    // Forces apply() to send every parameter instead of only the changed ones.
    v->haveParams = false;
    apply(*v, params);
    // Seconds become a whole sample frame: 1.5 s at 44100 Hz is frame 66150. The upper clamp keeps
    // an offset at or past the end on the last frame, since AL rejects one outside the buffer.
    auto frame = static_cast<ALint>(std::clamp<double>(offset * clip->sampleRate(), 0.0,
                                                       static_cast<double>(clip->frames() - 1)));
    alSourcei(v->source, AL_SAMPLE_OFFSET, frame);
    alSourcePlay(v->source);
  }

  void hold(Handle h) override {
    if (Voice* v = find(h)) {
      use();
      alSourcePause(v->source);
    }
  }
  void resume(Handle h) override {
    if (Voice* v = find(h)) {
      use();
      ALint state = 0;
      alGetSourcei(v->source, AL_SOURCE_STATE, &state);
      // Playing a source that is already playing would rewind it, and playing a stopped one would
      // start it over, so only a paused source is continued.
      if (state == AL_PAUSED) alSourcePlay(v->source);
    }
  }
  void halt(Handle h) override {
    if (Voice* v = find(h)) {
      use();
      detach(*v);
    }
  }
  void setParams(Handle h, const VoiceParams& params) override {
    if (Voice* v = find(h)) {
      use();
      apply(*v, params);
    }
  }
  void setListenerGain(float gain) override {
    // The cached gain starts at 1, AL's own default, so skipping an equal value is right even on
    // the first call.
    if (gain == listenerGain_) return;
    use();
    listenerGain_ = gain;
    alListenerf(AL_GAIN, gain);
  }
  bool sounding(Handle h) const override {
    auto it = voices_.find(h);
    if (it == voices_.end()) return false;
    use();
    ALint state = 0;
    alGetSourcei(it->second.source, AL_SOURCE_STATE, &state);
    // A held voice counts as sounding; one that has ended, was halted or was never started does
    // not.
    return state == AL_PLAYING || state == AL_PAUSED;
  }

  bool poll() override {
    use();
    // Buffers of clips nobody holds any more.
    for (auto it = buffers_.begin(); it != buffers_.end();) {
      // Both conditions matter: a voice may still be playing a clip whose last owner has gone, and
      // an idle clip that is still owned can reuse its buffer without another upload.
      if (it->second.users == 0 && it->second.clip.expired()) {
        alDeleteBuffers(1, &it->second.buffer);
        it = buffers_.erase(it);
      } else {
        ++it;
      }
    }
    // Without the extension a lost device goes unnoticed here and the result stays true.
    if (disconnectExt_) {
      ALCint connected = ALC_TRUE;
      alcGetIntegerv(device_, ALC_CONNECTED, 1, &connected);
      if (connected == ALC_FALSE) return false;
    }
    return true;
  }

 protected:
  struct Voice {
    ALuint source;
    std::uint64_t clipId;  // 0: no buffer attached
    VoiceParams last;
    bool haveParams;
  };
  struct Buffer {
    // Weak, so that the cache does not keep a clip alive.
    std::weak_ptr<const AudioClip> clip;
    ALuint buffer = 0;
    int users = 0;
  };

  void use() const {
    if (alcGetCurrentContext() != context_) alcMakeContextCurrent(context_);
  }
  Voice* find(Handle h) {
    auto it = voices_.find(h);
    return it == voices_.end() ? nullptr : &it->second;
  }
  // Uploads a clip on first use and returns the cached buffer afterwards. A new entry has no
  // users; the caller counts itself. The reference survives later insertions, as unordered_map
  // does not move its elements.
  Buffer& bufferFor(const std::shared_ptr<const AudioClip>& clip) {
    auto it = buffers_.find(clip->id());
    if (it != buffers_.end()) return it->second;
    Buffer b;
    b.clip = clip;
    alGenBuffers(1, &b.buffer);
    // The size is in bytes, two per 16-bit sample: 88200 samples give 176400. AL copies the data,
    // so the buffer does not depend on the clip's memory.
    alBufferData(b.buffer, clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16,
                 clip->samples().data(), static_cast<ALsizei>(clip->samples().size() * 2),
                 clip->sampleRate());
    return buffers_.emplace(clip->id(), b).first->second;
  }
  // Stops first, because AL does not allow the buffer of a playing or paused source to be changed.
  // Zeroing clipId makes a repeat harmless: halt() followed by destroyVoice() lowers the user
  // count once.
  void detach(Voice& v) {
    alSourceStop(v.source);
    alSourcei(v.source, AL_BUFFER, 0);
    if (v.clipId != 0) {
      if (auto it = buffers_.find(v.clipId); it != buffers_.end()) --it->second.users;
      v.clipId = 0;
    }
  }
  void apply(Voice& v, const VoiceParams& p) {
    // Refers to v.last rather than copying it, so v.last may be overwritten only after all the
    // comparisons.
    const VoiceParams& o = v.last;
    bool all = !v.haveParams;
    if (all || p.gain != o.gain) alSourcef(v.source, AL_GAIN, std::max(0.0f, p.gain));
    // AL accepts only a pitch above zero, hence the small floor.
    if (all || p.pitch != o.pitch) alSourcef(v.source, AL_PITCH, std::max(0.001f, p.pitch));
    if (all || p.loop != o.loop) alSourcei(v.source, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
    // Our listener space is left-handed with z forward; OpenAL's listener looks down -z.
    if (all || p.position != o.position) alSource3f(v.source, AL_POSITION, p.position.x, p.position.y, -p.position.z);
    if (all || p.minDistance != o.minDistance) alSourcef(v.source, AL_REFERENCE_DISTANCE, std::max(0.0f, p.minDistance));
    if (all || p.maxDistance != o.maxDistance) alSourcef(v.source, AL_MAX_DISTANCE, std::max(0.0f, p.maxDistance));
    v.last = p;
    v.haveParams = true;
  }

  ALCdevice* device_;
  ALCcontext* context_;
  bool disconnectExt_ = false;
  float listenerGain_ = 1;
  Handle nextHandle_ = 0;
  std::unordered_map<Handle, Voice> voices_;
  std::unordered_map<std::uint64_t, Buffer> buffers_;
};

class DeviceBackend final : public OpenALBackend<AudioBackend> {
 public:
  using OpenALBackend::OpenALBackend;
  const char* name() const override { return "openal"; }
};

class LoopbackImpl final : public OpenALBackend<LoopbackBackend> {
 public:
  LoopbackImpl(ALCdevice* device, ALCcontext* context, int rate, LPALCRENDERSAMPLESSOFT render)
      : OpenALBackend(device, context), rate_(rate), render_(render) {}
  const char* name() const override { return "openal-loopback"; }
  int sampleRate() const override { return rate_; }
  // Each call continues the mix where the last one ended; `out` needs room for `frames` floats,
  // one per mono frame.
  void render(float* out, int frames) override {
    use();
    render_(device_, out, frames);
  }

 private:
  int rate_;
  LPALCRENDERSAMPLESSOFT render_;
};

void setError(std::string* error, const std::string& text) {
  if (error) *error = text;
}

}  // namespace

// The null name selects the default device. Until the backend object takes over, each failure path
// has to close the device itself.
std::unique_ptr<AudioBackend> openDeviceBackend(std::string* error) {
  ALCdevice* device = alcOpenDevice(nullptr);
  if (!device) {
    setError(error, "no audio output device could be opened");
    return nullptr;
  }
  ALCcontext* context = alcCreateContext(device, nullptr);
  if (!context) {
    alcCloseDevice(device);
    setError(error, "the audio device refused a mixing context");
    return nullptr;
  }
  return std::make_unique<DeviceBackend>(device, context);
}

std::unique_ptr<LoopbackBackend> LoopbackBackend::open(int sampleRate, std::string* error) {
  if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") != ALC_TRUE) {
    setError(error, "OpenAL has no ALC_SOFT_loopback extension");
    return nullptr;
  }
  // Extension functions are looked up at run time, with a null device because none is open yet.
  auto openLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
      alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  auto formatSupported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
      alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
  auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
  if (!openLoopback || !formatSupported || !render) {
    setError(error, "OpenAL's loopback functions are missing");
    return nullptr;
  }
  ALCdevice* device = openLoopback(nullptr);
  if (!device) {
    setError(error, "OpenAL refused a loopback device");
    return nullptr;
  }
  if (formatSupported(device, sampleRate, ALC_MONO_SOFT, ALC_FLOAT_SOFT) != ALC_TRUE) {
    alcCloseDevice(device);
    setError(error, "OpenAL cannot render mono float samples at " + std::to_string(sampleRate) + " Hz");
    return nullptr;
  }
  // Key and value pairs ended by a 0. Channels, type and rate repeat the combination just checked,
  // so rendering `sampleRate` frames yields one second of sound.
  const ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_MONO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                          ALC_FREQUENCY, sampleRate, ALC_OUTPUT_LIMITER_SOFT, ALC_FALSE,
                          ALC_HRTF_SOFT, ALC_FALSE, 0};
  ALCcontext* context = alcCreateContext(device, attrs);
  if (!context) {
    alcCloseDevice(device);
    setError(error, "OpenAL refused a loopback mixing context");
    return nullptr;
  }
  return std::make_unique<LoopbackImpl>(device, context, sampleRate, render);
}

}  // namespace aero::audio
