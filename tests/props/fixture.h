#pragma once
// Small prop scenes: objects turned away from the world axes (so own-axis turns show), read
// back as the turn they took since then; trigger volumes on the real physics with a visitor
// body of a chosen tag gliding through them, one physics step per frame.

#include <string>

#include "platform/core/math.h"
#include "platform/physics/physics.h"
#include "support/harness.h"

namespace aero::test {

class PropsTest : public EngineTest {
 protected:
  static constexpr double kFrame = 0.02;  // one physics step per frame
  void SetUp() override;

  void frames(int n) { step(n, kFrame); }
  // Frames of kFrame until `seconds` of real time have passed.
  void seconds(double s) { frames(static_cast<int>(s / kFrame + 0.5)); }

  // A root object turned by kStart.
  Object* turned(const std::string& name = "Prop");
  // Whether `o` now stands at kStart followed by the own-axis turns `euler` (degrees, applied
  // as one Euler turn, z then x then y).
  static bool turnedBy(const Object* o, const Vec3& euler);
  static bool turnedBy(const Object* o, const Quat& turn);
  static float degreesBetween(const Quat& a, const Quat& b);
  static inline const Vec3 kStart{20, 90, 0};

  // A trigger volume (a box of 2 m at the origin) carrying a new T.
  template <class T>
  T* volume(const std::string& name = "Volume") {
    return triggerBox(name)->addComponent<T>();
  }
  Object* triggerBox(const std::string& name);
  // A kinematic body with a box collider tagged `tag`, 10 m in front of the origin.
  Object* visitor(const std::string& tag, const std::string& name = "Visitor");
  // Moves `who` into the origin over 10 frames, then two frames more.
  void enter(Object* who);
};

}  // namespace aero::test
