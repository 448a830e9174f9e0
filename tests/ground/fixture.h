#pragma once
// Ground-mode level scenes from scene data: a level manager wired to its panels, controls and
// level roots, a vehicle controller whose style the manager switches, and trigger volumes on
// the real physics that a tagged vehicle body glides through, one physics step per frame. The
// build list holds the menu scene at index 1 and the level scenes, so the managers' scene
// loads are carried out.

#include <string>

#include "platform/core/math.h"
#include "platform/physics/physics.h"
#include "platform/vehicle/vehicle.h"
#include "support/harness.h"

namespace aero::test {

class GroundTest : public EngineTest {
 public:
  static constexpr int kTowChainScene = 2;
  static constexpr int kStuntScene = 3;

  // The tow-chain ("TowChainParking") or stunt ("StuntParking") level scene, made active.
  static std::string levelScene(const std::string& manager);
  void loadTowChain() { loadScene(levelScene("TowChainParking"), "TowChainMode", kTowChainScene); }
  void loadStunt() { loadScene(levelScene("StuntParking"), "AirPlaneStuntMode", kStuntScene); }

 protected:
  static constexpr double kFrame = 0.02;  // one physics step per frame at time scale 1

  void SetUp() override;
  void frames(int n) { step(n, kFrame); }
  // Frames of kFrame until `s` seconds of real time have passed.
  void seconds(double s) { frames(static_cast<int>(s / kFrame + 0.5)); }

  // The object at a path from a root of the active scene, inactive ones included.
  Object* obj(const std::string& path) const;
  bool shown(const std::string& path) const;
  // The level roots "Levels/L1".."Levels/L15" now active, as "L3 L7" ("" for none).
  std::string activeLevels(const std::string& parent = "Levels") const;
  VehicleController* vehicle() const;

  // A trigger volume tagged `tag` standing at `pos`.
  Object* volume(const std::string& name, const std::string& tag, const Vec3& pos);
  // Moves `who` by its transform in equal steps to `to`, one step per frame.
  void glide(Object* who, const Vec3& to, int steps = 10);
};

}  // namespace aero::test
