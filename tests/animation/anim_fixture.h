#pragma once
// Animation tests: clips written in their scene-data form, a test component with colour,
// float and bool fields and a method that clip events call.

#include <string>
#include <vector>

#include "platform/animation/animation.h"
#include "platform/animation/animator.h"
#include "support/harness.h"

namespace aero::test {

class AnimTint : public Behaviour {
 public:
  Color color{0.2f, 0.5f, 0.7f, 1.0f};
  float level = 0;
  bool lit = false;
  int count = 0;
  std::vector<std::string> heard;
  void Ping(const std::string& what) { heard.push_back(what); }
};

// Records its object's x position as the frame's update and after-frame calls see it.
class AnimProbe : public Behaviour {
 public:
  std::vector<float> inUpdate, inLateUpdate;
  void update() override { inUpdate.push_back(transform()->localPosition().x); }
  void lateUpdate() override { inLateUpdate.push_back(transform()->localPosition().x); }
};

inline AnimationClipData clipFrom(const std::string& json) {
  return AnimationClipData::fromJson(Json::parse(json));
}

class AnimTest : public EngineTest {
 protected:
  // An Animation on `o` holding `clips`, not yet playing anything.
  Animation* animationOn(Object* o, std::vector<AnimationClipData> clips) {
    auto* a = o->addComponent<Animation>();
    a->clips = std::move(clips);
    return a;
  }
  static Vec3 rotated(const Object* o, const Vec3& v) { return o->transform()->localRotation() * v; }
};

}  // namespace aero::test
