// The swipe camera: which swipe swings where, the reverse-then-forward swing between sides,
// and the settle times that gate the next swipe (on game time).

#include "cameras/camera_fixture.h"
#include "cameras/rotate_cam.h"
#include "platform/animation/animation.h"
#include "platform/core/log.h"

namespace aero::test {
namespace {

const char* const kLeft = "camera_rot_left";
const char* const kUp = "camera_rot_up";
const char* const kRight = "camera_rot_right";
const char* const kDown = "camera_rot_down";

class SwipeCamera : public CameraTest {
 protected:
  Object* rig = nullptr;
  Animation* anim = nullptr;
  rotate_cam* cam = nullptr;

  // A rig whose clips each take 2 s: left/right turn it -60/+60 about y, up/down -30/+30
  // about x.
  void build() {
    rig = make("CameraRig");
    anim = rig->addComponent<Animation>();
    anim->playAutomatically = false;
    auto clip = [](const char* name, const char* axis, float to) {
      return AnimationClipData::fromJson(Json{
          {"name", name},
          {"curves", Json::array({{{"property", std::string("localEulerAngles.") + axis},
                                   {"keys", Json::array({{0, 0}, {2, to}})}}})}});
    };
    anim->clips = {clip(kLeft, "y", -60), clip(kUp, "x", -30), clip(kRight, "y", 60),
                   clip(kDown, "x", 30)};
    Object* owner = make("SwipeArea");
    cam = owner->addComponent<rotate_cam>();
    cam->camera_obj = rig;
    step(1, kDt);
  }
  void SetUp() override {
    CameraTest::SetUp();
    build();
  }

  void tap() { swipe({640, 360}, {640, 360}); }
  void swipeLeft() { swipe({700, 360}, {580, 360}); }
  void swipeRight() { swipe({500, 360}, {620, 260}); }  // and down on screen

