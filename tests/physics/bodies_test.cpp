// Rigid bodies on the real Bullet world, stepped through the engine's frame loop.
#include <cmath>

#include "physics/fixture.h"

namespace aero::test {
namespace {

using Bodies = PhysicsTest;

TEST_F(Bodies, FallsUnderGravityAndRestsOnAStaticBox) {
  staticBox("ground", Vec3(0, 0, 0), Vec3(20, 1, 20));  // top at y = 0.5
  Rigidbody* rb = boxBody("crate", Vec3(0, 3, 0));
  steps(25);
  // Semi-implicit Euler from rest: drop = g dt^2 n (n + 1) / 2 after n steps.
  const float dt = 0.02f;
  // After 25 steps the drop is 9.81 * 0.0004 * 325 = 1.275 m, leaving the crate at about 1.725.
  // Its underside is then at 1.225, still clear of the ground, so this measures free fall alone.
  EXPECT_NEAR(rb->transform()->position().y, 3 - 9.81f * dt * dt * 25 * 26 / 2, 1e-3);
  // 25 steps of 0.02 s make 0.5 s of acceleration.
  EXPECT_NEAR(rb->velocity().y, -9.81f * 0.5f, 1e-3);
  steps(125);
  // The ground's top at 0.5 plus half the crate's height of 1. The tolerance allows for the small
  // gap or overlap of a resting contact.
  EXPECT_NEAR(rb->transform()->position().y, 1.0f, 0.02f);
  EXPECT_NEAR(rb->velocity().y, 0, 0.05f);
  EXPECT_NEAR(rb->transform()->position().x, 0, 1e-3);
}

TEST_F(Bodies, GravityCanBeSwitchedOffAndOnAtRunTime) {
  Rigidbody* rb = sphereBody("ball", Vec3(0, 10, 0));
  rb->setUseGravity(false);
  steps(20);
  EXPECT_FLOAT_EQ(rb->transform()->position().y, 10);
  rb->setUseGravity(true);
  steps(10);
  // Ten steps from rest fall 9.81 * 0.0004 * 55 = 0.216 m, twice the margin asked for.
  EXPECT_LT(rb->transform()->position().y, 10 - 0.1f);
  // Writing the field directly counts too.
  rb->useGravity = false;
  // Turning gravity off does not stop a fall: the ball would keep drifting at the roughly 2 m/s it
  // has gained.
  rb->setVelocity(Vec3(0));
  float y = rb->transform()->position().y;
  steps(10);
  EXPECT_FLOAT_EQ(rb->transform()->position().y, y);
}

struct ForceCase {
  const char* name;
  ForceMode mode;
  float expectedDeltaV;  // for mass 2 and (10, 0, 0) over one 0.02 s step
};

class ForceModes : public PhysicsTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModes, ChangeVelocityByTheExpectedAmount) {
  Rigidbody* rb = sphereBody("ball", Vec3(0));
  rb->useGravity = false;
  // A mass other than 1 separates the modes that divide by mass from those that ignore it.
  rb->mass = 2;
  rb->addForce(Vec3(10, 0, 0), GetParam().mode);
  steps(1);
  EXPECT_NEAR(rb->velocity().x, GetParam().expectedDeltaV, 1e-4);
  EXPECT_NEAR(rb->velocity().y, 0, 1e-6);
  // A force acts for one step only.
  steps(1);
  EXPECT_NEAR(rb->velocity().x, GetParam().expectedDeltaV, 1e-4);
}

// Force gives 10 / 2 * 0.02 = 0.1, Acceleration 10 * 0.02 = 0.2, Impulse 10 / 2 = 5 and
// VelocityChange the full 10. No two modes agree, so mixing them up cannot go unnoticed.
INSTANTIATE_TEST_SUITE_P(Modes, ForceModes,
                         ::testing::Values(ForceCase{"Force", ForceMode::Force, 0.1f},
                                           ForceCase{"Acceleration", ForceMode::Acceleration, 0.2f},
                                           ForceCase{"Impulse", ForceMode::Impulse, 5.0f},
                                           ForceCase{"VelocityChange", ForceMode::VelocityChange, 10.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Bodies, RelativeForceFollowsTheBodysAxes) {
  Rigidbody* rb = sphereBody("ball", Vec3(0));
  rb->useGravity = false;
  rb->transform()->setEulerAngles(Vec3(0, 90, 0));  // local forward is world +x
  rb->addRelativeForce(Vec3(0, 0, 3), ForceMode::VelocityChange);
  steps(1);
  // The local push (0, 0, 3) becomes (3, 0, 0) in the world. Had it been applied along world axes,
  // the 3 would show up in z instead.
  EXPECT_NEAR(rb->velocity().x, 3, 1e-4);
  EXPECT_NEAR(rb->velocity().z, 0, 1e-4);
}

TEST_F(Bodies, TorqueSpinsBySphereInertia) {
  // Solid sphere: I = 2/5 m r^2 = 0.1 for m = 1, r = 0.5.
  Rigidbody* rb = sphereBody("ball", Vec3(0));
  rb->useGravity = false;
  rb->addTorque(Vec3(0, 10, 0));
  steps(1);
  // Torque over inertia times the step: 10 / 0.1 * 0.02 = 2 rad/s.
  EXPECT_NEAR(rb->angularVelocity().y, 10 / 0.1f * 0.02f, 1e-3);
  rb->addTorque(Vec3(0, 0, 1), ForceMode::VelocityChange);
  steps(1);
  // VelocityChange skips the inertia, so 1 goes in and 1 rad/s comes out; dividing by 0.1 would
  // have given 10.
  EXPECT_NEAR(rb->angularVelocity().z, 1, 1e-3);
}

TEST_F(Bodies, OffCentreForceAddsSpin) {
  Rigidbody* rb = boxBody("crate", Vec3(0));
  rb->useGravity = false;
  rb->addForceAtPosition(Vec3(1, 0, 0), Vec3(0, 0.5f, 0), ForceMode::Impulse);
  // Read without a step in between: an impulse changes the velocity at once.
  EXPECT_NEAR(rb->velocity().x, 1, 1e-4);
  // r x F = (0, 0.5, 0) x (1, 0, 0) = (0, 0, -0.5).
  EXPECT_LT(rb->angularVelocity().z, -0.1f);
}

class Drag : public PhysicsTest, public ::testing::WithParamInterface<float> {};

// Each step divides the speed by 1 + drag * dt. After 50 steps from 10 m/s, drag 1 leaves 10 /
// 1.02^50 = 3.715 and drag 5 about 0.085. Multiplying by 1 - drag * dt instead would give 3.64 for
// drag 1, well outside the tolerance.
TEST_P(Drag, SlowsByOneOverOnePlusDragTimesStep) {
  Rigidbody* rb = sphereBody("ball", Vec3(0));
  rb->useGravity = false;
  rb->drag = GetParam();
  rb->setVelocity(Vec3(10, 0, 0));
  steps(50);
  EXPECT_NEAR(rb->velocity().x, 10 / std::pow(1 + GetParam() * 0.02f, 50.0f), 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Values, Drag, ::testing::Values(0.0f, 1.0f, 5.0f));

struct FreezeCase {
  const char* name;
  // Rigidbody constraint bits joined with |.
  int flags;
};

class Freezes : public PhysicsTest, public ::testing::WithParamInterface<FreezeCase> {};

// Pushes and spins the body on all axes at once, then checks each axis against the flags, so a
// freeze that holds too much fails just as one that holds too little.
TEST_P(Freezes, HoldTheirAxesAndLeaveTheOthersFree) {
  Rigidbody* rb = boxBody("crate", Vec3(1, 2, 3));
  rb->useGravity = false;
  // Set before the velocities and the impulse, so the freeze has to resist motion given to it
  // afterwards.
  rb->setConstraints(GetParam().flags);
  rb->setVelocity(Vec3(1, 1, 1));
  rb->setAngularVelocity(Vec3(0.5f, 0.5f, 0.5f));
  rb->addForce(Vec3(5, 5, 5), ForceMode::Impulse);
  Quat before = rb->transform()->rotation();
  steps(20);
  Vec3 p = rb->transform()->position();
  const Vec3 start(1, 2, 3);
  for (int axis = 0; axis < 3; ++axis) {
    // Shifting the X flag by 1 or 2 gives the Y or Z flag, which relies on the three being
    // neighbouring bits in that order.
    if (GetParam().flags & (Rigidbody::kFreezePositionX << axis))
      EXPECT_FLOAT_EQ(p[axis], start[axis]) << "axis " << axis;
    else
      EXPECT_GT(p[axis], start[axis] + 0.1f) << "axis " << axis;
  }
  // The angle of the rotation from the start to now. A free body spins at 0.5 rad/s about each
  // axis, about 0.87 in all, so 0.4 s turns it by roughly 0.35 rad.
  float turned = glm::angle(glm::inverse(before) * rb->transform()->rotation());
  // Compares with the whole mask, since a non-zero result alone would also accept a body frozen on
  // only part of it.
  if ((GetParam().flags & Rigidbody::kFreezeRotation) == Rigidbody::kFreezeRotation)
    EXPECT_NEAR(turned, 0, 1e-5);
  else
    EXPECT_GT(turned, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(
    Sets, Freezes,
    ::testing::Values(FreezeCase{"PositionX", Rigidbody::kFreezePositionX},
                      FreezeCase{"PositionYAndRotation", Rigidbody::kFreezePositionY | Rigidbody::kFreezeRotation},
                      FreezeCase{"PositionXZ", Rigidbody::kFreezePositionX | Rigidbody::kFreezePositionZ},
                      FreezeCase{"All", Rigidbody::kFreezeAll}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Bodies, FreezingEverythingStopsAFallAndClearingResumesIt) {
  Rigidbody* rb = sphereBody("ball", Vec3(0, 10, 0));
  steps(10);
  rb->freezeAll();
  float y = rb->transform()->position().y;
  steps(20);
  EXPECT_FLOAT_EQ(rb->transform()->position().y, y);
  // Freezing also removes the speed gathered in the fall, so clearing the constraints lets the
  // ball start again from rest.
  EXPECT_FLOAT_EQ(rb->velocity().y, 0);
  rb->clearConstraints();
  steps(10);
  EXPECT_LT(rb->transform()->position().y, y - 0.1f);
}

TEST_F(Bodies, KinematicBodiesIgnoreForcesAndGravity) {
  // The last argument makes the body kinematic.
  Rigidbody* rb = boxBody("lift", Vec3(0, 5, 0), Vec3(1), true);
  rb->addForce(Vec3(100, 0, 0), ForceMode::VelocityChange);
  steps(20);
  EXPECT_EQ(rb->transform()->position(), Vec3(0, 5, 0));
  // Turning kinematic off at run time hands the body to gravity.
  rb->setKinematic(false);
  steps(10);
  EXPECT_LT(rb->transform()->position().y, 5 - 0.1f);
  rb->setKinematic(true);
  float y = rb->transform()->position().y;
  steps(10);
  // The body was falling at about 2 m/s; becoming kinematic must stop it on the spot.
  EXPECT_FLOAT_EQ(rb->transform()->position().y, y);
}

TEST_F(Bodies, TransformWrittenByCodeMovesTheBodyBeforeTheNextStep) {
  Rigidbody* rb = sphereBody("ball", Vec3(0));
  rb->useGravity = false;
  rb->setVelocity(Vec3(0, 0, 1));
  // Moves the ball to z = 0.02 by simulation, so that the write below has something to overrule.
  steps(1);
  rb->transform()->setPosition(Vec3(5, 0, 0));
  steps(1);
  // Teleported, velocity kept.
  EXPECT_NEAR(rb->position().x, 5, 1e-5);
  // The write put z back to 0 and one step at 1 m/s added 0.02. A z of 0.04 would mean that the
  // simulated position had survived the write.
  EXPECT_NEAR(rb->position().z, 0.02f, 1e-4);
  EXPECT_NEAR(rb->velocity().z, 1, 1e-5);
  // Moving the parent moves a body on a child too.
  Object* parent = make("parent");
  Object* child = make("child", parent);
  auto* body = child->addComponent<Rigidbody>();
  body->useGravity = false;
  child->addComponent<BoxCollider>();
  steps(1);
  // Only the parent's transform is written; the child's body must follow because its world
  // position changed.
  parent->transform()->setPosition(Vec3(0, 0, 7));
  steps(1);
  EXPECT_NEAR(body->position().z, 7, 1e-5);
}

TEST_F(Bodies, KinematicMovePositionSweepsAndPushes) {
  Rigidbody* pusher = boxBody("pusher", Vec3(0, 0, 0), Vec3(1), true);
  Rigidbody* ball = sphereBody("ball", Vec3(2, 0, 0), 0.5f);
  ball->useGravity = false;
  for (int i = 1; i <= 40; ++i) {
    // Each target lies 0.05 m further on, and 0.05 / 0.02 gives the speed. The pusher's face meets
    // the ball once its centre reaches x = 1, halfway through the loop.
    pusher->movePosition(Vec3(0.05f * i, 0, 0));  // 2.5 m/s
    steps(1);
  }
  EXPECT_NEAR(pusher->transform()->position().x, 2.0f, 1e-5);
  EXPECT_NEAR(pusher->velocity().x, 2.5f, 1e-3);
  // The pusher's face ends at 2.5, so a ball of radius 0.5 in front of it has its centre near 3.
  // The bound of 2.9 leaves room for slight overlap.
  EXPECT_GT(ball->transform()->position().x, 2.9f);
  EXPECT_GT(ball->velocity().x, 1.0f);
}

TEST_F(Bodies, RestingBodiesFallAsleepAndWakeWhenPushed) {
  staticBox("ground", Vec3(0), Vec3(20, 1, 20));
  Rigidbody* rb = boxBody("crate", Vec3(0, 1.0f, 0));
  // Four seconds at rest, long enough for Bullet to put the body to sleep.
  steps(200);
  EXPECT_TRUE(rb->isSleeping());
  rb->addForce(Vec3(0, 5, 0), ForceMode::VelocityChange);
  // The push itself must wake the body, before any step has run.
  EXPECT_FALSE(rb->isSleeping());
  steps(5);
  EXPECT_GT(rb->transform()->position().y, 1.2f);
}

// What wakes a body Bullet has put to sleep, and the motion that proves it woke.
struct WakeCase {
  const char* name;
  // Plain function pointers, so the lambdas in the table cannot capture anything. That is why the
  // ball case reaches the engine through Engine::get().
  void (*wake)(Rigidbody&);
  bool (*moved)(const Vec3& before, const Vec3& after);
};

class SleepingBodies : public PhysicsTest, public ::testing::WithParamInterface<WakeCase> {};

TEST_P(SleepingBodies, WakeAndMove) {
  staticBox("ground", Vec3(0), Vec3(20, 1, 20));
  Rigidbody* rb = boxBody("crate", Vec3(0, 1.0f, 0));
  steps(200);
  // Without a sleeping body the case would prove nothing, so the test ends here.
  ASSERT_TRUE(rb->isSleeping());
  const Vec3 before = rb->transform()->position();
  GetParam().wake(*rb);
  steps(1);
  EXPECT_FALSE(rb->isSleeping());
  steps(15);
  EXPECT_TRUE(GetParam().moved(before, rb->transform()->position()))
      << "from " << before.x << ", " << before.y << " to " << rb->transform()->position().x << ", "
      << rb->transform()->position().y;
}

// Sixteen steps pass before `moved` is asked. The lifted crate falls about 0.53 m from 3 to 2.47,
// inside its bounds of 1.1 and 2.9: it has left the height it was given but not yet landed.
INSTANTIATE_TEST_SUITE_P(
    Bodies, SleepingBodies,
    ::testing::Values(
        // Lifted by code: it falls back from there.
        WakeCase{"TransformWritten",
                 [](Rigidbody& rb) { rb.transform()->setPosition(Vec3(0, 3, 0)); },
                 [](const Vec3&, const Vec3& after) { return after.y < 2.9f && after.y > 1.1f; }},
        WakeCase{"VelocityWritten", [](Rigidbody& rb) { rb.setVelocity(Vec3(3, 0, 0)); },
                 [](const Vec3& before, const Vec3& after) { return after.x > before.x + 0.2f; }},
        // A ball dropped on its edge knocks it sideways.
        WakeCase{"TouchedByAFallingBody",
                 [](Rigidbody&) {
                   Object* ball = Engine::get().createObject("ball");
                   // The ball's underside is at 1.55, just above the crate's top at 1.5. At 8 m/s
                   // it covers 0.16 m per step, so it strikes within the single step after which
                   // the crate must be awake. At x = 0.45 it hits close to the edge at 0.5.
                   ball->transform()->setPosition(Vec3(0.45f, 1.8f, 0));
                   ball->addComponent<Rigidbody>()->setVelocity(Vec3(0, -8, 0));
                   ball->addComponent<SphereCollider>()->radius = 0.25f;
                 },
                 [](const Vec3& before, const Vec3& after) { return glm::length(after - before) > 0.005f; }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Bodies, MovingTheColliderOffTheBodysOriginAndBackReshapesIt) {
  staticBox("ground", Vec3(0), Vec3(20, 1, 20));  // top at y = 0.5
  Rigidbody* rb = boxBody("crate", Vec3(0, 2, 0));
  auto* box = rb->object()->getComponent<BoxCollider>();
  steps(150);
  EXPECT_NEAR(rb->transform()->position().y, 1.0f, 0.02f);
  // The box now hangs half a metre above the origin: the origin sinks to the ground's top.
  box->center = Vec3(0, 0.5f, 0);
  steps(150);
  EXPECT_NEAR(rb->transform()->position().y, 0.5f, 0.02f);
  box->center = Vec3(0);
  // The crate has had time to fall asleep, so it is woken explicitly. With the box centred again,
  // its lower half is inside the ground and the solver has to push it up from 0.5 to 1.0.
  rb->wakeUp();
  steps(150);
  EXPECT_NEAR(rb->transform()->position().y, 1.0f, 0.02f);
}

TEST_F(Bodies, RemovingTheSupportWakesASleepingBody) {
  BoxCollider* ground = staticBox("ground", Vec3(0), Vec3(20, 1, 20));
  Rigidbody* rb = boxBody("crate", Vec3(0, 1.0f, 0));
  steps(200);
  ASSERT_TRUE(rb->isSleeping());
  // The crate is asleep and nothing touches it directly. If losing the ground did not wake it, it
  // would hang in the air at 1.0.
  ground->setEnabled(false);
  steps(25);
  // 25 steps of free fall cover about 1.28 m, from 1.0 to below zero.
  EXPECT_LT(rb->transform()->position().y, 0);
}

TEST_F(Bodies, DeactivatedBodyLeavesTheSimulationAndComesBack) {
  Rigidbody* rb = sphereBody("ball", Vec3(0, 10, 0));
  steps(5);
  rb->object()->setActive(false);
  float y = rb->transform()->position().y;
  steps(20);
  EXPECT_FLOAT_EQ(rb->transform()->position().y, y);
  // Reactivating must put the body back into the world, where gravity acts on it again.
  rb->object()->setActive(true);
  steps(5);
  EXPECT_LT(rb->transform()->position().y, y);
}

TEST_F(Bodies, AColliderAddedBeforeItsBodyJoinsTheBody) {
  staticBox("ground", Vec3(0), Vec3(20, 1, 20));
  Object* crate = make("crate");
  crate->transform()->setPosition(Vec3(0, 3, 0));
  crate->addComponent<BoxCollider>();
  steps(2);
  EXPECT_FLOAT_EQ(crate->transform()->position().y, 3);  // static so far
  // The collider already exists as a static one and has to be taken over by the new body; left
  // static, the crate would stay at 3.
  crate->addComponent<Rigidbody>();
  steps(150);
  EXPECT_NEAR(crate->transform()->position().y, 1.0f, 0.02f);
}

TEST_F(Bodies, SeveralChildCollidersMakeOneBody) {
  staticBox("ground", Vec3(0), Vec3(20, 1, 20));
  Object* bench = make("bench");
  bench->transform()->setPosition(Vec3(0, 3, 0));
  auto* rb = bench->addComponent<Rigidbody>();
  // The bench has no collider of its own, so its resting height and balance come from the two legs
  // alone.
  for (float x : {-1.5f, 1.5f}) {
    Object* leg = make("leg", bench);
    leg->transform()->setLocalPosition(Vec3(x, 0, 0));
    leg->addComponent<BoxCollider>();
  }
  steps(200);
  // Standing level on both legs: rest height and no tilt.
  EXPECT_NEAR(bench->transform()->position().y, 1.0f, 0.02f);
  EXPECT_NEAR(glm::angle(bench->transform()->rotation()), 0, 0.01f);
  // The legs moved with the body.
  EXPECT_NEAR(bench->child(0)->transform()->position().y, 1.0f, 0.02f);
  EXPECT_FALSE(rb->isKinematic);
}

TEST_F(Bodies, ObjectScaleAppliesToTheShape) {
  staticBox("ground", Vec3(0), Vec3(20, 1, 20));
  Object* parent = make("parent");
  // The scale is on the parent, so the collider must use the inherited scale and not just its own
  // object's.
  parent->transform()->setLocalScale(Vec3(2, 3, 2));
  Object* crate = make("crate", parent);
  crate->transform()->setPosition(Vec3(0, 5, 0));
  crate->addComponent<Rigidbody>();
  crate->addComponent<BoxCollider>();  // 1 x 1 x 1, scaled to 2 x 3 x 2
  steps(200);
  // Ground top plus half the scaled height of 3. An unscaled box would rest at 1.0.
  EXPECT_NEAR(crate->transform()->position().y, 0.5f + 1.5f, 0.02f);
}

// Colliders of one size may share what Bullet builds for them: resizing one, or destroying
// one, leaves the others as they were.
TEST_F(Bodies, CollidersOfOneSizeResizedOrDestroyedApartKeepTheirOwnSizes) {
  staticBox("ground", Vec3(0, -0.5f, 0), Vec3(40, 1, 40));
  staticBox("low", Vec3(-4, 0.5f, 0), Vec3(2, 1, 2));
  // The same size as the low block, so the two are candidates for sharing one shape.
  BoxCollider* high = staticBox("high", Vec3(4, 0.5f, 0), Vec3(2, 1, 2));
  steps(2);
  // Grows about its centre at 0.5, which raises the top from 1 to 2. If the low block grew along
  // with it, crate a would rest at 2.5 instead of 1.5.
  high->size = Vec3(2, 3, 2);
  Rigidbody* a = boxBody("a", Vec3(-4, 4, 0));
  Rigidbody* b = boxBody("b", Vec3(4, 5, 0));
  steps(150);
  EXPECT_NEAR(a->position().y, 1.5f, 0.02f);  // on the low block's top at 1
  EXPECT_NEAR(b->position().y, 2.5f, 0.02f);  // on the grown block's top at 2
  // The crates also have equal boxes. Crate a is then lifted and dropped again, to show that it
  // still collides at its full size after b is gone.
  eng().destroy(b->object());
  a->transform()->setPosition(Vec3(-4, 3, 0));
  steps(100);
  EXPECT_NEAR(a->position().y, 1.5f, 0.02f);
}

TEST_F(Bodies, DestroyingTheBodyLeavesItsCollidersStatic) {
  staticBox("ground", Vec3(0), Vec3(20, 1, 20));
  Rigidbody* crate = boxBody("crate", Vec3(0, 1, 0));
  steps(20);
  Object* crateObject = crate->object();
  // Destroys the Rigidbody component only; the object and its collider stay.
  eng().destroy(crate);
  // Lets the destruction take effect before the component is looked up.
  steps(1);
  ASSERT_EQ(crateObject->getComponent<Rigidbody>(), nullptr);
  // A ball dropped on the former body rests on it.
  Rigidbody* ball = sphereBody("ball", Vec3(0, 4, 0));
  steps(150);
  // The crate's top at 1.5 plus the ball's radius. Had the collider gone with the body, the ball
  // would lie on the ground at 1.0.
  EXPECT_NEAR(ball->transform()->position().y, 1.5f + 0.5f, 0.03f);
}

}  // namespace
}  // namespace aero::test
