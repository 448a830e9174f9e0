#pragma once
// `Animation`: named clips played on the object it sits on (and its descendants), one at a
// time. Scene data: "clips" (clip data, see clip.h), "clip" (the default clip's name; empty:
// the first), "playAutomatically" (play the default clip each time the component is enabled).
//
// Playback: clips advance in phase 8 of the frame by frame time x the clip's speed, so a time
// scale of 0 freezes them; each frame the pose at the new time is applied. A once clip stops
// at its end (at its start when playing backwards) after applying the pose there; its time
// then reads 0. Loop and ping-pong clips play until stopped, their time counting on past the
// length; clamp-forever clips hold their last pose and stay playing. Stopping rewinds the
// clip's time but leaves the pose as it was. Disabling the component or deactivating its
// object stops every clip. Each clip keeps its own speed across plays.

#include <string>
#include <vector>

#include "platform/animation/clip.h"
#include "platform/animation/player.h"
#include "platform/core/object.h"

namespace aero {

class Animation;

// A handle on one clip of an Animation, for its speed and time. An empty handle (unknown clip,
// or its Animation destroyed) reads zeros and ignores writes.
class AnimationState {
 public:
  AnimationState() = default;
  AnimationState(Animation* owner, std::string name) : owner_(owner), name_(std::move(name)) {}

  explicit operator bool() const;
  const std::string& name() const { return name_; }
  float speed() const;
  void setSpeed(float speed);
  // Seconds from the clip's start.
  float time() const;
  void setTime(float seconds);
  // time / length.
  float normalizedTime() const;
  void setNormalizedTime(float t);
  float length() const;  // seconds
  WrapMode wrap() const;
  bool isPlaying() const;

 private:
  anim::ClipPlayer* player() const;
  const AnimationClipData* clip() const;
  Ref<Animation> owner_;
  std::string name_;
};

class Animation : public Behaviour {
 public:
  std::vector<AnimationClipData> clips;
  std::string clip;  // default clip; empty: the first of `clips`
  bool playAutomatically = true;

  // Stops every other clip and plays `name`: from its start, or from its end when its speed is
  // negative and its time is 0; a clip already playing goes on without rewinding. An unknown
  // name is a logged error and changes nothing; so does, without the error, playing while the
  // component is disabled or its object inactive. True when the clip plays.
  bool play(const std::string& name);
  bool play();  // the default clip
  void stop();
  void stop(const std::string& name);
  bool isPlaying() const;
  bool isPlaying(const std::string& name) const;
  // The handle of clip `name`; an unknown name is a logged error and gives an empty handle.
  AnimationState state(const std::string& name);
  const AnimationClipData* findClip(const std::string& name) const;
  // Applies the pose of every playing clip at its current time, without advancing.
  void sample();

  // The same for bindings and named messages ("Play" with the clip's name, "Stop").
  void Play(const std::string& name) { play(name); }
  void Stop() { stop(); }

  void onEnable() override;
  void onDisable() override;

 private:
  friend class AnimationState;
  struct ClipState {
    std::string name;
    anim::ClipPlayer player;
  };
  // Keeps one state per clip, by name, as `clips` changes.
  void syncStates() const;
  // The state and clip data of `name`, or -1.
  int indexOf(const std::string& name) const;
  const std::string& defaultClip() const;
  void animate(float dt);
  static void step(Behaviour& self, float dt);

  mutable std::vector<ClipState> states_;  // parallel to `clips`
};

}  // namespace aero
