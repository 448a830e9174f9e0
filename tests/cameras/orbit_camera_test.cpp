// The touch orbit: drifting inside its band and turning at the ends, drags inside the steering
// band of the screen picking the direction, the clamp while a finger is down, the pause, the
// instance and the frozen body.

#include <algorithm>

#include "cameras/camera_fixture.h"
#include "cameras/smooth_mouse_look.h"
#include "platform/core/log.h"
#include "platform/physics/physics.h"

namespace aero::test {
namespace {

class OrbitCamera : public CameraTest {
 protected:
  static constexpr double kFrame = 0.05;
  Object* cam = nullptr;
  Object* focus = nullptr;
  SmoothMouseLook* look = nullptr;

  SmoothMouseLook* build(float startX = 295) {
    focus = make("Focus");
    focus->transform()->setPosition({startX, 0, 10});
    cam = make("OrbitCam");
    cam->transform()->setPosition({startX, 5, -20});
    look = cam->addComponent<SmoothMouseLook>();
    look->Look_At = focus->transform();
    return look;
  }
  float camX() const { return cam->transform()->position().x; }
  void frames(int n) { step(n, kFrame); }

  // Finger 0 down at `at`, then `moves` frames each moving it by `perFrame`.
  void drag(Vec2 at, Vec2 perFrame, int moves) {
    in().fingerDown(0, at);
    frames(1);
    for (int i = 0; i < moves; ++i) {
      at += perFrame;
      in().fingerMove(0, at);
      frames(1);
    }
  }
  void release() {
    in().fingerUp(0);
    frames(1);
  }
};

TEST_F(OrbitCamera, DriftsBackAndForthInsideTheBandAndKeepsLooking) {
  build();
  frames(20);  // 1 s at 2.25 units per second, first towards -x
  EXPECT_NEAR(camX(), 295 - 2.25f, 0.15f);
  float lo = 1e9f, hi = -1e9f;
  int turns = 0;
  float last = camX(), dir = -1;
  for (int i = 0; i < 800; ++i) {  // 40 s
    frames(1);
    float x = camX();
    lo = std::min(lo, x);
    hi = std::max(hi, x);
    float d = x - last;
    if (d != 0 && (d > 0) != (dir > 0)) {
      ++turns;
      dir = d;
    }
    last = x;
    ASSERT_LT(aimError(*cam->transform(), focus->transform()->position()), 0.05f);
  }
  EXPECT_GT(lo, 282);
  EXPECT_LT(hi, 308);
  EXPECT_LT(lo, 283.5f);
  EXPECT_GT(hi, 306.5f);
  EXPECT_GE(turns, 3);
  // Only x moves.
  EXPECT_FLOAT_EQ(cam->transform()->position().y, 5);
  EXPECT_FLOAT_EQ(cam->transform()->position().z, -20);
}

TEST_F(OrbitCamera, StartOutsideTheBandStaysAtTheStartPosition) {
  build(0);
  for (int i = 0; i < 400; ++i) {
    frames(1);
    ASSERT_FLOAT_EQ(camX(), 0) << "frame " << i;
  }
  EXPECT_LT(aimError(*cam->transform(), focus->transform()->position()), 0.05f);
}

TEST_F(OrbitCamera, LeftDragTurnsTheDriftAndItKeepsThatWayAfterRelease) {
  build();
  frames(20);
  const float before = camX();  // drifting towards -x
  drag({640, 300}, {-20, 0}, 10);
  EXPECT_GT(camX(), before);
  release();
  const float released = camX();
  frames(20);
  EXPECT_GT(camX(), released + 1.5f);
}

TEST_F(OrbitCamera, RightDragHoldsAtTheBandEdgeUntilReleased) {
  build();
  drag({640, 300}, {20, 0}, 5);
  frames(200);  // held still for 10 s: the offset runs into the edge and stops there
  const float held = camX();
  EXPECT_NEAR(held, 282, 0.2f);
  frames(20);
  EXPECT_FLOAT_EQ(camX(), held);
  release();
  frames(40);
  EXPECT_GT(camX(), held + 3);  // drifting back inside
}

TEST_F(OrbitCamera, FingerDownClampsTheOffsetAndLetsGoAnywhere) {
  build();
  drag({640, 300}, {-20, 0}, 5);
  frames(200);
  // -10.2 is the clamp while touching, inside the band, so the camera parks there.
  EXPECT_NEAR(camX(), 295 + 10.2f, 1e-3f);
  // Leaving the steering band and lifting there still ends the steering.
  in().fingerMove(0, {540, 50});
  frames(1);
  release();
  frames(20);
  EXPECT_GT(camX(), 306.5f);
  EXPECT_LT(camX(), 308);
}

TEST_F(OrbitCamera, OnlyTouchesInsideTheSteeringBandSteer) {
  struct Case {
    float y;
    bool steers;
  };
  // A 600 x 1000 screen: the band is y in [220, 220 + 330).
  const Case cases[] = {{100, false}, {219, false}, {220, true}, {400, true},
                        {549, true},  {550, false}, {700, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.y);
    eng().reset();
    in().setScreenSize(600, 1000);
    build();
    frames(20);
    const float before = camX();  // drifting towards -x
    drag({500, c.y}, {-20, 0}, 10);
    release();
    frames(10);
    if (c.steers)
      EXPECT_GT(camX(), before);
    else
      EXPECT_LT(camX(), before - 2);
  }
}

TEST_F(OrbitCamera, StandsStillWhileTheTimeScaleIsZero) {
  build();
  frames(10);
  Time::setTimeScale(0);
  cam->transform()->setPosition({1, 2, 3});
  drag({640, 300}, {-20, 0}, 5);
  release();
  frames(20);
  EXPECT_EQ(cam->transform()->position(), Vec3(1, 2, 3));
  Time::setTimeScale(1);
  frames(1);
  EXPECT_NEAR(camX(), 295 - 2.25f * 0.55f, 0.2f);
  EXPECT_FLOAT_EQ(cam->transform()->position().y, 5);
}

TEST_F(OrbitCamera, InstanceIsTheLastEnabledAndReadsNullOnceDestroyed) {
  EXPECT_FALSE(SmoothMouseLook::instance);
  SmoothMouseLook* first = build();
  EXPECT_EQ(SmoothMouseLook::instance.get(), first);
  Object* other = make("Other");
  auto* second = other->addComponent<SmoothMouseLook>();
  second->Look_At = focus->transform();
  EXPECT_EQ(SmoothMouseLook::instance.get(), second);
  first->setEnabled(false);
  first->setEnabled(true);
  EXPECT_EQ(SmoothMouseLook::instance.get(), first);
  eng().destroy(cam);
  frames(1);
  EXPECT_FALSE(SmoothMouseLook::instance);
}

TEST_F(OrbitCamera, FreezesTheRotationOfItsBodyKeepingOtherConstraints) {
  cam = make("OrbitCam");
  auto* body = cam->addComponent<Rigidbody>();
  body->isKinematic = true;
  body->freezePositionY = true;
  look = cam->addComponent<SmoothMouseLook>();
  look->Look_At = make("Focus")->transform();
  frames(1);
  EXPECT_EQ(body->constraints(), Rigidbody::kFreezeRotation | Rigidbody::kFreezePositionY);
}

TEST_F(OrbitCamera, MissingLookAtIsLoggedOnce) {
  cam = make("OrbitCam");
  cam->transform()->setPosition({295, 5, -20});
  cam->addComponent<SmoothMouseLook>();
  frames(30);
  ASSERT_EQ(loggedErrors().size(), 1u);
  EXPECT_NE(loggedErrors()[0].find("OrbitCam"), std::string::npos);
  EXPECT_LT(camX(), 295);  // it still drifts
}

}  // namespace
}  // namespace aero::test
