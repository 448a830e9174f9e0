// Guidance arrows: parts lit in turn, a sliding arrow, a blinking pair, trigger arrows, the
// direction pointer and the rotating checkpoint.
#include "checkpoints/fixture.h"
#include "missions/animate_arrow.h"
#include "missions/arrow_moving.h"
#include "missions/arrow_triggers.h"
#include "missions/arrowmovement.h"
#include "missions/indictor_dir.h"
#include "missions/rotate_checkpoint.h"
#include "platform/render/mesh_renderer.h"

namespace aero::test {
namespace {

using Arrows = CourseFixture;

// 40 frames a second: 0.025 s per frame rounds up in single precision, so a 0.2 s wait takes
// exactly 8 frames and the lit arrow's steps do not drift.
constexpr double kTick = 0.025;

TEST_F(Arrows, PartsLightInTurnAndGoDarkEveryCycle) {
  Object* arrow = make("Arrow");
  arrow->setActive(false);
  auto* lit = arrow->addComponent<ArrowMoving>();
  std::vector<Object*> parts;  // in lighting order
  for (auto field : {&ArrowMoving::arowlayer2, &ArrowMoving::arowlayer3, &ArrowMoving::arrowfill1,
                     &ArrowMoving::arrowfill2, &ArrowMoving::arrowfill3}) {
    Object* p = make("Part", arrow);
    p->setActive(false);
    lit->*field = p;
    parts.push_back(p);
  }
  auto litCount = [&] {
    int n = 0;
    for (Object* p : parts) n += p->activeSelf();
    return n;
  };
  arrow->setActive(true);
  // Over two cycles, sampled halfway between the steps (0.3, 0.5, ... 2.5 s): one more part
  // lit every 0.2 s, all dark from 1.2 s.
  std::vector<int> seen;
  std::vector<bool> firstTwo;
  for (int frame = 1; frame <= 100; ++frame) {
    step(1, kTick);
    if (frame >= 12 && frame % 8 == 4) seen.push_back(litCount());
    if (frame == 12) firstTwo = {parts[0]->activeSelf(), parts[1]->activeSelf()};
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 5, 0, 1, 2, 3, 4, 5, 0}));
  EXPECT_EQ(firstTwo, (std::vector<bool>{true, false}));  // arowlayer2 lights first
}

TEST_F(Arrows, FirstPartLightsFirstAndDisablingStopsTheCycle) {
  Object* arrow = make("Arrow");
  auto* lit = arrow->addComponent<ArrowMoving>();
  Object* first = make("Layer2", arrow);
  Object* last = make("Fill3", arrow);
  first->setActive(false);
  last->setActive(false);
  lit->arowlayer2 = first;
  lit->arrowfill3 = last;
  lit->arowlayer3 = make("Layer3", arrow);
  lit->arrowfill1 = make("Fill1", arrow);
  lit->arrowfill2 = make("Fill2", arrow);
  step(6, kTick);  // 0.15 s
  EXPECT_FALSE(first->activeSelf());
  step(4, kTick);  // 0.25 s
  EXPECT_TRUE(first->activeSelf());
  EXPECT_FALSE(last->activeSelf());
  step(34, kTick);  // 1.1 s
  EXPECT_TRUE(last->activeSelf());
  lit->setEnabled(false);
  seconds(2);
  EXPECT_TRUE(first->activeSelf());  // left as it was
  EXPECT_TRUE(last->activeSelf());
  // Enabled again, a new cycle from the start.
  lit->setEnabled(true);
  step(10, kTick);
  EXPECT_TRUE(last->activeSelf());
  step(42, kTick);  // 1.3 s after enabling: dark
  EXPECT_FALSE(first->activeSelf());
  EXPECT_FALSE(last->activeSelf());
}

TEST_F(Arrows, SlidingArrowWaitsThenSlidesToTheEndAndRestsOnePastTheStart) {
  Object* start = make("Start");
  start->transform()->setPosition(Vec3(2, 0, 0));
  Object* end = make("End");
  end->transform()->setPosition(Vec3(6, 0, 0));
  auto* slide = make("Slide")->addComponent<Arrowmovement>();
  slide->trnsfrm = start->transform();
  slide->trnsfrmend = end->transform();
  Object* still = make("Still");
  Object* moving = make("Moving");
  still->transform()->setPosition(Vec3(-5, 0, 0));
  moving->transform()->setPosition(Vec3(-5, 0, 0));
  slide->Arrows = {still, moving};

  // Both moved to the start at once, then nothing moves for 2.5 s.
  int frame = 0;
  while (!slide->check && frame < 200) {
    frames(1);
    ++frame;
    ASSERT_EQ(moving->transform()->position(), Vec3(2, 0, 0)) << "frame " << frame;
  }
  EXPECT_EQ(still->transform()->position(), Vec3(2, 0, 0));
  EXPECT_NEAR(frame * kFrame, 2.52, 0.03);  // scheduled 2.5 s after the first frame
  std::vector<float> xs;
  for (int i = 0; i < 7; ++i) {
    frames(1);
    xs.push_back(moving->transform()->position().x);
  }
  // One unit a frame to the end point, then back to the start and one unit on, where it rests.
  EXPECT_EQ(xs, (std::vector<float>{3, 4, 5, 6, 3, 3, 3}));
  EXPECT_FALSE(slide->check);
  EXPECT_EQ(still->transform()->position(), Vec3(2, 0, 0));
}

