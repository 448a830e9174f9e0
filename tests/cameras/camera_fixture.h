#pragma once
// Shared set-up for the camera tests: a "Player" moved by code, touches fed through Input, and
// a few angle helpers.

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "support/harness.h"

namespace aero::test {

class CameraTest : public EngineTest {
 protected:
  static constexpr double kDt = 0.02;

  Input& in() { return Input::get(); }

  Object* player(const Vec3& at, const std::string& name = "Aircraft") {
    Object* o = make(name);
    o->setTag("Player");
    o->transform()->setPosition(at);
    return o;
  }
  // Game seconds of frames of kDt (at time scale 1).
  void runFor(double seconds) { step(static_cast<int>(seconds / kDt + 0.5), kDt); }

  // A drag of finger 0 over three frames: down, moved, released.
  void swipe(Vec2 from, Vec2 to, int finger = 0) {
    in().fingerDown(finger, from);
    step(1, kDt);
    in().fingerMove(finger, to);
    step(1, kDt);
    in().fingerUp(finger);
    step(1, kDt);
  }

  // Degrees between the view direction of `t` and the direction from it to `point`.
  static float aimError(const Transform& t, const Vec3& point) {
    Vec3 want = glm::normalize(point - t.position());
    float c = glm::clamp(glm::dot(glm::normalize(t.forward()), want), -1.0f, 1.0f);
    return std::acos(c) * math::kRad2Deg;
  }
  // Degrees between two rotations.
  static float angleBetween(const Quat& a, const Quat& b) {
    float d = std::min(1.0f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))));
    return 2 * std::acos(d) * math::kRad2Deg;
  }
};

}  // namespace aero::test
