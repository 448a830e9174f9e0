// The turning props: the fixed spinners and Translate move by the same amount each frame at
// any frame time; Rotator turns by degrees per second of game time.

#include "platform/core/engine.h"
#include "props/fixture.h"
#include "props/rotate_family.h"
#include "props/rotator.h"
#include "props/translate.h"

namespace aero::test {
namespace {

class Spinners : public PropsTest {};

TEST_F(Spinners, EachSpinnerTurnsItsOwnAmountPerFrameWhateverTheFrameTime) {
  struct Case {
    const char* cls;
    Vec3 turn;  // degrees per frame
  };
  const Case cases[] = {
      {"Rotate1", {0, 0, 1}},       {"Rotate2", {0, 0, -1}},    {"Rotate3", {0, 0, 1.5f}},
      {"Rotate4", {0, 0, -1.2f}},   {"Rotate5", {0, -4.5f, 0}}, {"Rotate6", {0, -15, 0}},
      {"Rotate7", {0, -15, 0}},     {"Rotate8", {0, -25, 0}},
  };
  constexpr int kFrames = 5;
  for (const Case& c : cases) {
    for (double dt : {0.01, 0.1}) {
      SCOPED_TRACE(testing::Message() << c.cls << " at " << dt);
      eng().reset();
      Object* o = turned();
      const ClassInfo* cls = Registry::get().find(c.cls);
      ASSERT_NE(cls, nullptr);
      o->addComponent(*cls);
      step(kFrames, dt);
      EXPECT_TRUE(turnedBy(o, c.turn * static_cast<float>(kFrames)));
    }
  }
  EXPECT_TRUE(loggedErrors().empty());
}

TEST_F(Spinners, RotatorTurnsSpeedDegreesPerSecondAboutEachFlaggedAxis) {
  struct Case {
    const char* name;
    bool Rotator::*flag;
    Vec3 axis;
  };
  const Case cases[] = {
      {"ForwardX", &Rotator::ForwardX, {1, 0, 0}},  {"ForwardY", &Rotator::ForwardY, {0, 1, 0}},
      {"ForwardZ", &Rotator::ForwardZ, {0, 0, 1}},  {"ReverseX", &Rotator::ReverseX, {-1, 0, 0}},
      {"ReverseY", &Rotator::ReverseY, {0, -1, 0}}, {"ReverseZ", &Rotator::ReverseZ, {0, 0, -1}},
  };
  for (const Case& c : cases) {
    // 10 frames: 0.2 s turns 6 degrees at 30 per second, 0.5 s turns 15.
    for (auto [dt, degrees] : {std::pair{0.02, 6.0f}, std::pair{0.05, 15.0f}}) {
      SCOPED_TRACE(testing::Message() << c.name << " at " << dt);
      eng().reset();
      Object* o = turned();
      auto* r = o->addComponent<Rotator>();
      r->speed = 30;
      r->*c.flag = true;
      step(10, dt);
      EXPECT_TRUE(turnedBy(o, c.axis * degrees));
    }
  }
}

TEST_F(Spinners, RotatorDefaultsToFiveDegreesPerSecondAndFollowsTheTimeScale) {
  Object* o = turned();
  auto* r = o->addComponent<Rotator>();
  EXPECT_EQ(r->speed, 5);
  r->ForwardZ = true;
  frames(50);  // 1 s
  EXPECT_TRUE(turnedBy(o, Vec3(0, 0, 5)));
  Time::setTimeScale(0);
  frames(50);
  EXPECT_TRUE(turnedBy(o, Vec3(0, 0, 5)));
  Time::setTimeScale(0.5f);
  frames(50);
  EXPECT_TRUE(turnedBy(o, Vec3(0, 0, 7.5f)));
}

TEST_F(Spinners, RotatorForwardAndReverseOnOneAxisCancel) {
  Object* o = turned();
  auto* r = o->addComponent<Rotator>();
  r->speed = 90;
  r->ForwardX = true;
  r->ReverseX = true;
  frames(20);
  EXPECT_TRUE(turnedBy(o, Vec3(0, 0, 0)));
}

// Turns about different axes do not commute: X, Y, Z forward come before X, Y, Z reverse.
TEST_F(Spinners, RotatorAppliesSeveralFlagsInItsOrder) {
  Object* o = turned();
  auto* r = o->addComponent<Rotator>();
  r->speed = 300;
  r->ReverseX = true;
  r->ForwardY = true;
  r->ForwardZ = true;
  step(1, 0.1);  // 30 degrees each
  const Quat expected = math::euler(0, 30, 0) * math::euler(0, 0, 30) * math::euler(-30, 0, 0);
  EXPECT_TRUE(turnedBy(o, expected));
  const Quat flagOrder = math::euler(-30, 0, 0) * math::euler(0, 30, 0) * math::euler(0, 0, 30);
  EXPECT_GT(degreesBetween(expected, flagOrder), 1);  // the order is visible at all
}

TEST_F(Spinners, TranslateTurnsThenMovesAlongItsNewAxesEachFrame) {
  for (double dt : {0.01, 0.1}) {
    SCOPED_TRACE(dt);
    eng().reset();
    Object* o = make("Drifter");
    o->transform()->setPosition(Vec3(1, 2, 3));
    auto* t = o->addComponent<Translate>();
    t->RotationSpeedY = 90;
    t->TranslationSpeedZ = 2;
    step(1, dt);
    // Turned a quarter first, so its forward is the world's x.
    EXPECT_LT(degreesBetween(o->transform()->localRotation(), math::euler(0, 90, 0)), 1e-2f);
    EXPECT_NEAR(glm::distance(o->transform()->position(), Vec3(3, 2, 3)), 0, 1e-4f);
    step(1, dt);  // a half turn: forward is the world's -z
    EXPECT_NEAR(glm::distance(o->transform()->position(), Vec3(3, 2, 1)), 0, 1e-4f);
  }
}

TEST_F(Spinners, TranslateMovesInItsOwnAxes) {
  Object* o = make("Drifter");
  o->transform()->setLocalEulerAngles(Vec3(0, -90, 0));  // its x points along the world's z
  auto* t = o->addComponent<Translate>();
  t->TranslationSpeedX = 0.5f;
  t->TranslationSpeedY = 0.25f;
  frames(4);
  EXPECT_NEAR(glm::distance(o->transform()->position(), Vec3(0, 1, 2)), 0, 1e-4f);
}

}  // namespace
}  // namespace aero::test
