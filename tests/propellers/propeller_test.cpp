// The two propellers: a fixed turn per frame about their axis, stopped while "Failed" reads
// non-zero, and "Failed" cleared when their scene starts.

#include <glm/gtc/quaternion.hpp>

#include "platform/core/log.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/scene_manager.h"
#include "props/rotate_properller.h"
#include "props/rotate_propeller_new.h"
#include "support/harness.h"

namespace aero::test {
namespace {

// Each test puts a propeller on a hub, steps a known number of frames and asks turnedBy whether
// the hub stands at its starting rotation plus frames times speed. "Failed" lives in the global
// prefs that both propellers read, so one write stops the two together.
class Propellers : public EngineTest {
 protected:
  static constexpr double kDt = 0.02;
  Prefs& prefs() { return Prefs::global(); }

  // Degrees between two rotations.
  static float angleBetween(const Quat& a, const Quat& b) {
    // A quaternion and its negative are the same rotation, hence the abs. The min stops rounding
    // from passing 1, where acos gives NaN. A quarter turn has a dot of 0.707, whose acos of 45
    // degrees doubles to 90.
    float d = std::min(1.0f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))));
    return 2 * std::acos(d) * math::kRad2Deg;
  }
  // A propeller hub turned (0, 90, 0) so its own axes differ from the world's.
  Object* hub(const std::string& name = "Prop") {
    Object* o = make(name);
    o->transform()->setLocalRotation(start);
    return o;
  }
  const Quat start = math::euler(0, 90, 0);
  bool turnedBy(Object* o, const Vec3& euler) const {
    // The turn is multiplied on the right, so it is taken in the hub's own axes; on the left it
    // would be about the world's.
    return angleBetween(o->transform()->localRotation(), start * math::euler(euler)) < 1e-2f;
  }
};

// Six frames at 7 degrees make 42 at each frame time; a turn scaled by time would differ between
// the three.
TEST_F(Propellers, ZPropellerTurnsSpeedDegreesPerFrameWhateverTheFrameTime) {
  for (double dt : {0.005, 0.05, 0.3}) {
    SCOPED_TRACE(dt);
    eng().reset();
    Object* o = hub();
    o->addComponent<RotateProperller>()->speed = 7;
    step(6, dt);
    EXPECT_TRUE(turnedBy(o, {0, 0, 42}));
  }
}

TEST_F(Propellers, AxisPropellerTurnsAboutTheFirstFlaggedAxis) {
  struct Case {
    bool x, y, z;
    Vec3 turn;  // after 4 frames at 5 degrees
  };
  // One axis wins, x before y before z: x and z together give 4 x 5 = 20 degrees about x alone,
  // and no flag gives no turn.
  const Case cases[] = {
      {true, false, false, {20, 0, 0}}, {false, true, false, {0, 20, 0}},
      {false, false, true, {0, 0, 20}}, {true, false, true, {20, 0, 0}},
      {false, true, true, {0, 20, 0}},  {true, true, true, {20, 0, 0}},
      {false, false, false, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << c.y << c.z);
    eng().reset();
    Object* o = hub();
    auto* p = o->addComponent<Rotate_propeller_new>();
    p->speed_Rot = 5;
    p->x = c.x;
    p->y = c.y;
    p->z = c.z;
    step(4, kDt);
    EXPECT_TRUE(turnedBy(o, c.turn));
  }
}

// Both propellers stop on any non-zero "Failed" and go on where they were once it is 0.
TEST_F(Propellers, StopWhileFailedIsNonZero) {
  Object* a = hub("A");
  a->addComponent<RotateProperller>()->speed = 10;
  Object* b = hub("B");
  auto* pb = b->addComponent<Rotate_propeller_new>();
  pb->speed_Rot = 10;
  pb->y = true;
  // These frames must run before "Failed" is set, since a propeller clears it when it starts.
  step(3, kDt);
  ASSERT_TRUE(turnedBy(a, {0, 0, 30}));
  ASSERT_TRUE(turnedBy(b, {0, 30, 0}));
  // 2 and -1 show that the stop depends neither on the value 1 nor on the sign.
  for (int failed : {1, 2, -1}) {
    SCOPED_TRACE(failed);
    prefs().setInt("Failed", failed);
    step(5, kDt);
    EXPECT_TRUE(turnedBy(a, {0, 0, 30}));
    EXPECT_TRUE(turnedBy(b, {0, 30, 0}));
  }
  prefs().setInt("Failed", 0);
  step(2, kDt);
  // 30 + 2 x 10: the 15 stopped frames are not caught up.
  EXPECT_TRUE(turnedBy(a, {0, 0, 50}));
  EXPECT_TRUE(turnedBy(b, {0, 50, 0}));
}

TEST_F(Propellers, ClearFailedBeforeTheirFirstFrame) {
  // Each propeller runs alone, so neither can pass on the other's clearing.
  for (int which = 0; which < 2; ++which) {
    SCOPED_TRACE(which);
    eng().reset();
    prefs().setInt("Failed", 1);
    Object* o = hub();
    if (which == 0)
      o->addComponent<RotateProperller>()->speed = 3;
    else {
      auto* p = o->addComponent<Rotate_propeller_new>();
      p->speed_Rot = 3;
      p->z = true;
    }
    EXPECT_EQ(prefs().getInt("Failed"), 1);  // creation alone leaves it
    step(2, kDt);
    EXPECT_EQ(prefs().getInt("Failed"), 0);
    // Two turns of 3 degrees: the first frame already turns, so "Failed" was cleared before it.
    EXPECT_TRUE(turnedBy(o, {0, 0, 6}));
  }
}

// A crash stops the propeller; the next scene's propeller starts turning again.
TEST_F(Propellers, TurnAgainInTheNextScene) {
  // Both objects carry the same rotation as start, because turnedBy measures from there.
  const char* level = R"({"objects": [
    {"name": "Prop", "rotation": [0, 90, 0], "components": [
      {"class": "RotateProperller", "speed": 4}]},
    {"name": "Prop2", "rotation": [0, 90, 0], "components": [
      {"class": "Rotate_propeller_new", "speed_Rot": 4, "x": true}]}]})";
  useScenes({{"LevelA", level}, {"LevelB", level}});
  ASSERT_TRUE(scenes().loadNow("LevelA"));
  step(2, kDt);
  Object* prop = eng().find("Prop");
  ASSERT_TRUE(turnedBy(prop, {0, 0, 8}));
  prefs().setInt("Failed", 1);  // the crash
  step(10, kDt);
  EXPECT_TRUE(turnedBy(prop, {0, 0, 8}));
  EXPECT_TRUE(turnedBy(eng().find("Prop2"), {8, 0, 0}));

  // "Failed" is still 1 when this load begins. The objects are looked up again afterwards, and 3 x
  // 4 = 12 degrees counts from the new scene's own rotation.
  ASSERT_TRUE(scenes().loadNow("LevelB"));
  step(3, kDt);
  EXPECT_EQ(prefs().getInt("Failed"), 0);
  EXPECT_TRUE(turnedBy(eng().find("Prop"), {0, 0, 12}));
  EXPECT_TRUE(turnedBy(eng().find("Prop2"), {12, 0, 0}));
  EXPECT_TRUE(loggedErrors().empty());
}

}  // namespace
}  // namespace aero::test