  // The one clip playing, or "" when none.
  std::string playing() const {
    std::string out;
    for (const char* c : {kLeft, kUp, kRight, kDown})
      if (anim->isPlaying(c)) out += out.empty() ? c : std::string("+") + c;
    return out;
  }
  float speed(const char* clip) { return anim->state(clip).speed(); }
  bool anythingScheduled() const {
    for (const char* m : {"left_anim", "right_anim", "up_anim", "set_true_other_l",
                          "set_true_other_r", "set_true_other_u"})
      if (cam->isInvoking(m)) return true;
    return false;
  }
  // Local Euler angles of the rig folded into (-180, 180].
  Vec3 rigAngles() const {
    Vec3 e = rig->transform()->localEulerAngles();
    for (int i = 0; i < 3; ++i)
      if (e[i] > 180) e[i] -= 360;
    return e;
  }
};

// ---- which swipe goes where ---------------------------------------------------------------

struct SwipeCase {
  const char* what;
  Vec2 from, to;
  bool cancel;
  const char* clip;  // "" for no move
};

TEST_F(SwipeCamera, SwipeDirectionPicksTheSide) {
  // dx = from.x - to.x; the vertical test is from.y - to.y > -80.
  const SwipeCase cases[] = {
      {"tap", {640, 360}, {640, 360}, false, kUp},
      {"finger left 100", {700, 360}, {600, 360}, false, kLeft},
      {"finger left 81", {700, 360}, {619, 360}, false, kLeft},
      {"finger left exactly 80", {700, 360}, {620, 360}, false, kUp},
      {"finger right 79", {500, 360}, {579, 360}, false, kUp},
      {"finger right exactly 80", {500, 360}, {580, 360}, false, kRight},
      {"finger right 100 level", {500, 360}, {600, 360}, false, kRight},
      {"finger right 100 and down 100", {500, 360}, {600, 260}, false, kRight},
      {"finger right 100 and up 79", {500, 360}, {600, 439}, false, kRight},
      {"finger right 100 and up 80", {500, 360}, {600, 440}, false, ""},
      {"finger right 100 and up 100", {500, 360}, {600, 460}, false, ""},
      {"cancelled left swipe", {700, 360}, {600, 360}, true, ""},
  };
  for (const SwipeCase& c : cases) {
    SCOPED_TRACE(c.what);
    eng().reset();
    build();
    in().fingerDown(0, c.from);
    step(1, kDt);
    in().fingerMove(0, c.to);
    step(1, kDt);
    if (c.cancel)
      in().fingerCancel(0);
    else
      in().fingerUp(0);
    step(1, kDt);
    EXPECT_EQ(playing(), c.clip);
    EXPECT_EQ(anythingScheduled(), std::string(c.clip) != "");
    if (std::string(c.clip).empty()) {
      // Still in the neutral view: a tap swings up from there.
      tap();
      EXPECT_EQ(playing(), kUp);
      EXPECT_TRUE(cam->isInvoking("set_true_other_u"));
    }
  }
}

// ---- neutral to a side ----------------------------------------------------------------------

TEST_F(SwipeCamera, FromNeutralEveryClipGetsSpeedOneAndTheSideSettlesAfter251) {
  anim->state(kRight).setSpeed(-1);
  anim->state(kUp).setSpeed(3);
  swipeLeft();
  EXPECT_EQ(playing(), kLeft);
  for (const char* c : {kLeft, kUp, kRight, kDown}) EXPECT_FLOAT_EQ(speed(c), 1) << c;
  EXPECT_TRUE(cam->isInvoking("set_true_other_l"));
  EXPECT_FALSE(cam->isInvoking("left_anim"));

  runFor(2.2);
  EXPECT_NEAR(rigAngles().y, -60, 1e-3);
  EXPECT_EQ(playing(), "");
  // 2.26 s after the swipe: still locked, so this swipe is dropped.
  swipeRight();
  EXPECT_EQ(playing(), "");
  EXPECT_FALSE(cam->isInvoking("right_anim"));

  runFor(0.3);  // past 2.51 s
  EXPECT_FALSE(cam->isInvoking("set_true_other_l"));
  swipeRight();
  EXPECT_EQ(playing(), kLeft);
  EXPECT_FLOAT_EQ(speed(kLeft), -1);
  EXPECT_TRUE(cam->isInvoking("right_anim"));
}

TEST_F(SwipeCamera, SwipeTowardsTheCurrentSideDoesNothing) {
  swipeLeft();
  runFor(2.6);
  swipeLeft();
  EXPECT_EQ(playing(), "");
  EXPECT_FALSE(anythingScheduled());
  EXPECT_NEAR(rigAngles().y, -60, 1e-3);
}

// ---- side to side ---------------------------------------------------------------------------

TEST_F(SwipeCamera, LeftToUpReversesLeftThenPlaysUpAndSettlesAfter51) {
  swipeLeft();
  runFor(2.6);
  ASSERT_NEAR(rigAngles().y, -60, 1e-3);

  tap();  // up
  const double swiped = Time::time();
  EXPECT_EQ(playing(), kLeft);
  EXPECT_FLOAT_EQ(speed(kLeft), -1);
  EXPECT_FLOAT_EQ(speed(kUp), 1);
  EXPECT_TRUE(cam->isInvoking("up_anim"));
  EXPECT_TRUE(cam->isInvoking("set_true_other_u"));
  // Backwards from the clip's end: the rig heads back towards 0.
  runFor(1.0);
  EXPECT_NEAR(rigAngles().y, -30, 1.5);

  runFor(1.3);  // 2.3 s: the left clip is back at its start, up not begun
  EXPECT_NEAR(rigAngles().y, 0, 1e-3);
  EXPECT_EQ(playing(), "");
  runFor(0.3);  // 2.6 s: up plays forwards
  EXPECT_EQ(playing(), kUp);
  EXPECT_FALSE(cam->isInvoking("up_anim"));

  // Swipes during the move are dropped, up to 5.1 s after the first.
  while (Time::time() - swiped < 4.9) step(1, kDt);
  swipeRight();
  EXPECT_FALSE(cam->isInvoking("right_anim"));
  EXPECT_EQ(playing(), "");
  EXPECT_NEAR(rigAngles().x, -30, 1e-3);
  EXPECT_NEAR(rigAngles().y, 0, 1e-3);

  while (Time::time() - swiped < 5.15) step(1, kDt);
  swipeRight();
  EXPECT_EQ(playing(), kUp);
  EXPECT_FLOAT_EQ(speed(kUp), -1);
  EXPECT_TRUE(cam->isInvoking("right_anim"));
  runFor(5.2);
  EXPECT_NEAR(rigAngles().x, 0, 1e-3);
  EXPECT_NEAR(rigAngles().y, 60, 1e-3);
}

TEST_F(SwipeCamera, SettleTimesRunOnGameTime) {
  Time::setTimeScale(0.5f);
  swipeLeft();
  runFor(4.8);  // 2.4 s of game time (plus the swipe's frames)
  swipeRight();
  EXPECT_FALSE(cam->isInvoking("right_anim"));
  runFor(0.4);
  swipeRight();
  EXPECT_TRUE(cam->isInvoking("right_anim"));
}

TEST_F(SwipeCamera, ScheduledClipCallPlaysItsSideForwards) {
  anim->state(kRight).setSpeed(-1);
  cam->right_anim();
  EXPECT_EQ(playing(), kRight);
  EXPECT_FLOAT_EQ(speed(kRight), 1);
  // Mid-move: every side is locked.
  tap();
  EXPECT_EQ(playing(), kRight);
  EXPECT_FALSE(anythingScheduled());
  cam->set_true_other_r();
  swipeRight();
  EXPECT_FALSE(anythingScheduled());
  swipeLeft();
  EXPECT_TRUE(cam->isInvoking("left_anim"));
}

TEST_F(SwipeCamera, WithoutARigSwipesAreLoggedNotFatal) {
  eng().reset();
  clearLoggedErrors();
  Object* owner = make("SwipeArea");
  cam = owner->addComponent<rotate_cam>();
  step(1, kDt);
  swipeLeft();
  tap();
  ASSERT_EQ(loggedErrors().size(), 1u);
  EXPECT_NE(loggedErrors()[0].find("rotate_cam on SwipeArea"), std::string::npos);
  EXPECT_FALSE(cam->isInvoking("set_true_other_l"));
}

}  // namespace
}  // namespace aero::test
