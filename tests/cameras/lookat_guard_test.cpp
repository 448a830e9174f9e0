// The look-at components with and without a "Player", the height guard and the spinner.

#include "cameras/cam_controller.h"
#include "cameras/camera_fixture.h"
#include "cameras/lookat_airplan.h"
#include "cameras/lookat_plan.h"
#include "cameras/mover.h"
#include "missions/rotate_me.h"
#include "platform/core/log.h"

namespace aero::test {
namespace {

class LookAt : public CameraTest {
 protected:
  // The rotation is left at identity, which the tests with no visible player compare against.
  Object* watcher(const std::string& name = "Watcher") {
    Object* o = make(name);
    o->transform()->setPosition({0, 2, -30});
    return o;
  }
  // The player both moves and turns, so a watcher that aimed only once would soon be off.
  Object* flying(const Vec3& at) {
    Object* p = player(at);
    auto* m = p->addComponent<CamTestMover>();
    m->speed = 30;
    m->yawRate = 40;
    return p;
  }
};

// ---- LookatPlan -------------------------------------------------------------------------------

TEST_F(LookAt, PlanFollowsThePlayerFoundBeforeItsFirstFrame) {
  Object* plane = flying({20, 10, 0});
  Object* w = watcher();
  w->addComponent<LookatPlan>();
  for (int i = 0; i < 60; ++i) {
    step(1, kDt);
    // The position is read after the step, so the watcher must turn after the plane has moved. One
    // frame's 0.6 units is about half a degree at the start, ten times the tolerance.
    ASSERT_LT(aimError(*w->transform(), plane->transform()->position()), 0.05f) << i;
  }
}

// The lookup happens once. The two frames before the player appears use it up, so the rotation
// must stay exactly as it was, and finding nobody is not logged as an error.
TEST_F(LookAt, PlanIgnoresAPlayerThatAppearsLater) {
  Object* w = watcher();
  w->addComponent<LookatPlan>();
  step(2, kDt);
  const Quat before = w->transform()->rotation();
  flying({20, 10, 0});
  step(30, kDt);
  EXPECT_EQ(w->transform()->rotation(), before);
  EXPECT_TRUE(loggedErrors().empty());
}

TEST_F(LookAt, PlanStopsWhenItsPlayerIsDestroyed) {
  Object* plane = flying({20, 10, 0});
  Object* w = watcher();
  w->addComponent<LookatPlan>();
  step(10, kDt);
  eng().destroy(plane);
  // One frame passes before the rotation is recorded, so the comparison covers only what happens
  // after the destruction.
  step(1, kDt);
  const Quat last = w->transform()->rotation();
  // A new "Player" is not looked up again.
  flying({-20, 0, 0});
  step(20, kDt);
  EXPECT_EQ(w->transform()->rotation(), last);
  EXPECT_TRUE(loggedErrors().empty());
}

// ---- LookatAirplan ----------------------------------------------------------------------------

TEST_F(LookAt, AirplanFollowsWhicheverPlayerExistsEachFrame) {
  // No player exists yet, and the same component must later pick up two different ones in turn,
  // which needs a lookup that is repeated rather than kept from the start.
  Object* w = watcher();
  w->addComponent<LookatAirplan>();
  step(5, kDt);
  EXPECT_EQ(w->transform()->rotation(), Quat(1, 0, 0, 0));  // nobody yet

  // The player flies after the watcher in each frame, so the watcher aims at where the
  // player was when the frame began.
  Object* first = flying({20, 10, 0});
  // Nine frames, then the position is noted, then the tenth runs: `seen` is where the player stood
  // as that tenth frame began.
  step(9, kDt);
  Vec3 seen = first->transform()->position();
  step(1, kDt);
  EXPECT_LT(aimError(*w->transform(), seen), 0.05f);

  eng().destroy(first);
  step(3, kDt);
  const Quat idle = w->transform()->rotation();
  step(3, kDt);
  // With nobody to look at, the watcher keeps its rotation.
  EXPECT_EQ(w->transform()->rotation(), idle);

  Object* second = flying({-40, -5, 10});
  for (int i = 0; i < 30; ++i) {
    // Read before the step for the same reason as above; the new player has to be aimed at from
    // its very first frame.
    seen = second->transform()->position();
    step(1, kDt);
    ASSERT_LT(aimError(*w->transform(), seen), 0.05f) << i;
  }
  EXPECT_TRUE(loggedErrors().empty());
}

// The hidden player carries the tag, and aiming at it would turn the watcher about 45 degrees to
// the side, so an unchanged identity rotation shows that it was passed over.
TEST_F(LookAt, AirplanSkipsAnInactivePlayer) {
  Object* w = watcher();
  w->addComponent<LookatAirplan>();
  Object* hidden = player({30, 0, 0}, "Hidden");
  hidden->setActive(false);
  step(5, kDt);
  EXPECT_EQ(w->transform()->rotation(), Quat(1, 0, 0, 0));
}

// ---- CamController ----------------------------------------------------------------------------

TEST_F(LookAt, HeightGuardHoldsTheStartAnglesAtOrBelowTwenty) {
  struct Case {
    const char* what;
    float parentY;  // the camera's parent sits at this height
    float localY;
    bool restored;
  };
  // The height that counts is the world one, parent plus local, and 20 itself still holds the
  // angles. The last two rows have local heights that would give the opposite answer.
  const Case cases[] = {
      {"low", 0, 5, true},
      {"exactly 20", 0, 20, true},
      {"just above", 0, 20.01f, false},
      {"high", 0, 300, false},
      {"high parent, low local", 15, 10, false},  // world 25
      {"low parent, high local", 30, -15, true},  // world 15
  };
  const Vec3 start{10, 20, 0};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    eng().reset();
    Object* rig = make("Rig");
    rig->transform()->setPosition({0, c.parentY, 0});
    // The parent's yaw makes local and world angles differ, so restoring the start angles as world
    // angles would fail the check.
    rig->transform()->setEulerAngles({0, 45, 0});
    Object* cam = make("Cam", rig);
    cam->transform()->setLocalPosition({0, c.localY, 0});
    cam->transform()->setLocalEulerAngles(start);
    cam->addComponent<CamController>();
    // This frame lets the guard record the start angles before they are overwritten; the next one
    // decides whether the new angles survive.
    step(1, kDt);
    cam->transform()->setLocalEulerAngles({40, 50, 5});
    step(1, kDt);
    const Vec3 want = c.restored ? start : Vec3(40, 50, 5);
    // Compares rotations rather than angle triples, since different triples can describe the same
    // rotation.
    EXPECT_LT(angleBetween(cam->transform()->localRotation(), math::euler(want)), 1e-2f);
  }
}

TEST_F(LookAt, HeightGuardLetsGoOnceTheCameraClimbs) {
  Object* cam = make("Cam");
  cam->transform()->setPosition({0, 10, 0});
  cam->transform()->setEulerAngles({5, 0, 0});
  // Something ahead of the guard swings the camera every frame while it climbs 10 units per
  // second.
  auto* mover = cam->addComponent<CamTestMover>();
  mover->climb = {0, 10, 0};
  mover->yawRate = 90;
  // Added after the mover, so that each frame's swing is already there when the guard runs.
  cam->addComponent<CamController>();
  step(25, kDt);  // y 15: every swing undone
  EXPECT_LT(angleBetween(cam->transform()->localRotation(), math::euler(5, 0, 0)), 1e-2f);
  // The camera passes y 20 after about 1 s, leaving roughly 1 s at 90 degrees per second. The
  // swing kept is therefore near 90 degrees, well over the 45 asked for.
  step(75, kDt);  // y 30: swings keep
  EXPECT_GT(cam->transform()->position().y, 25);
  EXPECT_GT(angleBetween(cam->transform()->localRotation(), math::euler(5, 0, 0)), 45);
}

// ---- rotate_me --------------------------------------------------------------------------------

TEST_F(LookAt, SpinnerTurnsMinusFiveAboutItsOwnZEachFrame) {
  // Ten frames turn -50 degrees whatever their length, because the step does not depend on dt.
  for (double dt : {0.005, 0.05, 0.2}) {
    SCOPED_TRACE(dt);
    eng().reset();
    Object* o = make("Fan");
    const Quat start = math::euler(0, 90, 0);
    o->transform()->setRotation(start);
    o->addComponent<rotate_me>();
    step(10, dt);
    // Multiplying on the right turns about the object's own z. The 90 degree starting yaw puts
    // that axis away from the world's z, so a turn about the wrong one would not match.
    EXPECT_LT(angleBetween(o->transform()->rotation(), start * math::euler(0, 0, -50)), 1e-2f);
  }
}

}  // namespace
}  // namespace aero::test
