// Point overlap and ray casts: what they pick, the layers and triggers they skip, and a ray
// starting inside a collider passing over it to what lies beyond.
#include <cmath>

#include "physics2d/fixture2d.h"

namespace aero::test {
namespace {

// An apron of shapes, one per kind of case.
class Queries : public Physics2DTest {
 protected:
  // The base SetUp runs first, then each shape gets its own stretch of the plane, so a query point
  // meets only the case it is meant for. The two pairs at x 16 and x 19 overlap on purpose. A box
  // made without a size is 1 by 1, which is why D scaled by 3 spans x 4.5..7.5.
  void SetUp() override {
    Physics2DTest::SetUp();
    staticBox("A", Vec2(0, 0), Vec2(2, 1));
    // The circle's bounding square spans x 2.5..3.5 and y -0.5..0.5. A point such as (3.45, 0.45)
    // lies in that square but 0.64 from the centre, so it tells a true circle test from a box
    // test.
    circle("B", Vec2(3, 0), 0.5f, BodyType2D::Kinematic);
    // Turned by 45 degrees, this thin bar runs through (0.6, 3.6), which is 0.85 along it and
    // within its half length of 1. The point (0.6, 3.0) is 0.42 to the side, far beyond the half
    // thickness of 0.1.
    staticBox("C", Vec2(0, 3), Vec2(2, 0.2f))->transform()->setEulerAngles(Vec3(0, 0, 45));
    staticBox("D", Vec2(6, 0))->transform()->setLocalScale(Vec3(3, 1, 1));  // x 4.5..7.5
    staticBox("E", Vec2(0, -3))->offset = Vec2(1, 0);                       // x 0.5..1.5
    staticBox("F", Vec2(10, 0))->object()->setLayer(Physics2D::kIgnoreRaycastLayer);
    staticBox("G", Vec2(13, 0), Vec2(1, 1), true);
    // Overlapping at x 16: the one nearest the camera (lowest z) wins, then the first made.
    staticBox("H", Vec2(16, 0))->transform()->setPosition(Vec3(16, 0, 1));
    staticBox("I", Vec2(16, 0))->transform()->setPosition(Vec3(16, 0, -1));
    // J and K share z 0 and a centre, so creation order decides there. K reaches 1 from the centre
    // and J only 0.5, so (19.8, 0.8) belongs to K alone.
    staticBox("J", Vec2(19, 0));
    staticBox("K", Vec2(19, 0), Vec2(2, 2));
    // A child collider two units above its body.
    Rigidbody2D* body = box("L", Vec2(22, 0), Vec2(0.2f, 0.2f), BodyType2D::Kinematic);
    // This object has no body of its own. Its collider spans y 1.5..2.5 and belongs to the body of
    // the parent L, whose own small box ends at y 0.1.
    Object* top = make("L-top", body->object());
    top->transform()->setLocalPosition(Vec3(0, 2, 0));
    top->addComponent<BoxCollider2D>();
    // Layer 5 only.
    staticBox("M", Vec2(25, 0))->object()->setLayer(5);
  }
};

// One row of the table below. The last two members have defaults, so a row names a mask or the
// trigger setting only when its case is about them.
struct PointCase {
  const char* name;
  Vec2 point;
  const char* expected;  // object name, "" for none
  int mask = Physics2D::kDefaultRaycastLayers;
  bool hitTriggers = true;
};

class OverlapPoint : public Queries, public ::testing::WithParamInterface<PointCase> {};

TEST_P(OverlapPoint, PicksTheColliderUnderThePoint) {
  const PointCase& c = GetParam();
  // The trigger setting belongs to the whole physics world and not to one query, so it is set in
  // each case, also when the row wants it on.
  Physics2D::setQueriesHitTriggers(c.hitTriggers);
  Collider2D* hit = Physics2D::overlapPoint(c.point, c.mask);
  // A null hit turns into an empty string, which lets one comparison cover both the rows that
  // expect a name and those that expect nothing.
  EXPECT_EQ(hit ? hit->object()->name() : std::string(), c.expected);
  // Queries need no step: the same answer after the world has run.
  steps(2);
  hit = Physics2D::overlapPoint(c.point, c.mask);
  EXPECT_EQ(hit ? hit->object()->name() : std::string(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Points, OverlapPoint,
    ::testing::Values(
        PointCase{"BoxCentre", Vec2(0, 0), "A"},
        PointCase{"BoxCorner", Vec2(0.99f, 0.49f), "A"},
        PointCase{"JustOutsideBox", Vec2(1.01f, 0), ""},
        PointCase{"InsideCircle", Vec2(3.3f, 0.3f), "B"},
        PointCase{"CircleBoundingBoxCorner", Vec2(3.45f, 0.45f), ""},
        PointCase{"AlongRotatedBox", Vec2(0.6f, 3.6f), "C"},
        PointCase{"BesideRotatedBox", Vec2(0.6f, 3.0f), ""},
        PointCase{"ScaledBox", Vec2(7.3f, 0.4f), "D"},
        PointCase{"PastScaledBox", Vec2(7.6f, 0), ""},
        PointCase{"OffsetLeavesOrigin", Vec2(0, -3), ""},
        PointCase{"OffsetBox", Vec2(1.4f, -3), "E"},
        PointCase{"IgnoreRaycastLayerSkipped", Vec2(10, 0), ""},
        PointCase{"IgnoreRaycastLayerWithAllLayers", Vec2(10, 0), "F", Physics2D::kAllLayers},
        PointCase{"TriggerByDefault", Vec2(13, 0), "G"},
        PointCase{"TriggerWhenOff", Vec2(13, 0), "", Physics2D::kDefaultRaycastLayers, false},
        PointCase{"LowestZWins", Vec2(16, 0), "I"},
        PointCase{"FirstMadeWinsOnEqualZ", Vec2(19, 0), "J"},
        PointCase{"OnlyTheBiggerOne", Vec2(19.8f, 0.8f), "K"},
        PointCase{"ChildColliderOfABody", Vec2(22, 2.3f), "L-top"},
        PointCase{"BodysOwnCollider", Vec2(22, 0), "L"},
        PointCase{"MaskWithoutLayer0", Vec2(0, 0), "", 1 << 5},
        PointCase{"MaskWithLayer5", Vec2(25, 0), "M", 1 << 5},
        PointCase{"DefaultMaskHasLayer5", Vec2(25, 0), "M"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Queries, OverlapPointAllListsEveryColliderInOrder) {
  auto all = Physics2D::overlapPointAll(Vec2(16, 0));
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0]->object()->name(), "I");
  EXPECT_EQ(all[1]->object()->name(), "H");
  auto child = Physics2D::overlapPoint(Vec2(22, 2));
  ASSERT_NE(child, nullptr);
  // The collider sits on L-top, yet the body it reports is the one on its parent L.
  EXPECT_EQ(child->attachedRigidbody(), eng().find("L")->getComponent<Rigidbody2D>());
}

// There is no steps() call anywhere in this test. Each query has to notice the preceding write by
// itself, or it would answer from the old place or shape.
TEST_F(Queries, FollowsTransformsWrittenByCodeWithoutAStep) {
  Object* a = eng().find("A");
  a->transform()->setPosition(Vec3(40, 0, 0));
  EXPECT_EQ(Physics2D::overlapPoint(Vec2(0, 0)), nullptr);
  EXPECT_EQ(Physics2D::overlapPoint(Vec2(40.9f, 0))->object(), a);
  a->transform()->setEulerAngles(Vec3(0, 0, 90));  // now 1 wide, 2 high
  // The 2 by 1 box now spans x 39.5..40.5 and y -1..1, so the point that hit before the turn
  // misses after it.
  EXPECT_EQ(Physics2D::overlapPoint(Vec2(40.9f, 0)), nullptr);
  EXPECT_EQ(Physics2D::overlapPoint(Vec2(40, 0.9f))->object(), a);
  // Size fields written directly count too.
  a->getComponent<BoxCollider2D>()->size = Vec2(2, 4);  // turned: 4 wide, 2 high
  // Size (2, 4) turned by 90 degrees covers x 38..42 and y -1..1, which puts 41.9 inside and y 1.1
  // outside.
  EXPECT_EQ(Physics2D::overlapPoint(Vec2(41.9f, 0))->object(), a);
  EXPECT_EQ(Physics2D::overlapPoint(Vec2(40, 1.1f)), nullptr);
  a->getComponent<BoxCollider2D>()->offset = Vec2(0, 10);
  // Turned by 90 degrees, the offset (0, 10) becomes (-10, 0), so the box centre moves from x 40
  // to x 30.
  EXPECT_EQ(Physics2D::overlapPoint(Vec2(30, 0.0f))->object(), a) << "offset turns with the object";
  // A kinematic body's collider moves with its transform too.
  Object* b = eng().find("B");
  b->transform()->setPosition(Vec3(50, 50, 0));
  EXPECT_EQ(Physics2D::overlapPoint(Vec2(50.2f, 50.2f))->object(), b);
  EXPECT_EQ(b->getComponent<Rigidbody2D>()->position(), Vec2(50, 50));
}

// ---- ray casts ------------------------------------------------------------------------------

// A lane seen from above: the player's car, a parked car below it, the exit further down.
class Rays : public Physics2DTest {
 protected:
  // The player's box covers the origin, where several rays start, so those rays must pass over it
  // to reach anything. Ball, Zone and Hidden stand in lanes of their own at x 4, 8 and 12, clear
  // of the ray down x 0.
  void SetUp() override {
    Physics2DTest::SetUp();
    box("Player", Vec2(0, 0), Vec2(1, 2), BodyType2D::Kinematic);  // y -1..1
    box("Parked", Vec2(0, -4), Vec2(2, 2), BodyType2D::Kinematic);  // y -5..-3
    staticBox("Finish", Vec2(0, -8), Vec2(2, 2));                   // y -9..-7
    circle("Ball", Vec2(4, -4), 1, BodyType2D::Kinematic);         // y -5..-3
    staticBox("Zone", Vec2(8, -4), Vec2(2, 2), true);
    staticBox("Hidden", Vec2(12, -4), Vec2(2, 2))->object()->setLayer(Physics2D::kIgnoreRaycastLayer);
  }
};

struct RayCase {
  const char* name;
  Vec2 origin, direction;
  float distance;
  const char* expected;  // "" for none
  // Rows that expect no hit can leave these at zero, because the test returns before it compares
  // them.
  Vec2 point{0, 0}, normal{0, 0};
  float hitDistance = 0;
  int mask = Physics2D::kDefaultRaycastLayers;
  bool hitTriggers = true;
};

class Raycast : public Rays, public ::testing::WithParamInterface<RayCase> {};

TEST_P(Raycast, ReportsTheFirstHitAlongTheRay) {
  const RayCase& c = GetParam();
  Physics2D::setQueriesHitTriggers(c.hitTriggers);
  auto hit = Physics2D::raycast(c.origin, c.direction, c.distance, c.mask);
  // An empty expected name starts with the terminating zero, so this branch takes the rows that
  // should miss. The message reads the hit only when the check fails, that is, when there is a hit
  // to read.
  if (!*c.expected) {
    EXPECT_FALSE(hit) << "hit " << hit->object->name();
    return;
  }
  // An assertion and not an expectation, since the lines below read through the hit.
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object->name(), c.expected);
  EXPECT_EQ(hit->collider, hit->object->getComponent<Collider2D>());
  // Finish has no body, so for it both sides must be null.
  EXPECT_EQ(hit->rigidbody, hit->object->getComponent<Rigidbody2D>());
  EXPECT_NEAR(hit->point.x, c.point.x, 1e-4);
  EXPECT_NEAR(hit->point.y, c.point.y, 1e-4);
  EXPECT_NEAR(hit->normal.x, c.normal.x, 1e-4);
  EXPECT_NEAR(hit->normal.y, c.normal.y, 1e-4);
  EXPECT_NEAR(hit->distance, c.hitDistance, 1e-4);
  // The fraction is relative to the length really cast. An infinite request is measured against
  // kMaxRayDistance, while a hit at 3 on a ray of 100 gives 0.03.
  float length = std::isinf(c.distance) ? Physics2D::kMaxRayDistance : c.distance;
  EXPECT_NEAR(hit->fraction, c.hitDistance / length, 1e-6);
}

constexpr float kInf = Physics2D::kInfinity;

// Distances are in world units whatever the direction's length: (0, -7) still reports 3. A ray of
// exactly 3 reaches the edge at y -3, while 2.5 falls short. Starting on that edge counts as
// starting inside, so the parked car is passed over and Finish is hit at 4. Zero and negative
// lengths hit nothing.
INSTANTIATE_TEST_SUITE_P(
    Rays, Raycast,
    ::testing::Values(
        RayCase{"FromInsideSkipsOwnBox", Vec2(0, 0), Vec2(0, -1), 100, "Parked", Vec2(0, -3), Vec2(0, 1), 3},
        RayCase{"UnboundedLength", Vec2(0, 0), Vec2(0, -1), kInf, "Parked", Vec2(0, -3), Vec2(0, 1), 3},
        RayCase{"DirectionNeedNotBeUnit", Vec2(0, 0), Vec2(0, -7), 100, "Parked", Vec2(0, -3), Vec2(0, 1), 3},
        RayCase{"TooShort", Vec2(0, 0), Vec2(0, -1), 2.5f, ""},
        RayCase{"ExactlyLongEnough", Vec2(0, 0), Vec2(0, -1), 3, "Parked", Vec2(0, -3), Vec2(0, 1), 3},
        RayCase{"BetweenTheCars", Vec2(0, -6), Vec2(0, -1), 100, "Finish", Vec2(0, -7), Vec2(0, 1), 1},
        RayCase{"FromInsideTheParkedCar", Vec2(0, -4), Vec2(0, -1), 100, "Finish", Vec2(0, -7), Vec2(0, 1), 3},
        RayCase{"FromTheParkedCarsSurface", Vec2(0, -3), Vec2(0, -1), 100, "Finish", Vec2(0, -7), Vec2(0, 1), 4},
        RayCase{"Upwards", Vec2(0, -6), Vec2(0, 1), 100, "Parked", Vec2(0, -5), Vec2(0, -1), 1},
        RayCase{"Sideways", Vec2(-3, -4), Vec2(1, 0), 100, "Parked", Vec2(-1, -4), Vec2(-1, 0), 2},
        RayCase{"Circle", Vec2(4, 0), Vec2(0, -1), 100, "Ball", Vec2(4, -3), Vec2(0, 1), 3},
        RayCase{"FromInsideCircle", Vec2(4, -4), Vec2(0, 1), 100, ""},
        RayCase{"FromInsideCircleOutward", Vec2(4, -4.5f), Vec2(0, -1), 100, ""},
        RayCase{"TriggerByDefault", Vec2(8, 0), Vec2(0, -1), 100, "Zone", Vec2(8, -3), Vec2(0, 1), 3},
        RayCase{"TriggerWhenOff", Vec2(8, 0), Vec2(0, -1), 100, "", {}, {}, 0,
                Physics2D::kDefaultRaycastLayers, false},
        RayCase{"IgnoreRaycastLayer", Vec2(12, 0), Vec2(0, -1), 100, ""},
        RayCase{"IgnoreRaycastLayerWithAllLayers", Vec2(12, 0), Vec2(0, -1), 100, "Hidden",
                Vec2(12, -3), Vec2(0, 1), 3, Physics2D::kAllLayers},
        RayCase{"Miss", Vec2(20, 0), Vec2(0, -1), 100, ""},
        RayCase{"ZeroLength", Vec2(0, -2), Vec2(0, -1), 0, ""},
        RayCase{"NegativeLength", Vec2(0, -2), Vec2(0, -1), -5, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The player holds the starting point and is left out, so two hits remain. Finish has its upper
// edge at y -7, hence a distance of 7.
TEST_F(Rays, RaycastAllListsHitsNearestFirstWithoutTheStartingCollider) {
  auto hits = Physics2D::raycastAll(Vec2(0, 0), Vec2(0, -1), 100);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].object->name(), "Parked");
  EXPECT_EQ(hits[1].object->name(), "Finish");
  EXPECT_NEAR(hits[1].distance, 7, 1e-4);
}

TEST_F(Rays, ClearingTheLaneRevealsTheExitAndParkingInItHidesItAgain) {
  Object* parked = eng().find("Parked");
  // The car has to be dynamic for the kinematic ball to stop it. The ball's left edge is at x 3
  // and the car's half width is 1, so its centre comes to rest near x 2.
  parked->getComponent<Rigidbody2D>()->setKinematic(false);
  // Dragged right until the ball stops it near x 2: it then spans x 1..3, clear of the ray.
  drag(parked->getComponent<Rigidbody2D>(), Vec2(0, -4), Vec2(3, -4), 20);
  EXPECT_NEAR(pos(parked->transform()).x, 2, 0.03f);
  EXPECT_EQ(pos(eng().find("Ball")->transform()), Vec2(4, -4)) << "the kinematic ball holds";
  auto hit = Physics2D::raycast(Vec2(0, 0), Vec2(0, -1), 256);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object->name(), "Finish");
  // The way back starts from where the car really stopped, not from the x 3 it was pulled towards.
  drag(parked->getComponent<Rigidbody2D>(), pos(parked->transform()), Vec2(0, -4), 20);
  hit = Physics2D::raycast(Vec2(0, 0), Vec2(0, -1), 256);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object->name(), "Parked");
}

TEST_F(Rays, BadInputIsALoggedErrorAndHitsNothing) {
  struct Row {
    const char* name;
    Vec2 origin, direction;
    float distance;
  } rows[] = {
      {"zero direction", Vec2(0, 0), Vec2(0, 0), 10},
      {"NaN direction", Vec2(0, 0), Vec2(NAN, -1), 10},
      {"infinite origin", Vec2(INFINITY, 0), Vec2(0, -1), 10},
      {"NaN distance", Vec2(0, 0), Vec2(0, -1), NAN},
  };
  for (const Row& r : rows) {
    // Clearing before each row makes that row log an error of its own, so one left by an earlier
    // row cannot satisfy the check.
    clearLoggedErrors();
    EXPECT_FALSE(Physics2D::raycast(r.origin, r.direction, r.distance)) << r.name;
    EXPECT_FALSE(loggedErrors().empty()) << r.name;
  }
  EXPECT_EQ(Physics2D::overlapPoint(Vec2(NAN, 0)), nullptr);
}

}  // namespace
}  // namespace aero::test
