/*
 * Keeps a clock for each sounding voice and makes a backend follow it. Voice holds state and time
 * without any device, so the same rules run on the null backend. Source changes go through sync,
 * which works out gain, pitch and position, and mirror then moves the backend voice between idle,
 * running and held. animate advances the clocks in real time and drops finished sources from the
 * tracked list; endFrame checks the device. Since the clocks live here, a backend can be swapped
 * while sounds carry on from where they are.
 */
#include "platform/audio/audio_system.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_source.h"
#include "platform/core/log.h"

namespace aero::audio {
namespace {

// Lets teardown code ask for the system without creating it, which get() would do.
AudioSystem* g_instance = nullptr;

// Seconds 12.5 in a 5-second clip become 2.5, and exactly 5 becomes 0. Without a clip the value is
// kept as it is and wrapped later, when play() supplies one.
double wrapInto(double seconds, const AudioClip* clip) {
  if (!(seconds > 0)) return 0;  // negatives and NaN
  if (!clip) return seconds;
  double len = clip->length();
  return seconds < len ? seconds : std::fmod(seconds, len);
}

}  // namespace

// ---- Voice: the playback rules ------------------------------------------------------------

void Voice::play(std::shared_ptr<const AudioClip> clip, double from, bool deferClock) {
  // The restart flag matters when the voice is already playing: without it, mirror would see a
  // running voice and only update its parameters instead of starting the sound again.
  clip_ = std::move(clip);
  state_ = PlayState::Playing;
  time_ = wrapInto(from, clip_.get());
  deferClock_ = deferClock;
  restart_ = true;
}

void Voice::pause() {
  if (state_ == PlayState::Playing) state_ = PlayState::Paused;
}

void Voice::unPause() {
  if (state_ == PlayState::Paused) state_ = PlayState::Playing;
}

// Touches the clock and state only. The backend voice is halted and freed by the next sync.
void Voice::stop() {
  state_ = PlayState::Stopped;
  time_ = 0;
  deferClock_ = false;
}

// A stopped voice just remembers the time for the next play; an active one must also be started
// anew in the backend.
void Voice::seek(double seconds) {
  time_ = wrapInto(seconds, clip_.get());
  if (active()) restart_ = true;
}

// Returns true only on the call in which the clip runs out.
bool Voice::advance(double seconds, float pitch, bool loop) {
  if (state_ != PlayState::Playing || !clip_) return false;
  // A deferred voice sits out one advance, so it is not charged for frame time that passed before
  // it was started.
  if (deferClock_) {
    deferClock_ = false;
    return false;
  }
  // Written this way round so that NaN holds the clock as 0 does.
  if (!(pitch > 0)) return false;
  time_ += seconds * pitch;
  double len = clip_->length();
  // In a 2-second clip at 1.9 s, a step of 0.1 s at pitch 2 reaches 2.1: a looping voice goes on
  // at 0.1, another stops and rewinds.
  if (time_ < len) return false;
  if (loop) {
    // The remainder, unlike a single subtraction, also handles a step longer than several rounds
    // of a short clip.
    time_ = std::fmod(time_, len);
    return false;
  }
  stop();
  return true;
}

// ---- AudioSystem ----------------------------------------------------------------------------

AudioSystem& AudioSystem::get() {
  static AudioSystem instance;
  return instance;
}

AudioSystem* AudioSystem::ifAlive() { return g_instance; }

AudioSystem::AudioSystem() {
  Engine::get().addService(this, ServiceSlot::Audio);
  g_instance = this;
}

AudioSystem::~AudioSystem() {
  // Sources may outlive us at exit; they check ifAlive() and leave their voices alone.
  g_instance = nullptr;
  backend_.reset();
  Engine::get().removeService(this);
}

// Picks the backend on first need and keeps it until switchTo. After a failed open, the flag stops
// further attempts until useDefaultBackend clears it.
AudioBackend& AudioSystem::backend() {
  if (!backend_) {
    if (choice_ == Choice::Null || muted_ || deviceUnavailable_) {
      backend_ = std::make_unique<NullBackend>();
    } else {
      std::string error;
      backend_ = openDeviceBackend(&error);
      if (!backend_) {
        deviceUnavailable_ = true;
        logInfo("audio: " + error + "; sound runs silently");
        backend_ = std::make_unique<NullBackend>();
      }
    }
    // Volume set before a backend existed takes effect here.
    backend_->setListenerGain(volume_);
  }
  return *backend_;
}

const char* AudioSystem::backendName() { return backend().name(); }

void AudioSystem::useNullBackend() {
  choice_ = Choice::Null;
  switchTo(std::make_unique<NullBackend>());
}

void AudioSystem::useDefaultBackend() {
  choice_ = Choice::Auto;
  deviceUnavailable_ = false;
  switchTo(nullptr);
}

void AudioSystem::useBackend(std::unique_ptr<AudioBackend> next) {
  if (!next) return;
  choice_ = Choice::Custom;
  switchTo(std::move(next));
}

void AudioSystem::setMuted(bool muted) {
  if (muted == muted_) return;
  muted_ = muted;
  // A null or custom backend chosen explicitly stays in place; the flag is still kept for a later
  // return to the automatic choice.
  if (choice_ == Choice::Auto) switchTo(nullptr);
}

void AudioSystem::switchTo(std::unique_ptr<AudioBackend> next) {
  // Must precede the assignment, because the handles belong to the old backend and mean nothing to
  // the next.
  dropBackendVoices();
  backend_ = std::move(next);  // nullptr: chosen again on the next need
  if (backend_) backend_->setListenerGain(volume_);
  // Sounds in flight carry on from where their clocks are.
  for (std::size_t i = 0; i < tracked_.size(); ++i)
    if (AudioSource* s = tracked_[i].get(); s && s->tracked_) sync(*s);
}

void AudioSystem::dropBackendVoices() {
  for (auto& ref : tracked_) {
    AudioSource* s = ref.get();
    if (!s) continue;
    // Leaves the voice's state and clock untouched. With the mirror idle again, the next sync
    // starts the sound at its current time.
    auto drop = [this](Voice& v) {
      if (v.handle_ != 0 && backend_) {
        if (v.mirror_ != Voice::Mirror::Idle) backend_->halt(v.handle_);
        backend_->destroyVoice(v.handle_);
      }
      v.handle_ = 0;
      v.mirror_ = Voice::Mirror::Idle;
    };
    drop(s->main_);
    for (Voice& v : s->oneShots_) drop(v);
  }
}

void AudioSystem::setPaused(bool paused) {
  if (paused == paused_) return;
  // Voices keep their Playing state; mirror reads this flag and holds them, and animate stops
  // their clocks.
  paused_ = paused;
  for (std::size_t i = 0; i < tracked_.size(); ++i)
    if (AudioSource* s = tracked_[i].get(); s && s->tracked_) sync(*s);
}

void AudioSystem::setVolume(float volume) {
  volume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
  // Does not open a backend just to set a volume; backend() applies the value when it makes one.
  if (backend_) backend_->setListenerGain(volume_);
}

void AudioSystem::setGroupVolume(bool music, float volume) {
  // Group volume is part of each voice's gain, so every tracked source needs a sync, whereas
  // master volume is one value on the backend.
  float& group = music ? musicVolume_ : effectsVolume_;
  group = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
  for (std::size_t i = 0; i < tracked_.size(); ++i)
    if (AudioSource* s = tracked_[i].get(); s && s->tracked_) sync(*s);
}

// The list is in order of enabling, so the earliest listener still active wins.
const AudioListener* AudioSystem::activeListener() const {
  for (const auto& ref : listeners_)
    if (const AudioListener* l = ref.get(); l && l->isActiveAndEnabled()) return l;
  return nullptr;
}

VoiceParams AudioSystem::paramsFor(const AudioSource& source, const Voice& voice, bool loop) const {
  VoiceParams p;
  float volume = std::isnan(source.volume) ? 0.0f : std::clamp(source.volume, 0.0f, 1.0f);
  float scale = std::isnan(voice.volumeScale) ? 0.0f : std::max(0.0f, voice.volumeScale);
  // Volume 0.5, scale 2 and group 0.8 give 0.8. The scale has no upper limit, so a one-shot can
  // have a gain above 1.
  p.gain = source.mute ? 0.0f : volume * scale * groupVolume(source.music);
  p.pitch = source.effectivePitch();
  p.loop = loop;
  p.minDistance = source.minDistance;
  p.maxDistance = source.maxDistance;
  float blend = std::isnan(source.spatialBlend) ? 0.0f : std::clamp(source.spatialBlend, 0.0f, 1.0f);
  // A blend of 0 skips the search for a listener and leaves the position at its default.
  if (blend > 0) {
    Vec3 listenerPos(0, 0, 0);
    Quat listenerRot(1, 0, 0, 0);
    // A scene without a listener hears from its main camera rather than from the origin,
    // where every placed sound could be far away.
    const Transform* ears = nullptr;
    if (const AudioListener* l = activeListener()) {
      ears = l->transform();
    } else if (const Object* camera = Engine::get().findWithTag("MainCamera")) {
      ears = camera->transform();
    }
    // The offset is turned into the listener's own frame and scaled by the blend: a source 10
    // units away at blend 0.5 is placed 5 units away.
    if (ears) {
      listenerPos = ears->position();
      listenerRot = ears->rotation();
    }
    // Partly spatial sources sit proportionally closer to the listener's head.
    p.position = glm::inverse(listenerRot) * (source.transform()->position() - listenerPos) * blend;
  }
  return p;
}

// Compares the wanted state with the last one sent and issues only the calls that lead from one to
// the other, so it can run every frame.
void AudioSystem::mirror(Voice& v, const VoiceParams& params) {
  using M = Voice::Mirror;
  // Held covers three cases: the voice is paused, the listener is paused, or the pitch is 0.
  M desired = !v.active() ? M::Idle
              : (v.state_ == PlayState::Playing && !paused_ && params.pitch > 0) ? M::Running
                                                                                : M::Held;
  // Halting first puts the voice back to idle, so the Running case below takes its start branch
  // and uses the new clip and time.
  if (v.restart_) {
    if (v.mirror_ != M::Idle) {
      backend().halt(v.handle_);
      v.mirror_ = M::Idle;
    }
    v.restart_ = false;
  }
  switch (desired) {
    case M::Idle:
      if (v.mirror_ != M::Idle) {
        backend().halt(v.handle_);
        v.mirror_ = M::Idle;
      }
      break;
    case M::Running: {
      AudioBackend& b = backend();
      if (v.mirror_ == M::Idle) {
        // A handle of 0 means no backend voice; the sound is then unheard while its clock runs on.
        if (v.handle_ == 0) v.handle_ = b.createVoice();
        if (v.handle_ != 0) b.start(v.handle_, v.clip_, v.time_, params);
      } else {
        // Parameters go out on each pass, which is how a moving source or a changed volume reaches
        // a sound in progress.
        b.setParams(v.handle_, params);
        if (v.mirror_ == M::Held) b.resume(v.handle_);
      }
      v.mirror_ = M::Running;
      break;
    }
    case M::Held:
      // A voice never started stays idle and starts from its clock when it runs.
      if (v.mirror_ == M::Running) {
        backend().hold(v.handle_);
        v.mirror_ = M::Held;
      }
      break;
  }
}

void AudioSystem::releaseVoice(Voice& v) {
  // Tests the pointer instead of calling backend(), so that releasing a voice cannot open a
  // device.
  if (v.handle_ != 0 && backend_) {
    if (v.mirror_ != Voice::Mirror::Idle) backend_->halt(v.handle_);
    backend_->destroyVoice(v.handle_);
  }
  v.handle_ = 0;
  v.mirror_ = Voice::Mirror::Idle;
  v.restart_ = false;
}

void AudioSystem::track(AudioSource& source) {
  // The flag keeps a source from being listed twice, which would advance its clock twice per
  // frame.
  if (source.tracked_) return;
  source.tracked_ = true;
  tracked_.emplace_back(&source);
}

void AudioSystem::sync(AudioSource& source) {
  source.refreshClip();
  mirrorVoices(source);
}

void AudioSystem::mirrorVoices(AudioSource& source) {
  mirror(source.main_, paramsFor(source, source.main_, source.loop));
  // Handles are given back before the erase below, since a handle is known only through its voice.
  if (!source.main_.active()) releaseVoice(source.main_);
  for (Voice& v : source.oneShots_) {
    mirror(v, paramsFor(source, v, false));
    if (!v.active()) releaseVoice(v);
  }
  std::erase_if(source.oneShots_, [](const Voice& v) { return !v.active(); });
  if (source.anyActive()) track(source);
}

// The source stays in the tracked list; the next animate finds nothing active and takes it out.
void AudioSystem::release(AudioSource& source) {
  releaseVoice(source.main_);
  source.main_.stop();
  for (Voice& v : source.oneShots_) releaseVoice(v);
  source.oneShots_.clear();
}

std::size_t AudioSystem::trackedSources() const {
  // Filters by activity because a source stopped since the last animate is still listed.
  return static_cast<std::size_t>(std::count_if(tracked_.begin(), tracked_.end(), [](const Ref<AudioSource>& r) {
    return r && r->tracked_ && r->anyActive();
  }));
}

void AudioSystem::listenerEnabled(AudioListener& listener) {
  std::erase_if(listeners_, [](const Ref<AudioListener>& r) { return !r; });
  listeners_.emplace_back(&listener);
}

void AudioSystem::listenerDisabled(AudioListener& listener) {
  std::erase_if(listeners_, [&listener](const Ref<AudioListener>& r) { return !r || r.get() == &listener; });
}

void AudioSystem::beginFrame() {
  inFrame_ = true;
  // Cleared at the start of the frame and set by animate, so it tells whether the clocks have
  // already moved this frame.
  advanced_ = false;
}

void AudioSystem::animate(float) {
  advanced_ = true;
  // Sound runs in real time whatever the time scale.
  const double real = Time::unscaledDeltaTime();
  // An index stays usable if the list grows during the loop, which an iterator might not. Removal
  // waits until after the loop so that no entry is skipped.
  for (std::size_t i = 0; i < tracked_.size(); ++i) {
    AudioSource* s = tracked_[i].get();
    if (!s || !s->tracked_) continue;
    s->refreshClip();
    // While paused the clocks stand still, but the voices are still mirrored, so stops and clip
    // changes take effect.
    if (!paused_) {
      float pitch = s->effectivePitch();
      s->main_.advance(real, pitch, s->loop);
      for (Voice& v : s->oneShots_) v.advance(real, pitch, false);
    }
    // The clip was checked above and advancing changes no clip.
    mirrorVoices(*s);
    if (!s->anyActive()) {
      s->tracked_ = false;
      if (s->temporary_ && s->object()) engine().destroy(s->object());
    }
  }
  std::erase_if(tracked_, [](const Ref<AudioSource>& r) { return !r || !r->tracked_; });
}

void AudioSystem::sceneUnloading(Scene& scene) {
  for (auto& ref : tracked_)
    if (AudioSource* s = ref.get(); s && s->object() && s->object()->scene() == &scene) release(*s);
}

void AudioSystem::endFrame() {
  inFrame_ = false;
  if (backend_ && !backend_->poll()) {
    // The name is read before switchTo destroys the lost backend. Active sounds then continue
    // silently on their clocks.
    logWarning(std::string("audio: the ") + backend_->name() + " device was lost; sound runs silently");
    deviceUnavailable_ = true;
    switchTo(std::make_unique<NullBackend>());
    return;
  }
  if (!backend_) return;
  // A looping sound never ends by itself; if the device dropped it, start it again where
  // its clock is. (A one-shot that the device finished a little early stays finished.)
  for (std::size_t i = 0; i < tracked_.size(); ++i) {
    AudioSource* s = tracked_[i].get();
    if (!s || !s->tracked_) continue;
    Voice& v = s->main_;
    if (s->loop && v.mirror_ == Voice::Mirror::Running && v.handle_ != 0 && !backend_->sounding(v.handle_)) {
      // Makes the sync halt and start the voice again at its clock, on the same handle.
      v.restart_ = true;
      sync(*s);
    }
  }
}

// Forgets sources, listeners, volumes and clips, but keeps the backend, its choice and the mute
// switch.
void AudioSystem::reset() {
  for (auto& ref : tracked_)
    if (AudioSource* s = ref.get()) {
      release(*s);
      // Without this, track() would take the source for listed and refuse to add it again.
      s->tracked_ = false;
    }
  tracked_.clear();
  listeners_.clear();
  paused_ = false;
  volume_ = 1;
  musicVolume_ = effectsVolume_ = 1;
  if (backend_) backend_->setListenerGain(volume_);
  inFrame_ = false;
  advanced_ = false;
  resetClips();
}

// ---- switches -------------------------------------------------------------------------------

void setMuted(bool muted) { AudioSystem::get().setMuted(muted); }
bool muted() { return AudioSystem::get().muted(); }
void useNullBackend() { AudioSystem::get().useNullBackend(); }
void useDefaultBackend() { AudioSystem::get().useDefaultBackend(); }
void useBackend(std::unique_ptr<AudioBackend> backend) { AudioSystem::get().useBackend(std::move(backend)); }
std::string backendName() { return AudioSystem::get().backendName(); }

}  // namespace aero::audio
