/*
 * Plays named clips on an object, one at a time. The public clips list can change at any moment,
 * so each clip's player sits in a parallel list, states_, which syncStates matches to it by name
 * before indexes are used. play starts a player, the animation service calls step for each frame
 * while the component is enabled, and animate advances the pose and then sends the events that
 * fired. AnimationState is a light handle that looks its clip up by name on every call.
 */
#include "platform/animation/animation.h"

#include <algorithm>
#include <set>

#include "platform/core/log.h"

namespace aero {

// ---- AnimationState ---------------------------------------------------------------------------

anim::ClipPlayer* AnimationState::player() const {
  // Resolved anew each time: the owner may be gone and the clip may have moved or been removed.
  // The pointer returned leads into states_, which a later sync can replace, so it must not be
  // kept.
  Animation* a = owner_.get();
  int i = a ? a->indexOf(name_) : -1;
  return i < 0 ? nullptr : &a->states_[i].player;
}

const AnimationClipData* AnimationState::clip() const {
  Animation* a = owner_.get();
  return a ? a->findClip(name_) : nullptr;
}

AnimationState::operator bool() const { return player() != nullptr; }

float AnimationState::speed() const {
  auto* p = player();
  return p ? p->speed : 0.0f;
}

void AnimationState::setSpeed(float speed) {
  if (auto* p = player()) p->speed = speed;
}

float AnimationState::time() const {
  auto* p = player();
  return p ? static_cast<float>(p->time) : 0.0f;
}

void AnimationState::setTime(float seconds) {
  if (auto* p = player()) p->time = seconds;
}

// Not limited to 0..1: a time of 3 s in a 2 s clip gives 1.5. A missing or zero-length clip gives
// 0 rather than a division by zero.
float AnimationState::normalizedTime() const {
  float l = length();
  return l > 0 ? time() / l : 0.0f;
}

// For a 2 s clip, 0.25 sets the time to 0.5 s.
void AnimationState::setNormalizedTime(float t) { setTime(t * length()); }

float AnimationState::length() const {
  auto* c = clip();
  return c ? c->length : 0.0f;
}

WrapMode AnimationState::wrap() const {
  auto* c = clip();
  return c ? c->wrap : WrapMode::Once;
}

bool AnimationState::isPlaying() const {
  auto* p = player();
  return p && p->playing;
}

// ---- Animation --------------------------------------------------------------------------------

void Animation::syncStates() const {
  // Compares names in order, so a mere reordering also rebuilds the list; with nothing changed
  // this costs only the comparison.
  bool same = states_.size() == clips.size();
  for (std::size_t i = 0; same && i < clips.size(); ++i) same = states_[i].name == clips[i].name;
  if (same) return;
  // Clips were added, removed or renamed: keep the speed, time and playing flag by name.
  std::vector<ClipState> next(clips.size());
  std::set<std::string> seen;
  for (std::size_t i = 0; i < clips.size(); ++i) {
    next[i].name = clips[i].name;
    if (!seen.insert(clips[i].name).second)
      logErrorOnce("Animation on " + object()->path() + ": two clips named \"" + clips[i].name +
                   "\"; the first one is used");
    for (auto& old : states_)
      if (old.name == clips[i].name) {
        next[i].player = old.player;
        next[i].player.unbind();
        // With two clips named "A" and an old "A" at 1.5 s, the first takes over the 1.5 s; the
        // second no longer finds the name and keeps a new player.
        old.name.clear();  // a duplicate name takes a fresh state
        break;
      }
  }
  states_ = std::move(next);
}

// Syncs first, so the index returned fits both clips and states_ until the clip list changes
// again. The first of two equal names wins.
int Animation::indexOf(const std::string& name) const {
  syncStates();
  for (std::size_t i = 0; i < clips.size(); ++i)
    if (clips[i].name == name) return static_cast<int>(i);
  return -1;
}

// Reads clips directly and needs no sync. The pointer is into that vector, so changing the list
// can leave it dangling.
const AnimationClipData* Animation::findClip(const std::string& name) const {
  for (const auto& c : clips)
    if (c.name == name) return &c;
  return nullptr;
}

// The explicitly set name comes first, even if no clip has it; play then logs the error. Otherwise
// it is the first clip's name, or empty without clips. The static string gives the returned
// reference something lasting to refer to.
const std::string& Animation::defaultClip() const {
  static const std::string none;
  if (!clip.empty()) return clip;
  return clips.empty() ? none : clips.front().name;
}

bool Animation::play(const std::string& name) {
  int i = indexOf(name);
  if (i < 0) {
    logErrorOnce("Animation on " + object()->path() + ": no clip named \"" + name + "\"");
    return false;
  }
  // Not an error: the game polls clips of panels that may still be hidden.
  if (!isActiveAndEnabled()) return false;
  // Stops the others but not the requested clip, which may be running already.
  for (std::size_t k = 0; k < states_.size(); ++k)
    if (static_cast<int>(k) != i && states_[k].player.playing) states_[k].player.stop();
  anim::ClipPlayer& p = states_[i].player;
  // A clip that is already playing goes on from where it is and the call still returns true, so
  // repeated calls do not restart it.
  if (!p.playing) p.start(clips[i]);
  return true;
}

bool Animation::play() {
  const std::string& name = defaultClip();
  if (name.empty()) {
    logErrorOnce("Animation on " + object()->path() + ": no clips to play");
    return false;
  }
  return play(name);
}

void Animation::stop() {
  syncStates();
  for (auto& s : states_) s.player.stop();
}

void Animation::stop(const std::string& name) {
  int i = indexOf(name);
  if (i < 0) {
    logErrorOnce("Animation on " + object()->path() + ": no clip named \"" + name + "\"");
    return;
  }
  states_[i].player.stop();
}

bool Animation::isPlaying() const {
  syncStates();
  for (const auto& s : states_)
    if (s.player.playing) return true;
  return false;
}

bool Animation::isPlaying(const std::string& name) const {
  int i = indexOf(name);
  return i >= 0 && states_[i].player.playing;
}

AnimationState Animation::state(const std::string& name) {
  // An unknown name gives an empty handle, whose getters return 0, false or Once and whose setters
  // do nothing.
  if (indexOf(name) < 0) {
    logErrorOnce("Animation on " + object()->path() + ": no clip named \"" + name + "\"");
    return {};
  }
  return AnimationState(this, name);
}

// Applies the clips that are playing to the object at once, without advancing their time.
void Animation::sample() {
  syncStates();
  for (std::size_t i = 0; i < states_.size(); ++i)
    if (states_[i].player.playing) states_[i].player.apply(clips[i], *object());
}

void Animation::onEnable() {
  anim::Service::get().add(*this, &Animation::step);
  // The name is tested first so that a component without clips stays quiet here instead of logging
  // an error through play().
  if (playAutomatically && !defaultClip().empty()) play(defaultClip());
}

void Animation::onDisable() {
  anim::Service::get().remove(*this);
  // Clears the playing flags as well, so a clip does not resume by itself on enabling; it needs
  // playAutomatically or a new play call.
  stop();
}

// A plain function the service can hold. The cast is right because onEnable registers it only
// together with an Animation.
void Animation::step(Behaviour& self, float dt) { static_cast<Animation&>(self).animate(dt); }

void Animation::animate(float dt) {
  // With nothing playing there is nothing to advance, whatever became of the clips: the next
  // call that reads the states brings them up to date.
  if (std::none_of(states_.begin(), states_.end(), [](const ClipState& s) { return s.player.playing; })) return;
  // Needed before the loop, which pairs states_[i] with clips[i]; after a change to the list, the
  // old order could advance a player with the wrong clip.
  syncStates();
  std::vector<anim::FiredEvent> fired;
  for (std::size_t i = 0; i < states_.size() && i < clips.size(); ++i) {
    if (!states_[i].player.playing) continue;
    states_[i].player.advance(clips[i], *object(), dt, fired);
  }
  if (fired.empty()) return;
  // Events after the pose, so a handler sees the clip's state at that time. The object may
  // have been deactivated by the pose; messages skip inactive objects.
  Ref<Object> self(object());
  // The object is looked up again for each event, because a handler may destroy it; the remaining
  // events are then dropped.
  for (const auto& e : fired)
    if (Object* o = self.get()) o->sendMessage(e.method, e.arg, true);
}

}  // namespace aero

using aero::Animation;

AERO_REGISTER(Animation, Behaviour) {
  c.field("clips", &Animation::clips);
  c.field("clip", &Animation::clip);
  c.field("playAutomatically", &Animation::playAutomatically);
  c.method("Play", &Animation::Play);
  c.method("Stop", &Animation::Stop);
}
