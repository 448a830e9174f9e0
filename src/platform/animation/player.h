#pragma once
// Internal to the animation module: playback of one clip on one animated object, and the
// service that advances every playing clip in phase 8 of the frame.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/animation/clip.h"
#include "platform/core/engine.h"

namespace aero::anim {

struct FiredEvent {
  std::string method;
  Value arg;
};

// The clip-local time in [0, length] that `time` (seconds, unwrapped) samples under the wrap.
double localTime(const AnimationClipData& clip, double time);

class ClipPlayer {
 public:
  double time = 0;  // seconds; keeps counting past the length for loop and ping-pong
  float speed = 1;  // negative plays backwards
  bool playing = false;

  // From the current time; a backwards start from time 0 starts at the end instead.
  void start(const AnimationClipData& clip);
  // Stops and rewinds; the pose stays as last applied.
  void stop();
  // Advances by dt x speed, ends a once clip at its end (or start when reversed) after
  // applying it there, collects the events passed, then applies the pose to `root`.
  void advance(const AnimationClipData& clip, Object& root, float dt, std::vector<FiredEvent>& fired);
  // Applies the pose at the current time without advancing.
  void apply(const AnimationClipData& clip, Object& root);
  // Forget resolved targets (the clip data changed).
  void unbind();

 private:
  struct Target {
    std::string path;
    Ref<Object> object;
    // The Euler angles last written and the transform version right after: while nothing else
    // wrote the transform they are reused, since reading angles back from the rotation folds
    // them (x past 90 comes back as 180 - x with y and z turned half round).
    Vec3 euler{0};
    std::uint64_t eulerVersion = 0;
    // This sample's channels, written once per transform.
    Vec3 position{0}, angles{0}, scale{0};
    int positionMask = 0, anglesMask = 0, scaleMask = 0;
    int active = -1;  // -1: not driven
  };
  struct BoundCurve {
    int target = -1;
    std::string property;
    Ref<Component> component;
    const FieldInfo* field = nullptr;
  };

  void ensureBound(const AnimationClipData& clip);
  void applyAt(const AnimationClipData& clip, Object& root, float local);
  Component* componentFor(BoundCurve& b, const AnimationCurve& curve, Object& o,
                          const AnimationClipData& clip);
  void collectEvents(const AnimationClipData& clip, double from, double to,
                     std::vector<FiredEvent>& fired) const;

  const AnimationClipData* boundClip_ = nullptr;
  std::vector<Target> targets_;
  std::vector<BoundCurve> curves_;
  bool fresh_ = false;  // no advance since start: events at the start time fire too
};

// Advances every registered animated behaviour in phase 8, in the order they were enabled.
class Service : public EngineService {
 public:
  using StepFn = void (*)(Behaviour&, float);
  static Service& get();
  // Joins the frame loop; the first animated behaviour to play does it, or a caller that
  // wants it there before the first frame.
  void join();
  void add(Behaviour& who, StepFn step);
  void remove(const Behaviour& who);

  void animate(float dt) override;
  void reset() override {
    entries_.clear();
    walk_.clear();
  }

 private:
  struct Entry {
    Ref<Behaviour> who;
    StepFn step;
  };
  std::vector<Entry> entries_;
  std::vector<Entry> walk_;  // animate()'s copy of entries_
};

}  // namespace aero::anim
