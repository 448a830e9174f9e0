/*
 * Gives an object one main sound and overlapping one-shots, and forwards the listener's global
 * switches. A command first changes the source's own voices and then passes the source to
 * AudioSystem::sync, which makes the backend follow. Starting a sound creates the audio system if
 * need be, while pausing, stopping, seeking and teardown reach it only if it is alive, so they
 * also work during exit. The registrations at the end expose the fields and playback commands by
 * name.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace aero {

using audio::AudioSystem;
using audio::PlayState;

namespace {
// Makes the voice a co-owner of the samples, so they outlive a reset of the clip store during
// playback.
std::shared_ptr<const AudioClip> shared(AudioClip* clip) {
  return clip ? std::shared_ptr<const AudioClip>(clip->shared_from_this()) : nullptr;
}
}  // namespace

// One-shots are left alone, since their clips do not come from the field. Stopping also rewinds,
// so a new clip does not inherit the old one's position.
void AudioSource::refreshClip() {
  if (main_.active() && main_.clip().get() != clip.get()) main_.stop();
}

bool AudioSource::anyActive() const {
  return main_.active() || std::any_of(oneShots_.begin(), oneShots_.end(),
                                       [](const audio::Voice& v) { return v.active(); });
}

// NaN needs its own test because every comparison in clamp is false for it and it would pass
// through. It becomes 0, which holds the sound.
float AudioSource::effectivePitch() const { return std::isnan(pitch) ? 0.0f : std::clamp(pitch, 0.0f, 3.0f); }

void AudioSource::play() {
  // As in the engines the game was made for, a disabled or hidden source stays silent.
  if (!isActiveAndEnabled()) return;
  AudioSystem& sys = AudioSystem::get();
  // Must come before the state test below; otherwise a voice paused on a previous clip would
  // resume that clip.
  refreshClip();
  auto c = shared(clip.get());
  if (!c) return;
  if (main_.state() == PlayState::Paused) {
    main_.unPause();
  } else {
    // A stopped voice starts at its stored time, so setTime(3) followed by play() begins 3 seconds
    // in, while a playing voice goes back to 0.
    main_.play(c, main_.state() == PlayState::Playing ? 0.0 : main_.time(), sys.clocksPending());
  }
  sys.sync(*this);
}

void AudioSource::pause() {
  main_.pause();
  for (auto& v : oneShots_) v.pause();
  if (auto* sys = AudioSystem::ifAlive()) sys->sync(*this);
}

void AudioSource::unPause() {
  main_.unPause();
  for (auto& v : oneShots_) v.unPause();
  if (auto* sys = AudioSystem::ifAlive()) sys->sync(*this);
}

void AudioSource::stop() {
  main_.stop();
  for (auto& v : oneShots_) v.stop();
  // The sync also frees the backend voices and removes the stopped one-shots from the list.
  if (auto* sys = AudioSystem::ifAlive()) sys->sync(*this);
}

bool AudioSource::isPlaying() const {
  // A main voice still on a replaced clip does not count, even before the next sync has stopped
  // it.
  if (main_.state() == PlayState::Playing && main_.clip().get() == clip.get()) return true;
  return std::any_of(oneShots_.begin(), oneShots_.end(),
                     [](const audio::Voice& v) { return v.state() == PlayState::Playing; });
}

void AudioSource::playOneShot(AudioClip* oneShot, float volumeScale) {
  if (!isActiveAndEnabled()) return;
  if (!oneShot) {
    logWarning("AudioSource on " + object()->path() + ": playOneShot without a clip");
    return;
  }
  AudioSystem& sys = AudioSystem::get();
  audio::Voice v;
  // Set before the sync below, which computes the gain from it.
  v.volumeScale = volumeScale;
  v.play(shared(oneShot), 0.0, sys.clocksPending());
  oneShots_.push_back(std::move(v));
  sys.sync(*this);
}

float AudioSource::time() const { return static_cast<float>(main_.time()); }

void AudioSource::setTime(float seconds) {
  main_.seek(seconds);
  if (auto* sys = AudioSystem::ifAlive()) sys->sync(*this);
}

void AudioSource::playClipAtPoint(AudioClip* oneShot, const Vec3& position, float volume) {
  if (!oneShot) {
    logWarning("AudioSource.playClipAtPoint without a clip");
    return;
  }
  Object* o = engine().createObject("One shot audio");
  // Placed before the sound starts, because the sync inside playOneShot already works out the
  // position heard.
  o->transform()->setPosition(position);
  auto* s = o->addComponent<AudioSource>();
  // Tells AudioSystem::animate to destroy the whole object once no voice is active.
  s->temporary_ = true;
  // Keeps a later enable from playing the named clip a second time as the main voice.
  s->playOnAwake = false;
  s->spatialBlend = 1;
  s->volume = volume;
  s->clip.name = oneShot->name();
  s->playOneShot(oneShot, 1.0f);
  // Nothing to hear (the object was born inactive, say): do not leave it behind.
  if (!s->anyActive()) engine().destroy(o);
}

void AudioSource::onEnable() {
  if (playOnAwake && clip) play();
}

void AudioSource::onDisable() { stop(); }

// The destructor releases again, which does nothing after this: handles are already 0 and the
// one-shots gone. It covers a source whose onDestroy never ran.
void AudioSource::onDestroy() {
  if (auto* sys = AudioSystem::ifAlive()) sys->release(*this);
}

AudioSource::~AudioSource() {
  if (auto* sys = AudioSystem::ifAlive()) sys->release(*this);
}

// ---- AudioListener ------------------------------------------------------------------------

void AudioListener::setPause(bool paused) { AudioSystem::get().setPaused(paused); }
bool AudioListener::paused() { return AudioSystem::get().paused(); }
void AudioListener::setVolume(float volume) { AudioSystem::get().setVolume(volume); }
float AudioListener::volume() { return AudioSystem::get().volume(); }

void AudioListener::onEnable() { AudioSystem::get().listenerEnabled(*this); }
void AudioListener::onDisable() {
  if (auto* sys = AudioSystem::ifAlive()) sys->listenerDisabled(*this);
}

AERO_REGISTER(AudioSource, Behaviour) {
  // The strings are the names scene data uses, so renaming one breaks existing data even if the
  // member keeps its name.
  c.field("clip", &AudioSource::clip)
      .field("volume", &AudioSource::volume)
      .field("pitch", &AudioSource::pitch)
      .field("loop", &AudioSource::loop)
      .field("mute", &AudioSource::mute)
      .field("playOnAwake", &AudioSource::playOnAwake)
      .field("spatialBlend", &AudioSource::spatialBlend)
      .field("minDistance", &AudioSource::minDistance)
      .field("maxDistance", &AudioSource::maxDistance)
      .field("music", &AudioSource::music);
  c.method("play", &AudioSource::play)
      .method("pause", &AudioSource::pause)
      .method("unPause", &AudioSource::unPause)
      .method("stop", &AudioSource::stop);
}

AERO_REGISTER(AudioListener, Behaviour) {}

}  // namespace aero
