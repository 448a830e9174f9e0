// The world's life: fresh after a reset, rebuilt on a scene change.
#include "physics/fixture.h"

namespace aero::test {
namespace {

using World = PhysicsTest;

TEST_F(World, ResetLeavesNothingBehind) {
  staticBox("ground", Vec3(0), Vec3(20, 1, 20));
  Rigidbody* ball = sphereBody("ball", Vec3(0, 3, 0));
  ball->mass = 3;
  Physics::setGravity(Vec3(0, -1, 0));
  steps(30);
  eng().reset();
  RaycastHit hit;
  EXPECT_FALSE(Physics::raycast(Vec3(0, 5, 0), Vec3(0, -1, 0), 100, hit));
  EXPECT_EQ(Physics::gravity(), Vec3(0, -9.81f, 0));
  // A new ball falls through where the ground was, at full gravity.
  Rigidbody* next = sphereBody("next", Vec3(0, 3, 0));
  steps(25);
  EXPECT_NEAR(next->velocity().y, -9.81f * 0.5f, 1e-3);
  steps(25);
  EXPECT_LT(next->transform()->position().y, 0);
}

TEST_F(World, SceneChangeRebuildsTheWorldAndKeepsSurvivors) {
  BoxCollider* ground = staticBox("ground", Vec3(0), Vec3(20, 1, 20));
  eng().markSurvivesLoads(ground->object());
  ContactLog* groundLog = log(ground);
  Rigidbody* old = sphereBody("old", Vec3(0, 1, 0));
  steps(20);
  ASSERT_EQ(groundLog->count("collision-enter", "old"), 1);
  eng().switchScene(std::make_unique<Scene>("Next", 1));
  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast(Vec3(0, 5, 0), Vec3(0, -1, 0), 100, hit));
  EXPECT_EQ(hit.collider, ground);
  Rigidbody* fresh = sphereBody("fresh", Vec3(0, 3, 0));
  steps(100);
  EXPECT_NEAR(fresh->transform()->position().y, 1.0f, 0.02f);
  EXPECT_EQ(groundLog->count("collision-enter", "fresh"), 1);
  // The old ball's pair ended silently with it.
  EXPECT_EQ(groundLog->count("collision-exit", "old"), 0);
  (void)old;
}

TEST_F(World, BodiesFromSceneDataFieldsBehaveAsSet) {
  // Fields set after creation, as the scene loader does before the first step.
  Object* o = make("crate");
  auto* rb = o->addComponent<Rigidbody>();
  auto* box = o->addComponent<BoxCollider>();
  rb->mass = 4;
  rb->useGravity = false;
  rb->freezeRotationY = true;
  box->size = Vec3(2, 1, 1);
  box->center = Vec3(0, 3, 0);
  steps(1);
  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast(Vec3(0, 3, -5), Vec3(0, 0, 1), 100, hit));
  EXPECT_EQ(hit.rigidbody, rb);
  EXPECT_FALSE(Physics::raycast(Vec3(0, 0, -5), Vec3(0, 0, 1), 100, hit));
  rb->addForce(Vec3(4, 0, 0), ForceMode::Impulse);
  EXPECT_NEAR(rb->velocity().x, 1, 1e-5);
  rb->addTorque(Vec3(0, 5, 0), ForceMode::VelocityChange);
  EXPECT_FLOAT_EQ(rb->angularVelocity().y, 0);
}

}  // namespace
}  // namespace aero::test
