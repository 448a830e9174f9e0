#pragma once
// Mission-script scenes on the real physics, one physics step per frame: trigger volumes
// carrying the component under test, kinematic visitors of a chosen tag moved in by their
// transforms, a stand-in aircraft controller that notes when the level completes, and the
// sound manager with a thunder clip, whose one-shots are counted as they start.

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/physics/physics.h"
#include "support/harness.h"

namespace aero::test {

// Takes HeliController's place: notes the game time of each CompleteLevel.
class CompleteProbe : public Behaviour {
 public:
  std::vector<double> completedAt;
  void CompleteLevel();
};

class MissionFixture : public EngineTest {
 protected:
  static constexpr double kFrame = 0.02;
  void SetUp() override;

  // Frames of kFrame; every thunder one-shot started in them is counted.
  void frames(int n);
  void seconds(double s) { frames(static_cast<int>(s / kFrame + 0.5)); }
  // Frames until `at` seconds of game time after `t0`.
  void until(double t0, double at);

  // A trigger box of 2 m at `pos` carrying a new T.
  template <class T>
  T* volume(const std::string& name = "Volume", const Vec3& pos = Vec3(0)) {
    return triggerBox(name, pos)->addComponent<T>();
  }
  Object* triggerBox(const std::string& name, const Vec3& pos);
  // A kinematic body with a small box collider tagged `tag`, 10 m before `at`.
  Object* visitor(const std::string& tag, const Vec3& at = Vec3(0), const std::string& name = "Visitor");
  // Moves `who` to `at` in 10 frames, stopping early in the first frame that `until` holds.
  void enter(Object* who, const Vec3& at = Vec3(0), const std::function<bool()>& until = {});
  // The stand-in controller, published as HeliController.instance.
  CompleteProbe* controller();
  // The sound manager with effects on and its thunder clip.
  void soundManager();
  // Thunder one-shots started so far.
  int thunders() const { return static_cast<int>(thunderShots_.size()); }

 private:
  std::set<std::pair<std::uint32_t, std::uint32_t>> thunderShots_;  // slot, generation
};

}  // namespace aero::test
