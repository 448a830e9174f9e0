// Bodies at rest: what the world leaves alone while nothing moves must still come out as if
// every step had looked again (stays with the same data, ends when a side goes, poses written
// by code while asleep or out of the world).
#include "physics/fixture.h"

namespace aero::test {
namespace {

class Resting : public PhysicsTest {
 protected:
  // A box settled on the ground, and one settled on it; both asleep.
  void stack() {
    ground = staticBox("ground", Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
    lower = boxBody("lower", Vec3(0, 0.5f, 0));
    upper = boxBody("upper", Vec3(0, 1.5f, 0));
    steps(200);
    ASSERT_TRUE(lower->isSleeping());
    ASSERT_TRUE(upper->isSleeping());
  }
  BoxCollider* ground = nullptr;
  Rigidbody* lower = nullptr;
  Rigidbody* upper = nullptr;
};

TEST_F(Resting, SleepingPairsKeepTheirStaysAndTheirData) {
  stack();
  // Listeners added once all is asleep hear every pair each step, as when it was first read.
  ContactLog* lowerLog = log(lower);
  ContactLog* groundLog = log(ground);
  steps(1);
  ASSERT_EQ(lowerLog->count("collision-stay", "ground"), 1);
  ASSERT_EQ(lowerLog->count("collision-stay", "upper"), 1);
  ASSERT_EQ(groundLog->count("collision-stay", "lower"), 1);
  const std::vector<ContactEvent> first = lowerLog->events;
  steps(20);
  EXPECT_EQ(lowerLog->count("collision-stay", "ground"), 21);
  EXPECT_EQ(lowerLog->count("collision-stay", "upper"), 21);
  EXPECT_EQ(groundLog->count("collision-stay", "lower"), 21);
  EXPECT_EQ(lowerLog->count("collision-exit"), 0);
  // The last step's stays, in the same order with the same data as the first's.
  ASSERT_EQ(lowerLog->events.size(), 21 * first.size());
  for (std::size_t i = 0; i < first.size(); ++i) {
    const ContactEvent& last = lowerLog->events[lowerLog->events.size() - first.size() + i];
    EXPECT_EQ(last.other, first[i].other);
    EXPECT_EQ(last.collision.point, first[i].collision.point);
    EXPECT_EQ(last.collision.normal, first[i].collision.normal);
    EXPECT_EQ(last.collision.relativeVelocity, first[i].collision.relativeVelocity);
  }
  EXPECT_TRUE(lower->isSleeping());
}

TEST_F(Resting, ASleepingPairEndsWhenASideGoes) {
  stack();
  ContactLog* upperLog = log(upper);
  steps(2);
  ASSERT_EQ(upperLog->phases("collision"), "stay");
  // The lower box's collider is switched off: the pair with it ends at the next step.
  lower->object()->getComponent<BoxCollider>()->setEnabled(false);
  steps(1);
  EXPECT_EQ(upperLog->count("collision-exit", "lower"), 1);
  steps(5);
  EXPECT_EQ(upperLog->count("collision-exit", "lower"), 1);
  EXPECT_EQ(upperLog->events.back().what, "collision-exit");
  // Destroyed, the ground's pair with the lower box ends silently and nothing breaks.
  ContactLog* lowerLog = log(lower);
  eng().destroy(ground->object());
  steps(5);
  EXPECT_EQ(lowerLog->count("collision-stay", "ground"), 0);
  EXPECT_TRUE(loggedErrors().empty());
}

TEST_F(Resting, ASleepingBodyMovedByCodeWakesAndFallsFromThere) {
  stack();
  upper->transform()->setPosition(Vec3(5, 3, 0));
  steps(1);
  EXPECT_FALSE(upper->isSleeping());
  EXPECT_NEAR(upper->position().x, 5, 1e-4f);
  steps(100);
  EXPECT_NEAR(upper->position().y, 0.5f, 0.05f);  // landed on the ground, not on the lower box
  EXPECT_NEAR(upper->position().x, 5, 0.05f);
  EXPECT_NEAR(lower->position().y, 0.5f, 0.05f);
}

TEST_F(Resting, ABodyMovedWhileItsObjectIsInactiveIsThereWhenBack) {
  stack();
  upper->object()->setActive(false);
  steps(3);
  upper->transform()->setPosition(Vec3(-4, 0.5f, 2));
  steps(3);
  upper->object()->setActive(true);
  steps(1);
  EXPECT_NEAR(upper->position().x, -4, 0.01f);
  EXPECT_NEAR(upper->position().z, 2, 0.01f);
  // It no longer rests on the lower box, which stays where it was.
  ContactLog* lowerLog = log(lower);
  steps(2);
  EXPECT_EQ(lowerLog->count("collision-stay", "upper"), 0);
  EXPECT_EQ(lowerLog->count("collision-stay", "ground"), 2);
}

TEST_F(Resting, AStaticColliderMovedByCodeIsMetAtItsNewPlace) {
  stack();
  BoxCollider* shelf = staticBox("shelf", Vec3(8, 2, 0), Vec3(2, 0.2f, 2));
  steps(2);
  shelf->transform()->setPosition(Vec3(-8, 2, 0));
  steps(2);
  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast(Vec3(-8, 5, 0), Vec3(0, -1, 0), 10, hit));
  EXPECT_EQ(hit.collider, shelf);
  EXPECT_NEAR(hit.point.y, 2.1f, 1e-3f);
  ASSERT_TRUE(Physics::raycast(Vec3(8, 5, 0), Vec3(0, -1, 0), 10, hit));
  EXPECT_EQ(hit.collider, ground);
  // A box dropped there lands on it.
  Rigidbody* box = boxBody("box", Vec3(-8, 3, 0), Vec3(0.5f));
  steps(60);
  EXPECT_NEAR(box->position().y, 2.35f, 0.05f);
}

// A collider on a child of a body keeps its place in the body's frame while the body moves,
// and follows writes to the child or to the body's scale.
TEST_F(Resting, AChildColliderFollowsItsOwnChainNotTheBodysMotion) {
  Object* plane = make("plane");
  auto* rb = plane->addComponent<Rigidbody>();
  rb->useGravity = false;
  plane->addComponent<BoxCollider>();
  Object* wing = make("wing", plane);
  wing->transform()->setLocalPosition(Vec3(3, 0, 0));
  wing->addComponent<BoxCollider>();
  rb->setVelocity(Vec3(0, 0, 10));
  steps(10);
  auto hitAt = [](const Vec3& p) {
    RaycastHit hit;
    return Physics::raycast(p + Vec3(0, 5, 0), Vec3(0, -1, 0), 10, hit) ? hit.object : nullptr;
  };
  const Vec3 at = rb->position();
  EXPECT_GT(at.z, 1.5f);
  EXPECT_EQ(hitAt(at + Vec3(3, 0, 0)), wing);
  wing->transform()->setLocalPosition(Vec3(-3, 0, 0));
  steps(1);
  EXPECT_EQ(hitAt(rb->position() + Vec3(-3, 0, 0)), wing);
  EXPECT_EQ(hitAt(rb->position() + Vec3(3, 0, 0)), nullptr);
  plane->transform()->setLocalScale(Vec3(2));
  steps(1);
  EXPECT_EQ(hitAt(rb->position() + Vec3(-6, 0, 0)), wing);
  EXPECT_EQ(hitAt(rb->position() + Vec3(-3, 0, 0)), nullptr);
}

}  // namespace
}  // namespace aero::test
