// The clear-path test: the first thing straight below the player's vehicle, within the length
// that the layer mask's integer value gives, decides the lights by its object's name alone.
#include <optional>
#include <string>

#include "platform/device/device.h"
#include "puzzle/puzzle_fixture.h"
#include "puzzle/raycast_checker.h"

namespace aero::test {
namespace {

class ClearPath : public PuzzleTest {
 protected:
  void SetUp() override {
    PuzzleTest::SetUp();
    player = vehicle("Player", Vec2(0, 0));
    checker = player->addComponent<RaycastChecker>();
    checker->Playerlayer = 256;  // a mask of layer 8
    for (auto [ref, name] : {std::pair{&checker->Headlights, "Headlights"},
                             std::pair{&checker->Arrows, "Arrows"},
                             std::pair{&checker->FinishShine, "FinishShine"}}) {
      Object* o = make(name, player);
      o->setActive(false);
      *ref = o;
    }
  }
  bool lit() const {
    const bool h = checker->Headlights->activeSelf();
    EXPECT_EQ(checker->Arrows->activeSelf(), h);
    EXPECT_EQ(checker->FinishShine->activeSelf(), h);
    return h;
  }
  std::optional<std::string> lastLog() const {
    const auto& lines = device::logLines();
    if (lines.empty()) return std::nullopt;
    return lines.back();
  }

  Object* player = nullptr;
  RaycastChecker* checker = nullptr;
};

struct LaneCase {
  const char* name;
  // Below the player, nearest first: object name, tag, layer, distance below the vehicle's centre.
  struct Thing {
    const char* name;
    const char* tag;
    int layer;
    float below;
  };
  std::vector<Thing> lane;
  bool clear;
  const char* logged;  // the name in the last log line
};

class Lane : public ClearPath, public ::testing::WithParamInterface<LaneCase> {};

TEST_P(Lane, TheFirstHitDecidesByName) {
  for (const auto& t : GetParam().lane) {
    BoxCollider2D* c = area(t.name, Vec2(0, -t.below), Vec2(2, 1));
    c->object()->setTag(t.tag);
    c->object()->setLayer(t.layer);
  }
  frames();
  EXPECT_EQ(lit(), GetParam().clear);
  EXPECT_EQ(checker->isFinish, GetParam().clear);
  EXPECT_EQ(lastLog(), std::string("Target name: ") + GetParam().logged);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Lane,
    ::testing::Values(
        LaneCase{"ExitBelow", {{"Finish", "Untagged", 0, 5}}, true, "Finish"},
        LaneCase{"VehicleInTheLaneHidesTheExit", {{"Truck", "Untagged", 0, 3}, {"Finish", "Untagged", 0, 6}}, false, "Truck"},
        LaneCase{"TaggedFinishButNamedOtherwise", {{"Exit", "Finish", 0, 5}}, false, "Exit"},
        LaneCase{"NameMatchesExactlyOnly", {{"Finish ", "Finish", 0, 5}}, false, "Finish "},
        // The mask does not filter: the exit on layer 8 or on layer 0 is found the same way...
        LaneCase{"ExitOnTheMasksLayer", {{"Finish", "Untagged", 8, 5}}, true, "Finish"},
        // ...and only the ignore-ray-cast layer is passed through.
        LaneCase{"IgnoreRaycastLayerIsSkipped", {{"Hint", "Untagged", 2, 3}, {"Finish", "Untagged", 0, 6}}, true, "Finish"},
        // A mask of layer 8 gives a ray 256 long.
        LaneCase{"FarExitWithinTheMasksLength", {{"Finish", "Untagged", 0, 250}}, true, "Finish"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ClearPath, NoHitChangesNothing) {
  // Lit from an earlier test of this level.
  checker->isFinish = true;
  for (auto* ref : {&checker->Headlights, &checker->Arrows, &checker->FinishShine}) (*ref)->setActive(true);
  area("Finish", Vec2(0, -300), Vec2(2, 1));  // beyond the ray's 256
  area("Side", Vec2(3, -5), Vec2(1, 1));      // beside the lane
  frames(3);
  EXPECT_TRUE(lit());
  EXPECT_TRUE(checker->isFinish);
  EXPECT_FALSE(lastLog());
}

TEST_F(ClearPath, TheRayLengthIsTheMasksIntegerValue) {
  area("Finish", Vec2(0, -6), Vec2(2, 1));  // its top face 5.5 below
  checker->Playerlayer = 4;                 // layer 2's mask: a ray of 4
  frames();
  EXPECT_FALSE(checker->isFinish);
  checker->Playerlayer = 8;
  frames();
  EXPECT_TRUE(checker->isFinish);
}

TEST_F(ClearPath, AVehicleDraggedIntoTheLaneClosesThePathAgain) {
  area("Finish", Vec2(0, -8), Vec2(2, 1));
  Object* truck = vehicle("Truck", Vec2(4, -4), Vec2(2, 1));
  frames();
  ASSERT_TRUE(checker->isFinish);
  ASSERT_TRUE(lit());

  press(Vec2(4, -4));
  slideTo(Vec2(0, -4));
  frames(2);
  EXPECT_FALSE(checker->isFinish);
  EXPECT_FALSE(lit());
  release();

  press(at(truck));
  slideTo(Vec2(4, -4));
  frames(2);
  EXPECT_TRUE(checker->isFinish);
  EXPECT_TRUE(lit());
}

TEST_F(ClearPath, ItTestsInThePhysicsStepOnly) {
  area("Finish", Vec2(0, -5), Vec2(2, 1));
  step(1, 0.01);  // a frame too short for a physics step
  EXPECT_FALSE(checker->isFinish);
  step(1, 0.01);
  EXPECT_TRUE(checker->isFinish);
}

}  // namespace
}  // namespace aero::test
