// The fixed-offset follower and the orbit camera of the classic menu: the offset kept every
// frame, the per-frame orbit step that follows the time scale but not the frame time, and
// the store aircraft picked when there is no target.

#include "cameras/camera_fixture.h"
#include "cameras/mover.h"
#include "cameras/smooth_follow_bb1.h"
#include "cameras/smooth_look_at.h"
#include "platform/core/log.h"

namespace aero::test {
namespace {

// ---- SmoothFollowBB1 ------------------------------------------------------------------------

using Follower = CameraTest;

// Checks the follower against a flying, turning target after every frame, in front of it and, with
// the negative distance, behind it. At 40 units per second, a follower using the target's position
// from the frame before would be 2 units off on a 0.05 s frame, far outside the tolerance.
TEST_F(Follower, KeepsItsOffsetFromAFlyingTargetEveryFrame) {
  for (int distance : {10, -15, 3}) {
    SCOPED_TRACE(distance);
    eng().reset();
    Object* plane = player({0, 50, 0});
    plane->transform()->setEulerAngles({-10, 30, 0});
    auto* mover = plane->addComponent<CamTestMover>();
    mover->speed = 40;
    mover->yawRate = 25;
    Object* cam = make("ChaseCam");
    auto* follow = cam->addComponent<SmoothFollowBB1>();
    follow->target = plane->transform();
    follow->distance = distance;
    for (int i = 0; i < 120; ++i) {
      // Even frames last 0.05 s and odd ones 0.01 s, so a camera that eased towards its place
      // instead of being set there would miss it.
      step(1, i % 2 ? 0.01 : 0.05);
      const Transform& t = *plane->transform();
      Vec3 want = t.position() + glm::normalize(t.forward()) * float(distance) + Vec3(0, -7, 0);
      ASSERT_LT(glm::length(cam->transform()->position() - want), 1e-3f) << "frame " << i;
      ASSERT_LT(aimError(*cam->transform(), t.position()), 0.05f) << "frame " << i;
    }
    // The target really travelled and turned.
    EXPECT_GT(glm::length(plane->transform()->position() - Vec3(0, 50, 0)), 50);
  }
}

// With no target the follower must not write its transform at all, hence the exact comparison. A
// target given later takes effect in the next frame, and destroying it leaves the camera at its
// last place without an error.
TEST_F(Follower, WithoutATargetItStaysPut) {
  Object* cam = make("ChaseCam");
  cam->transform()->setPosition({1, 2, 3});
  auto* follow = cam->addComponent<SmoothFollowBB1>();
  follow->distance = 10;
  step(5, kDt);
  EXPECT_EQ(cam->transform()->position(), Vec3(1, 2, 3));

  Object* plane = player({0, 10, 0});
  follow->target = plane->transform();
  step(1, kDt);
  // The unrotated plane faces +z, so (0, 10, 0) plus 10 along z and 7 down gives (0, 3, 10).
  EXPECT_LT(glm::length(cam->transform()->position() - Vec3(0, 3, 10)), 1e-4f);
  eng().destroy(plane);
  step(3, kDt);
  EXPECT_LT(glm::length(cam->transform()->position() - Vec3(0, 3, 10)), 1e-4f);
  EXPECT_TRUE(loggedErrors().empty());
}

// ---- Smooth_Look_At -------------------------------------------------------------------------

class Orbit : public CameraTest {
 protected:
  Object* cam = nullptr;
  Object* hub = nullptr;
  Smooth_Look_At* orbit = nullptr;
  const Vec3 hubAt{5, 1, 5};
  // The camera starts at (15, 3, 5), which is 10 from the hub's vertical and 2 above the hub; a
  // turn about that vertical keeps both.
  const Vec3 offset{10, 2, 0};

