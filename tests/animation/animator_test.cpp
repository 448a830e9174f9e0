// Animator: one clip that runs while the behaviour is enabled.
#include "anim_fixture.h"

namespace aero::test {
namespace {

using AnimatorTest = AnimTest;

constexpr const char* kPulse = R"({"name": "Pulse", "wrap": "loop", "curves": [
  {"property": "localScale.x", "keys": [[0, 1], [1, 2]]}]})";

Animator* animatorOn(Object* o, const std::string& clip, float speed = 1) {
  // Set up while inactive so the first enable already sees the clip.
  bool wasActive = o->activeSelf();
  o->setActive(false);
  auto* a = o->addComponent<Animator>();
  a->clip = clipFrom(clip);
  a->speed = speed;
  // For an object that was active this is the enable that starts the clip.
  o->setActive(wasActive);
  return a;
}

float sx(const Object* o) { return o->transform()->localScale().x; }

TEST_F(AnimatorTest, PlaysWhileEnabledAndRestartsOnEachEnable) {
  Object* ring = make("Ring");
  Animator* a = animatorOn(ring, kPulse);
  EXPECT_TRUE(a->isPlaying());
  step(1, 0.25);
  EXPECT_NEAR(sx(ring), 1.25f, 1e-5);
  // The total is now 1.25 s. The pose wraps to 0.25 s, while time() keeps counting past the
  // length.
  step(4, 0.25);  // looped once
  EXPECT_NEAR(sx(ring), 1.25f, 1e-5);
  EXPECT_NEAR(a->time(), 1.25f, 1e-5);

  a->setEnabled(false);
  EXPECT_FALSE(a->isPlaying());
  step(2, 0.25);
  EXPECT_NEAR(sx(ring), 1.25f, 1e-5);  // the pose holds

  a->setEnabled(true);
  step(2, 0.25);
  EXPECT_NEAR(sx(ring), 1.5f, 1e-5);  // from the start again, not 1.75

  ring->setActive(false);
  step(1, 0.25);
  EXPECT_NEAR(sx(ring), 1.5f, 1e-5);
  // Activating the object counts as an enable too: one frame gives 1.25, where resuming from 1.5
  // would give 1.75.
  ring->setActive(true);
  step(1, 0.25);
  EXPECT_NEAR(sx(ring), 1.25f, 1e-5);
}

TEST_F(AnimatorTest, SpeedAndTimeScale) {
  Object* ring = make("Ring");
  // At speed 2 a frame of 0.25 s advances the clip by 0.5 s.
  Animator* a = animatorOn(ring, kPulse, 2);
  step(1, 0.25);
  EXPECT_NEAR(sx(ring), 1.5f, 1e-5);
  Time::setTimeScale(0);
  step(3, 0.25);
  EXPECT_NEAR(sx(ring), 1.5f, 1e-5);
  Time::setTimeScale(1);
  // From 0.5 s one frame goes back to 0.25 s, so the scale falls from 1.5 to 1.25.
  a->speed = -1;  // backwards from where it is
  step(1, 0.25);
  EXPECT_NEAR(sx(ring), 1.25f, 1e-5);
}

TEST_F(AnimatorTest, OnceClipPlaysThroughAndHolds) {
  Object* barrier = make("Barrier");
  Object* cube = make("Cube", barrier);
  // No wrap is given, so the clip plays once; 0.25 s is half of its 0.5 s.
  Animator* a = animatorOn(barrier, R"({"name": "Open", "curves": [
    {"path": "Cube", "property": "localPosition.y", "keys": [[0, 0], [0.5, 3]]}]})");
  step(1, 0.25);
  EXPECT_NEAR(cube->transform()->localPosition().y, 1.5f, 1e-5);
  step(3, 0.25);
  EXPECT_NEAR(cube->transform()->localPosition().y, 3, 1e-5);
  EXPECT_FALSE(a->isPlaying());
  // Reaching the end stops playback but does not disable the component.
  EXPECT_TRUE(a->enabled());
}

TEST_F(AnimatorTest, WithoutAClipItDoesNothing) {
  Object* o = make("Plain");
  auto* a = o->addComponent<Animator>();
  step(2, 0.25);
  EXPECT_FALSE(a->isPlaying());
  EXPECT_TRUE(loggedErrors().empty());
}

}  // namespace
}  // namespace aero::test
