#pragma once
// Course scenes on the real physics: one physics step per frame, a kinematic "Player"
// vehicle moved by its transform through trigger volumes, and the sound manager.

#include <string>
#include <vector>

#include "platform/physics/physics.h"
#include "support/harness.h"

namespace aero::test {

class CourseFixture : public EngineTest {
 protected:
  static constexpr double kFrame = 0.02;
  void SetUp() override;
  void frames(int n) { step(n, kFrame); }
  void seconds(double s) { frames(static_cast<int>(s / kFrame + 0.5)); }

  // A trigger volume of size 2 at `pos`.
  Object* gate(const std::string& name, const Vec3& pos, Object* parent = nullptr);
  // A kinematic body with a box collider; tagged "Player" unless told otherwise.
  Object* vehicle(const Vec3& pos, const std::string& tag = "Player",
                  const std::string& name = "Player");
  // Moves `who` in equal steps to `to`, one step per frame.
  void drive(Object* who, const Vec3& to, int steps);
  // The sound manager with effects on and the collect clip.
  void soundManager();
  int oneShots(const std::string& clip) const;
};

}  // namespace aero::test
