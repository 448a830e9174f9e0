// The movement rules a sliding puzzle rests on: a dragged dynamic body is stopped by resting
// kinematic and static bodies without pushing them, frozen axes hold under a diagonal drag,
// and switching between kinematic and dynamic leaves a body where it is.
#include <cmath>

#include "physics2d/fixture2d.h"

namespace aero::test {
namespace {

using Drag = Physics2DTest;

enum class Blocker { Kinematic, StaticCollider, StaticBody, Dynamic };

struct BlockCase {
  const char* name;
  Blocker blocker;
  Vec2 blockerSize;
  int frames;         // the finger's travel from x 0 to x 6
  bool blockerMoves;  // only a dynamic blocker may be pushed
};

class DragIntoBlocker : public Physics2DTest, public ::testing::WithParamInterface<BlockCase> {};

TEST_P(DragIntoBlocker, StopsAtTheBlockerOrPushesOnlyADynamicOne) {
  const BlockCase& c = GetParam();
  Rigidbody2D* car = box("car", Vec2(0, 0));
  Component* blocker = nullptr;
  switch (c.blocker) {
    case Blocker::Kinematic: blocker = box("blocker", Vec2(3, 0), c.blockerSize, BodyType2D::Kinematic); break;
    case Blocker::StaticCollider: blocker = staticBox("blocker", Vec2(3, 0), c.blockerSize); break;
    case Blocker::StaticBody: blocker = box("blocker", Vec2(3, 0), c.blockerSize, BodyType2D::Static); break;
    case Blocker::Dynamic: blocker = box("blocker", Vec2(3, 0), c.blockerSize); break;
  }
  steps(2);
  drag(car, Vec2(0, 0), Vec2(6, 0), c.frames);

  Vec2 b = pos(blocker);
  if (c.blockerMoves) {
    EXPECT_GT(b.x, 3.5f) << "a dynamic body in the way is pushed";
    EXPECT_GT(pos(car).x, 2.5f);
    return;
  }
  // Stopped at the near face, within Box2D's contact skin, and never through it.
  float face = 3 - c.blockerSize.x / 2 - 0.5f;
  EXPECT_LE(pos(car).x, face + 1e-3f);
  EXPECT_GT(pos(car).x, face - 0.03f);
  EXPECT_NEAR(pos(car).y, 0, 1e-3);
  EXPECT_EQ(b, Vec2(3, 0)) << "the blocker is not pushed";
  EXPECT_NEAR(blocker->transform()->eulerAngles().z, 0, 1e-4);
  if (auto* rb = blocker->getComponent<Rigidbody2D>()) {
    EXPECT_EQ(rb->velocity(), Vec2(0));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Blockers, DragIntoBlocker,
    ::testing::Values(
        BlockCase{"Kinematic", Blocker::Kinematic, Vec2(1, 1), 60, false},
        BlockCase{"StaticCollider", Blocker::StaticCollider, Vec2(1, 1), 60, false},
        BlockCase{"StaticBodyType", Blocker::StaticBody, Vec2(1, 1), 60, false},
        // The finger jumps past a thin wall in one frame: the body may not tunnel through.
        BlockCase{"KinematicThinWallFingerJumps", Blocker::Kinematic, Vec2(0.1f, 2), 1, false},
        BlockCase{"StaticThinWallFingerJumps", Blocker::StaticCollider, Vec2(0.1f, 2), 1, false},
        BlockCase{"DynamicIsPushed", Blocker::Dynamic, Vec2(1, 1), 60, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Drag, FollowsTheFingerWithTheGrabOffsetAndStopsWhenItStops) {
  Rigidbody2D* car = box("car", Vec2(1, 1));
  // Grabbed 0.3 right of and 0.2 above its centre.
  drag(car, Vec2(1.3f, 1.2f), Vec2(4.3f, -0.8f), 30, 5, Vec2(0.3f, 0.2f));
  EXPECT_NEAR(pos(car).x, 4, 1e-4);
  EXPECT_NEAR(pos(car).y, -1, 1e-4);
  // The move's velocity lasts one step: nothing carries the body on.
  EXPECT_EQ(car->velocity(), Vec2(0));
  steps(20);
  EXPECT_NEAR(pos(car).x, 4, 1e-4);
  EXPECT_NEAR(pos(car).y, -1, 1e-4);
}

TEST_F(Drag, MovePositionReachesItsTargetInOneStep) {
  Rigidbody2D* car = box("car", Vec2(0, 0));
  steps(1);
  car->movePosition(Vec2(0.5f, -0.25f));
  EXPECT_EQ(pos(car), Vec2(0)) << "nothing moves before the step";
  steps(1);
  EXPECT_NEAR(pos(car).x, 0.5f, 1e-5);
  EXPECT_NEAR(pos(car).y, -0.25f, 1e-5);
  EXPECT_EQ(car->velocity(), Vec2(0));
}

TEST_F(Drag, KinematicBodyMovedThereSweepsAndPushesADynamicOne) {
  Rigidbody2D* pusher = box("pusher", Vec2(0, 0), Vec2(1, 1), BodyType2D::Kinematic);
  Rigidbody2D* crate = box("crate", Vec2(2, 0));
  for (int i = 1; i <= 50; ++i) {
    pusher->movePosition(Vec2(0.06f * static_cast<float>(i), 0));
    steps(1);
  }
  EXPECT_NEAR(pos(pusher).x, 3, 1e-5) << "a kinematic body reaches every target exactly";
  EXPECT_GT(pos(crate).x, 3.9f) << "and pushes what is in the way";
}

struct FreezeCase {
  const char* name;
  bool freezeX, freezeY;
  Vec2 finger;    // dragged diagonally from the origin to here
  Vec2 expected;  // where the body ends
};

class FrozenAxes : public Physics2DTest, public ::testing::WithParamInterface<FreezeCase> {};

TEST_P(FrozenAxes, SlideOnlyAlongTheFreeAxis) {
  const FreezeCase& c = GetParam();
  Rigidbody2D* car = box("car", Vec2(0, 0), Vec2(1, 2));
  car->freezePositionX = c.freezeX;
  car->freezePositionY = c.freezeY;
  drag(car, Vec2(0, 0), c.finger, 40);
  EXPECT_NEAR(pos(car).x, c.expected.x, 1e-4);
  EXPECT_NEAR(pos(car).y, c.expected.y, 1e-4);
  // A frozen axis holds exactly.
  if (c.freezeX) {
    EXPECT_EQ(pos(car).x, 0.0f);
    EXPECT_EQ(car->velocity().x, 0.0f);
  }
  if (c.freezeY) {
    EXPECT_EQ(pos(car).y, 0.0f);
    EXPECT_EQ(car->velocity().y, 0.0f);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Axes, FrozenAxes,
    ::testing::Values(FreezeCase{"Free", false, false, Vec2(3, 4), Vec2(3, 4)},
                      FreezeCase{"FrozenX", true, false, Vec2(3, 4), Vec2(0, 4)},
                      FreezeCase{"FrozenY", false, true, Vec2(3, 4), Vec2(3, 0)},
                      FreezeCase{"FrozenYBackwards", false, true, Vec2(-2, -5), Vec2(-2, 0)},
                      FreezeCase{"FrozenBoth", true, true, Vec2(3, 4), Vec2(0, 0)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Drag, FrozenAxisHoldsAgainstAnOffCentreBlocker) {
  // A body sliding along x hits a kinematic one that overlaps only its upper part: the contact
  // pushes up-left, but y is frozen and rotation too.
  Rigidbody2D* car = box("car", Vec2(0, 0));
  car->freezePositionY = true;
  car->freezeRotation = true;
  Rigidbody2D* blocker = box("blocker", Vec2(2, 0.8f), Vec2(1, 1), BodyType2D::Kinematic);
  drag(car, Vec2(0, 0), Vec2(4, 3), 40);
  EXPECT_EQ(pos(car).y, 0.0f);
  EXPECT_LE(pos(car).x, 1.0f + 1e-3f);  // at the blocker's left face, x 1.5
  EXPECT_GT(pos(car).x, 0.97f);
  EXPECT_NEAR(car->transform()->eulerAngles().z, 0, 1e-4);
  EXPECT_EQ(pos(blocker), Vec2(2, 0.8f));
}

TEST_F(Drag, FrozenAxisHoldsExactlyUnderALoadAlongIt) {
  // A heavy body lands on one frozen in y: the joint alone would give a little.
  Rigidbody2D* car = box("car", Vec2(0, 0), Vec2(2, 1));
  car->freezePositionY = true;
  car->freezeRotation = true;
  Rigidbody2D* load = box("load", Vec2(0, 1.5f), Vec2(1, 1), BodyType2D::Dynamic, 1);
  load->setMass(50);
  for (int i = 0; i < 100; ++i) {
    steps(1);
    ASSERT_EQ(pos(car).y, 0.0f) << "step " << i;
  }
  EXPECT_NEAR(pos(load).y, 1.0f, 0.03f) << "resting on the car in the end";
}

TEST_F(Drag, BecomingKinematicStopsTheBody) {
  Rigidbody2D* car = box("car", Vec2(0, 0));
  car->setVelocity(Vec2(3, 1));
  car->setAngularVelocity(45);
  steps(5);
  car->setKinematic(true);
  EXPECT_EQ(car->velocity(), Vec2(0));
  EXPECT_EQ(car->angularVelocity(), 0.0f);
  Vec2 at = pos(car);
  steps(20);
  EXPECT_EQ(pos(car), at);
}

TEST_F(Drag, FrozenBodyTeleportedByCodeFreezesAtItsNewPlace) {
  Rigidbody2D* car = box("car", Vec2(0, 0));
  car->freezePositionY = true;
  steps(2);
  car->transform()->setPosition(Vec3(1, 5, 0));
  drag(car, Vec2(1, 5), Vec2(3, 8), 20);
  EXPECT_NEAR(pos(car).x, 3, 1e-4);
  EXPECT_EQ(pos(car).y, 5.0f);
}

enum class Switch { Setter, BodyTypeSetter, FieldWrite };

struct SwitchCase {
  const char* name;
  Switch how;
  bool neighbour;  // a kinematic body close by (not touching)
  bool frozen;     // x frozen, as a lane-bound vehicle
};

class KinematicDynamicSwitch : public Physics2DTest,
                               public ::testing::WithParamInterface<SwitchCase> {
 protected:
  void set(Rigidbody2D* rb, bool kinematic) {
    switch (GetParam().how) {
      case Switch::Setter: rb->setKinematic(kinematic); break;
      case Switch::BodyTypeSetter:
        rb->setBodyType(kinematic ? BodyType2D::Kinematic : BodyType2D::Dynamic);
        break;
      case Switch::FieldWrite:
        rb->bodyType = kinematic ? BodyType2D::Kinematic : BodyType2D::Dynamic;
        break;
    }
  }
};

TEST_P(KinematicDynamicSwitch, KeepsThePositionAndRotation) {
  Rigidbody2D* car = box("car", Vec2(1, 2), Vec2(1, 2), BodyType2D::Kinematic);
  car->transform()->setEulerAngles(Vec3(0, 0, 30));
  car->freezePositionX = GetParam().frozen;
  if (GetParam().neighbour) box("other", Vec2(2.6f, 2), Vec2(1, 2), BodyType2D::Kinematic);
  const Vec3 where = car->transform()->position();
  const Quat turn = car->transform()->rotation();
  auto expectInPlace = [&](const char* when) {
    EXPECT_EQ(car->transform()->position(), where) << when;
    EXPECT_EQ(car->transform()->rotation(), turn) << when;
    EXPECT_EQ(car->velocity(), Vec2(0)) << when;
  };
  step(5, kFrame);
  expectInPlace("kinematic at rest");
  for (int round = 0; round < 3; ++round) {
    set(car, false);
    EXPECT_FALSE(car->isKinematic());
    step(12, kFrame);
    expectInPlace("dynamic");
    set(car, true);
    EXPECT_TRUE(car->isKinematic());
    step(12, kFrame);
    expectInPlace("kinematic again");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Ways, KinematicDynamicSwitch,
    ::testing::Values(SwitchCase{"Setter", Switch::Setter, false, false},
                      SwitchCase{"BodyTypeSetter", Switch::BodyTypeSetter, false, false},
                      SwitchCase{"FieldWrite", Switch::FieldWrite, false, false},
                      SwitchCase{"BesideAKinematicBody", Switch::Setter, true, false},
                      SwitchCase{"FrozenAxis", Switch::Setter, false, true},
                      SwitchCase{"FieldWriteFrozenBeside", Switch::FieldWrite, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Drag, GrabDragReleaseLeavesTheBodyWhereTheDragEnded) {
  // The whole gesture: kinematic at rest, dynamic while held, kinematic again on release.
  Rigidbody2D* car = box("car", Vec2(0, 0), Vec2(1, 2), BodyType2D::Kinematic);
  car->freezePositionX = true;
  Rigidbody2D* other = box("other", Vec2(0, 4), Vec2(1, 2), BodyType2D::Kinematic);
  step(3, kFrame);
  car->setKinematic(false);
  drag(car, Vec2(0, 0), Vec2(0, 5), 30);  // blocked by `other` at y ~ 2
  car->setKinematic(true);
  Vec2 released = pos(car);
  EXPECT_GT(released.y, 1.95f);
  EXPECT_LE(released.y, 2.0f + 1e-3f);
  step(30, kFrame);
  EXPECT_EQ(pos(car), released);
  EXPECT_EQ(pos(other), Vec2(0, 4));
  // A kinematic body is not moved by a dynamic body hitting it either.
  Rigidbody2D* ball = circle("ball", Vec2(0, -3), 0.4f);
  ball->setVelocity(Vec2(0, 20));
  step(30, kFrame);
  EXPECT_EQ(pos(car), released);
  EXPECT_LT(pos(ball).y, released.y - 1.0f);
}

}  // namespace
}  // namespace aero::test
