// Ray casts: first hit, triggers, layers, distance limits, and the world as code left it.
#include <cmath>

#include "physics/fixture.h"

namespace aero::test {
namespace {

// Checks which collider a physics ray reports, and at what distance, point and normal. SetUp
// builds three static boxes in a row on +x, and the tests fire rays from code, then switch off,
// relayer, move or resize a box to see the answer change. Since the boxes are one unit wide, their
// faces towards the origin lie half a unit before their centres, at 2.5, 4.5 and 9.5. Most edits
// are followed by a ray with no physics step in between, so queries must read the current state by
// themselves.
class Raycasts : public PhysicsTest {
 protected:
  // Unit boxes on the +x axis at x = 5 and x = 10, a trigger at x = 3.
  void SetUp() override {
    PhysicsTest::SetUp();
    near_ = staticBox("near", Vec3(5, 0, 0), Vec3(1));
    far_ = staticBox("far", Vec3(10, 0, 0), Vec3(1));
    gate_ = staticBox("gate", Vec3(3, 0, 0), Vec3(1), true);
  }
  BoxCollider *near_, *far_, *gate_;
};

TEST_F(Raycasts, ReturnTheFirstHitTriggersIncluded) {
  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast(Vec3(0), Vec3(1, 0, 0), 100, hit));
  EXPECT_EQ(hit.collider, gate_);
  EXPECT_EQ(hit.object, gate_->object());
  EXPECT_EQ(hit.rigidbody, nullptr);
  // The gate is centred at x = 3 and is 1 wide, so its near face is at 3 - 0.5 = 2.5.
  EXPECT_NEAR(hit.distance, 2.5f, 1e-3);
  EXPECT_NEAR(hit.point.x, 2.5f, 1e-3);
  EXPECT_NEAR(hit.normal.x, -1, 1e-3);
  gate_->setEnabled(false);
  ASSERT_TRUE(Physics::raycast(Vec3(0), Vec3(2, 0, 0), 100, hit));  // length of direction is irrelevant
  EXPECT_EQ(hit.collider, near_);
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3);
}

TEST_F(Raycasts, SkipTheIgnoreRaycastLayerAndHonourMasks) {
  gate_->object()->setLayer(Physics::kIgnoreRaycastLayer);
  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast(Vec3(0), Vec3(1, 0, 0), 100, hit));
  EXPECT_EQ(hit.collider, near_);
  far_->object()->setLayer(5);
  // The mask has one bit for layer 5, so the ray passes the two nearer boxes and reports the far
  // one.
  ASSERT_TRUE(Physics::raycast(Vec3(0), Vec3(1, 0, 0), 100, hit, 1 << 5));
  EXPECT_EQ(hit.collider, far_);
  // An explicit mask may name layer 2.
  ASSERT_TRUE(Physics::raycast(Vec3(0), Vec3(1, 0, 0), 100, hit, Physics::kAllLayers));
  EXPECT_EQ(hit.collider, gate_);
}

struct DistanceCase {
  float maxDistance;
  const char* expected;  // object name, or "" for no hit
};

class RaycastDistance : public Raycasts, public ::testing::WithParamInterface<DistanceCase> {};

TEST_P(RaycastDistance, StopsAtMaxDistance) {
  // With the gate left on, its face at 2.5 would answer the 4.4 case, which must find nothing.
  gate_->setEnabled(false);
  RaycastHit hit;
  bool found = Physics::raycast(Vec3(0), Vec3(1, 0, 0), GetParam().maxDistance, hit);
  EXPECT_EQ(found ? hit.object->name() : std::string(), GetParam().expected);
}

// The near box's face is at 4.5, so 4.4 falls just short and 4.6 just reaches it. Zero and
// negative limits find nothing rather than meaning no limit.
INSTANTIATE_TEST_SUITE_P(Limits, RaycastDistance,
                         ::testing::Values(DistanceCase{4.4f, ""}, DistanceCase{4.6f, "near"},
                                           DistanceCase{Physics::kInfinity, "near"},
                                           DistanceCase{0, ""}, DistanceCase{-1, ""}));

TEST_F(Raycasts, AColliderHoldingTheOriginIsNotReported) {
  RaycastHit hit;
  // The ray starts at the centre of the near box. The far box's face at 9.5 is then 9.5 - 5 = 4.5
  // away, the same distance the near box has from the world origin, so the collider check is what
  // tells them apart.
  ASSERT_TRUE(Physics::raycast(Vec3(5, 0, 0), Vec3(1, 0, 0), 100, hit));
  EXPECT_EQ(hit.collider, far_);
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3);
}

TEST_F(Raycasts, AllHitsComeNearestFirst) {
  auto hits = Physics::raycastAll(Vec3(0), Vec3(1, 0, 0));
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].collider, gate_);
  EXPECT_EQ(hits[1].collider, near_);
  EXPECT_EQ(hits[2].collider, far_);
  EXPECT_TRUE(Physics::raycastAll(Vec3(0), Vec3(-1, 0, 0)).empty());
}