TEST_F(Arrows, BlinkingPairSwapsEverySevenTenths) {
  Object* o = make("Pair");
  auto* blink = o->addComponent<animateArrow>();
  blink->Arrow1 = make("A1")->addComponent<MeshRenderer>();
  blink->Arrow2 = make("A2")->addComponent<MeshRenderer>();
  std::vector<std::string> states;
  std::vector<int> at;
  for (int frame = 1; frame <= 110; ++frame) {
    frames(1);
    std::string now = std::string(blink->Arrow1->enabled() ? "1" : "-") +
                      (blink->Arrow2->enabled() ? "2" : "-");
    if (states.empty() || states.back() != now) {
      states.push_back(now);
      at.push_back(frame);
    }
  }
  // Both shown until the first call 0.7 s after the first frame, then in turn every 0.7 s.
  ASSERT_EQ(states, (std::vector<std::string>{"12", "-2", "1-", "-2"}));
  EXPECT_NEAR(at[1], 36, 1);
  EXPECT_NEAR(at[2] - at[1], 35, 1);
  EXPECT_NEAR(at[3] - at[2], 35, 1);
}

TEST_F(Arrows, TriggerArrowsShowAndHideOnThePlayer) {
  auto* line = gate("Line", Vec3(0, 0, 10))->addComponent<ArrowLine1>();
  line->Arrow1 = make("Left");
  line->Arrow2 = make("Right");
  line->Arrow1->setActive(false);
  line->Arrow2->setActive(false);
  auto* hide = gate("Hide", Vec3(0, 0, 20))->addComponent<ArrowTrigger>();
  hide->ArrowOf = make("Old");

  Object* gull = vehicle(Vec3(0, 0, 0), "segull", "Gull");
  drive(gull, Vec3(0, 0, 25), 25);
  EXPECT_FALSE(line->Arrow1->activeSelf());
  EXPECT_TRUE(hide->ArrowOf->activeSelf());

  Object* player = vehicle(Vec3(0, 0, 0));
  drive(player, Vec3(0, 0, 12), 12);
  EXPECT_TRUE(line->Arrow1->activeSelf());
  EXPECT_TRUE(line->Arrow2->activeSelf());
  EXPECT_TRUE(hide->ArrowOf->activeSelf());
  drive(player, Vec3(0, 0, 25), 13);
  EXPECT_FALSE(hide->ArrowOf->activeSelf());
}

TEST_F(Arrows, PointerTurnsByTheAngleBetweenPlayerAndTargetLessNinety) {
  struct Case {
    Vec3 player;
    float targetYaw;  // the target's forward: (0, 0, 1) turned about y
    float z;          // the pointer's z angle, read back in [0, 360)
  };
  const Case cases[] = {
      {{1, 0, 0}, 0, 0},      // 90 degrees
      {{0, 0, 5}, 0, 270},    // 0 degrees: -90
      {{0, 0, -5}, 0, 90},    // 180 degrees
      {{1, 0, 1}, 0, 315},    // 45 degrees: -45
      {{1, 0, 0}, 90, 270},   // target facing +x: 0 degrees
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.z);
    eng().reset();
    Object* player = make("Player");
    player->transform()->setPosition(c.player);
    Object* target = make("Target");
    target->transform()->setEulerAngles(Vec3(0, c.targetYaw, 0));
    auto* pointer = make("Pointer")->addComponent<indictorDir>();
    pointer->player_obj = player;
    pointer->targets = {target->transform()};
    frames(1);
    const Vec3 e = pointer->transform()->eulerAngles();
    EXPECT_NEAR(math::deltaAngle(e.z, c.z), 0, 1e-2);
    EXPECT_NEAR(math::deltaAngle(e.x, 0), 0, 1e-3);
    EXPECT_NEAR(math::deltaAngle(e.y, 0), 0, 1e-3);
  }
}

TEST_F(Arrows, PointerFollowsTheLastTarget) {
  Object* player = make("Player");
  player->transform()->setPosition(Vec3(1, 0, 0));
  Object* facingZ = make("FacingZ");
  Object* facingX = make("FacingX");
  facingX->transform()->setEulerAngles(Vec3(0, 90, 0));
  auto* pointer = make("Pointer")->addComponent<indictorDir>();
  pointer->player_obj = player;
  pointer->targets = {facingX->transform(), facingZ->transform()};
  frames(1);
  EXPECT_NEAR(math::deltaAngle(pointer->transform()->eulerAngles().z, 0), 0, 1e-2);
  // The pointer follows the player as it moves.
  player->transform()->setPosition(Vec3(0, 0, 3));
  frames(1);
  EXPECT_NEAR(math::deltaAngle(pointer->transform()->eulerAngles().z, 270), 0, 1e-2);
}

TEST_F(Arrows, RotatingCheckpointTurnsPerFrameAboutOneAxis) {
  struct Case {
    bool x, y, z;
    Vec3 expect;  // Euler angles after 10 frames at 2 degrees
  };
  const Case cases[] = {
      {true, true, true, {20, 0, 0}},
      {false, true, true, {0, 20, 0}},
      {false, false, true, {0, 0, 20}},
      {false, false, false, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expect.x + c.expect.y * 10 + c.expect.z * 100);
    eng().reset();
    auto* spin = make("Ring")->addComponent<RotateCheckpoint>();
    spin->rotateX = c.x;
    spin->rotateY = c.y;
    spin->rotateZ = c.z;
    // Per frame, not per second: frame times make no difference.
    step(5, 0.01);
    step(5, 0.2);
    const Vec3 e = spin->transform()->localEulerAngles();
    EXPECT_NEAR(math::deltaAngle(e.x, c.expect.x), 0, 1e-3);
    EXPECT_NEAR(math::deltaAngle(e.y, c.expect.y), 0, 1e-3);
    EXPECT_NEAR(math::deltaAngle(e.z, c.expect.z), 0, 1e-3);
  }
}

}  // namespace
}  // namespace aero::test
