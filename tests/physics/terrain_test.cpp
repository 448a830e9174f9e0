// The terrain's ground: a height field of the terrain model's own grid and heights.
#include <cmath>

#include "physics/fixture.h"
#include "platform/terrain/terrain.h"

namespace aero::test {
namespace {

class Terrain : public PhysicsTest {
 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    ground = make("Ground");
    terrain = ground->addComponent<TerrainCollider>();
  }
  Object* ground = nullptr;
  TerrainCollider* terrain = nullptr;
};

TEST_F(Terrain, ARayDownMeetsTheGroundWhereTheModelDrawsIt) {
  // Flat airfield, the ramp up to the hills, the hills themselves, grid points and the middle
  // of cells on both sides of their diagonal.
  const Vec2 points[] = {{0, 0},      {120, -340}, {480, 30},   {-520, 610}, {700, 700},
                         {-812.5f, -31.25f}, {640.2f, -655.9f}, {905.7f, 233.3f}, {-333.3f, 880.1f}};
  float highest = 0;
  for (Vec2 p : points) {
    SCOPED_TRACE(testing::Message() << "at (" << p.x << ", " << p.y << ")");
    const float want = terrainHeight(p.x, p.y);
    highest = std::max(highest, want);
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast(Vec3(p.x, 500, p.y), Vec3(0, -1, 0), 1000, hit));
    EXPECT_EQ(hit.collider, terrain);
    EXPECT_EQ(hit.object, ground);
    EXPECT_NEAR(hit.point.y, want, 0.05f);
    EXPECT_GT(hit.normal.y, 0.2f);
  }
  EXPECT_GT(highest, 20) << "the points should include real hills";
  // Beyond the model's square there is no ground.
  RaycastHit hit;
  EXPECT_FALSE(Physics::raycast(Vec3(1100, 500, 0), Vec3(0, -1, 0), 1000, hit));
}

TEST_F(Terrain, ABodyFallingOnAHillStopsOnIt) {
  const float x = 700, z = 700, h = terrainHeight(x, z);
  ASSERT_GT(h, 10);
  Rigidbody* rock = sphereBody("Rock", Vec3(x, h + 6, z), 0.5f);
  ContactLog* contacts = log(rock);
  steps(150);
  EXPECT_GT(rock->transform()->position().y, h - 0.6f) << "it fell through the hill";
  EXPECT_LT(rock->transform()->position().y, h + 6) << "it never fell";
  EXPECT_GE(contacts->count("collision-enter", "Ground"), 1);
}

TEST_F(Terrain, ABoxPutIntoAHillsideTouchesIt) {
  // A box moved by its transform (as the flight controller moves the aircraft) into the slope.
  const float x = 640, z = 640, h = terrainHeight(x, z);
  Rigidbody* crate = boxBody("Crate", Vec3(x, h + 20, z), Vec3(9, 2.2f, 7.5f));
  crate->useGravity = false;
  crate->mass = 1200;
  crate->getComponent<BoxCollider>()->center = {0, 0.1f, 0};  // off the body's origin
  ContactLog* contacts = log(crate);
  steps(2);
  EXPECT_EQ(contacts->count("collision-enter", "Ground"), 0);
  crate->transform()->setPosition({x, h + 0.5f, z});
  steps(3);
  EXPECT_GE(contacts->count("collision-enter", "Ground"), 1);
}

TEST_F(Terrain, UnderABodyItTakesNoPart) {
  Object* cart = make("Cart");
  cart->addComponent<Rigidbody>()->useGravity = false;
  cart->addComponent<TerrainCollider>();
  steps(1);
  ASSERT_EQ(loggedErrors().size(), 1u);
  EXPECT_NE(loggedErrors()[0].find("TerrainCollider on Cart is under a Rigidbody"), std::string::npos);
  // Only the ground's field answers the ray.
  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast(Vec3(700, 500, 700), Vec3(0, -1, 0), 1000, hit));
  EXPECT_EQ(hit.object, ground);
}

}  // namespace
}  // namespace aero::test