TEST_F(Raycasts, BadInputFindsNothing) {
  RaycastHit hit;
  EXPECT_FALSE(Physics::raycast(Vec3(0), Vec3(0), 100, hit));
  EXPECT_FALSE(Physics::raycast(Vec3(NAN, 0, 0), Vec3(1, 0, 0), 100, hit));
  EXPECT_FALSE(Physics::raycast(Vec3(0), Vec3(1, 0, 0), NAN, hit));
}

TEST_F(Raycasts, SeeWhatCodeMovedThisFrame) {
  RaycastHit hit;
  near_->transform()->setPosition(Vec3(0, 0, 5));  // no step in between
  ASSERT_TRUE(Physics::raycast(Vec3(0), Vec3(0, 0, 1), 100, hit));
  EXPECT_EQ(hit.collider, near_);
  // The box is centred at z = 5 and is now 3 deep, so its face moves from 4.5 to 5 - 1.5 = 3.5.
  near_->size = Vec3(1, 1, 3);
  ASSERT_TRUE(Physics::raycast(Vec3(0), Vec3(0, 0, 1), 100, hit));
  EXPECT_NEAR(hit.distance, 3.5f, 1e-3);
}

TEST_F(Raycasts, ReportTheChildColliderAndItsBody) {
  Object* cart = make("cart");
  cart->transform()->setPosition(Vec3(0, 0, -10));
  auto* rb = cart->addComponent<Rigidbody>();
  rb->useGravity = false;
  Object* front = make("front", cart);
  front->transform()->setLocalPosition(Vec3(0, 0, 2));
  auto* frontBox = front->addComponent<BoxCollider>();
  Object* back = make("back", cart);
  back->transform()->setLocalPosition(Vec3(0, 0, -2));
  auto* backBox = back->addComponent<BoxCollider>();
  steps(1);
  RaycastHit hit;
  // The front box sits at z = -10 + 2 = -8, so its face towards the origin is at -7.5.
  ASSERT_TRUE(Physics::raycast(Vec3(0), Vec3(0, 0, -1), 100, hit));
  EXPECT_EQ(hit.collider, frontBox);
  EXPECT_EQ(hit.rigidbody, rb);
  EXPECT_EQ(hit.object, front);
  EXPECT_NEAR(hit.distance, 7.5f, 1e-3);
  // Coming from the other end, the ray meets the back box at z = -12 first.
  ASSERT_TRUE(Physics::raycast(Vec3(0, 0, -20), Vec3(0, 0, 1), 100, hit));
  EXPECT_EQ(hit.collider, backBox);
}

TEST_F(Raycasts, DownwardProbeFindsTheGroundWithAnUpwardNormal) {
  BoxCollider* ground = staticBox("ground", Vec3(0, -50, 0), Vec3(200, 1, 200));
  // A probe inside its own aircraft's collider still sees the ground below.
  Rigidbody* plane = boxBody("plane", Vec3(0, 20, 0), Vec3(2, 1, 4), true);
  RaycastHit hit;
  // The plane is not rotated, so minus its up vector points straight down. The ground's top is at
  // -50 + 0.5 = -49.5, which is 69.5 below the start at 20.
  ASSERT_TRUE(Physics::raycast(plane->transform()->position(), -plane->transform()->up(), hit));
  EXPECT_EQ(hit.object, ground->object());
  EXPECT_NEAR(hit.distance, 69.5f, 1e-2);
  EXPECT_NEAR(hit.normal.y, 1, 1e-3);
}

TEST_F(Raycasts, ScaleAndCapsulesShapeTheHits) {
  Object* pole = make("pole");
  pole->transform()->setPosition(Vec3(0, 0, 5));
  pole->transform()->setLocalScale(Vec3(1, 4, 1));
  pole->addComponent<BoxCollider>();  // 1 x 4 x 1
  RaycastHit hit;
  // The scaled pole reaches y = 2 above its centre: a ray at 1.5 hits it and one at 2.5 passes
  // over.
  ASSERT_TRUE(Physics::raycast(Vec3(0, 1.5f, 0), Vec3(0, 0, 1), 100, hit));
  EXPECT_EQ(hit.object, pole);
  EXPECT_FALSE(Physics::raycast(Vec3(0, 2.5f, 0), Vec3(0, 0, 1), 100, hit));

  Object* pill = make("pill");
  pill->transform()->setPosition(Vec3(0, 0, -5));
  auto* cap = pill->addComponent<CapsuleCollider>();
  cap->direction = 0;  // along x: reaches x = +-1, radius 0.5
  cap->radius = 0.5f;
  cap->height = 2;
  // The height of 2 includes the round ends, whose centres lie at x = +-0.5. At x = 0.9 the ray is
  // 0.4 from such a centre, inside the radius, while 1.1 is past the tip and y = 0.6 is above the
  // side.
  ASSERT_TRUE(Physics::raycast(Vec3(0.9f, 0, 0), Vec3(0, 0, -1), 100, hit));
  EXPECT_EQ(hit.object, pill);
  EXPECT_FALSE(Physics::raycast(Vec3(1.1f, 0, 0), Vec3(0, 0, -1), 100, hit));
  EXPECT_FALSE(Physics::raycast(Vec3(0, 0.6f, 0), Vec3(0, 0, -1), 100, hit));
}

}  // namespace
}  // namespace aero::test