  // Call it once per engine reset, before stepping. Passing false leaves `target` unset, so that
  // the orbit has to fall back on `target2`.
  void build(float degrees, bool withTarget = true) {
    hub = make("Hub");
    hub->transform()->setPosition(hubAt);
    cam = make("OrbitCam");
    cam->transform()->setPosition(hubAt + offset);
    cam->transform()->lookAt(hubAt);
    orbit = cam->addComponent<Smooth_Look_At>();
    orbit->OrbitDegrees = degrees;
    if (withTarget) orbit->target = hub->transform();
  }
  // Where the camera should be after turning `degrees` about the hub's vertical.
  Vec3 expected(float degrees) const {
    return hubAt + math::angleAxis(degrees, Vec3(0, 1, 0)) * offset;
  }
  float dist(const Vec3& want) const { return glm::length(cam->transform()->position() - want); }
};

// An OrbitDegrees of 11 turns 10 degrees a frame, so 9 frames reach 90 and 27 more close the
// circle at 360. The frame counts are the same for each dt: a step scaled by frame time would turn
// 20 times further at 0.1 s than at 0.005 s.
TEST_F(Orbit, TurnsOrbitDegreesOver11PerFrameWhateverTheFrameTime) {
  for (double dt : {0.005, 0.02, 0.1}) {
    SCOPED_TRACE(dt);
    eng().reset();
    build(11);  // 10 degrees a frame
    step(9, dt);
    EXPECT_LT(dist(expected(90)), 1e-3f);
    // The view turned with it: still aimed at the hub.
    EXPECT_LT(aimError(*cam->transform(), hubAt), 0.05f);
    step(27, dt);
    EXPECT_LT(dist(expected(360)), 1e-3f);
  }
  // With a target, an empty store list is no fault.
  EXPECT_TRUE(loggedErrors().empty());
}

TEST_F(Orbit, StepFollowsTheTimeScale) {
  struct Case {
    float scale;
    float perFrame;
  };
  // Three frames turn 0, 15, 30 and 60 degrees; at scale 0 the camera must stay at its start.
  for (Case c : {Case{0, 0}, Case{0.5f, 5}, Case{1, 10}, Case{2, 20}}) {
    SCOPED_TRACE(c.scale);
    eng().reset();
    build(11);
    Time::setTimeScale(c.scale);
    step(3, kDt);
    EXPECT_LT(dist(expected(3 * c.perFrame)), 1e-3f);
  }
}

TEST_F(Orbit, WithoutSmoothItOnlyLooksAtTheTarget) {
  build(11);
  orbit->smooth = false;
  // In 0.6 s the hub travels 12 units along z. One frame's 0.4 units is about one degree seen from
  // the camera, so the aim has to use the hub's position after its move in that frame.
  hub->addComponent<CamTestMover>()->speed = 20;
  step(30, kDt);
  EXPECT_EQ(cam->transform()->position(), hubAt + offset);
  EXPECT_LT(aimError(*cam->transform(), hub->transform()->position()), 0.05f);
  EXPECT_GT(glm::length(hub->transform()->position() - hubAt), 10);
}

TEST_F(Orbit, WithoutATargetItCirclesTheChosenStoreAircraftSlowly) {
  // Store aircraft 0 is the choice when the store has not changed it.
  ASSERT_EQ(Smooth_Look_At::storePlaneNumber(), 0);
  // Here 100 gives one degree a frame, while with a target 11 gives ten.
  build(100, false);
  Object* other = make("Aircraft1");
  other->transform()->setPosition({-50, 0, 0});
  // The second entry is a decoy: an orbit about it would be centred on x -50 and miss the expected
  // place.
  orbit->target2 = {hub->transform(), other->transform()};
  // glm takes w first, so this is the identity rotation: the view faces +z while the hub lies
  // towards -x.
  cam->transform()->setRotation(Quat(1, 0, 0, 0));  // looking away; the orbit re-aims it
  step(90, kDt);  // one degree a frame
  EXPECT_LT(dist(expected(90)), 1e-3f);
  EXPECT_LT(aimError(*cam->transform(), hubAt), 0.05f);
  EXPECT_TRUE(loggedErrors().empty());
}

// The place reached after 9 frames settles both questions: the circle is centred on the hub, and
// the step is the ten degrees used with a target.
TEST_F(Orbit, TargetWinsOverTheStoreAircraft) {
  build(11);
  Object* other = make("Aircraft0");
  other->transform()->setPosition({-50, 0, 0});
  orbit->target2 = {other->transform()};
  step(9, kDt);
  EXPECT_LT(dist(expected(90)), 1e-3f);
}

// An empty list has no entry for aircraft 0. The ten frames must log one message in total, not one
// each, and it has to name the field to fill in.
TEST_F(Orbit, ShortStoreListIsLoggedAndNothingMoves) {
  build(100, false);
  step(10, kDt);
  EXPECT_EQ(cam->transform()->position(), hubAt + offset);
  ASSERT_EQ(loggedErrors().size(), 1u);
  EXPECT_NE(loggedErrors()[0].find("target2"), std::string::npos);
}

TEST_F(Orbit, StoreEntryByAircraftNumber) {
  std::vector<Object*> objs;
  std::vector<Ref<Transform>> seven, three;
  for (int i = 0; i < 7; ++i) {
    objs.push_back(make("Aircraft" + std::to_string(i)));
    seven.push_back(objs.back()->transform());
    if (i < 3) three.push_back(objs.back()->transform());
  }
  struct Case {
    const std::vector<Ref<Transform>>* list;
    int number;
    const char* name;  // nullptr: no entry
  };
  // Numbers -1 and 7 lie just outside the seven entries, and 6 is the last valid one. Number 5
  // fits the long list but not the short one, so the bound must come from the list passed in.
  const Case cases[] = {{&seven, -1, nullptr},    {&seven, 0, "Aircraft0"},
                        {&seven, 3, "Aircraft3"}, {&seven, 6, "Aircraft6"},
                        {&seven, 7, nullptr},     {&three, 2, "Aircraft2"},
                        {&three, 5, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    Transform* t = Smooth_Look_At::entryFor(*c.list, c.number);
    if (!c.name) {
      EXPECT_EQ(t, nullptr);
    } else {
      ASSERT_NE(t, nullptr);
      EXPECT_EQ(t->object()->name(), c.name);
    }
  }
}

}  // namespace
}  // namespace aero::test
