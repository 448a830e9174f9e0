// Props on game-time schedules: the blinking sprite, the notice that hides itself and the
// object that removes itself.

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/render/sprite_renderer.h"
#include "props/blink.h"
#include "props/destroy_this.h"
#include "props/disable_this.h"
#include "props/fixture.h"

namespace aero::test {
namespace {

class Blink : public PropsTest {
 protected:
  SpriteRenderer* blinker(Object* parent = nullptr) {
    Object* o = make("Blinker", parent);
    auto* sprite = o->addComponent<SpriteRenderer>();
    o->addComponent<blink>();
    return sprite;
  }
  // Runs `n` frames of `dt` and counts the frames in which the sprite switched.
  int toggles(SpriteRenderer* s, int n, double dt) {
    int count = 0;
    for (int i = 0; i < n; ++i) {
      const bool before = s->enabled();
      step(1, dt);
      count += s->enabled() != before;
    }
    return count;
  }
};

TEST_F(Blink, SwitchesEvery027SecondsOfGameTimeAtAnyFrameTime) {
  for (auto [dt, frames] : {std::pair{0.02, 140}, std::pair{0.05, 56}}) {
    SCOPED_TRACE(dt);
    eng().reset();
    SpriteRenderer* s = blinker();
    // 2.8 s: due at 0.27, 0.54, ... 2.70.
    EXPECT_EQ(toggles(s, frames, dt), 10);
    EXPECT_TRUE(s->enabled());
  }
  EXPECT_TRUE(loggedErrors().empty());
}

TEST_F(Blink, FirstSwitchComes027SecondsAfterItsFirstFrame) {
  SpriteRenderer* s = blinker();
  frames(1);   // first frame at 0.02 s: due at 0.29 s
  frames(13);  // 0.28 s
  EXPECT_TRUE(s->enabled());
  frames(1);
  EXPECT_FALSE(s->enabled());
}

TEST_F(Blink, NoSwitchWhileItsObjectIsNotActiveInTheScene) {
  Object* parent = make("Panel");
  SpriteRenderer* s = blinker(parent);
  frames(15);
  ASSERT_FALSE(s->enabled());
  parent->setActive(false);  // an ancestor hides it; the repeating call goes on
  EXPECT_EQ(toggles(s, 100, kFrame), 0);
  EXPECT_FALSE(s->enabled());
  parent->setActive(true);
  EXPECT_EQ(toggles(s, 14, kFrame), 1);
}

TEST_F(Blink, StandsStillWhileTimeIsStopped) {
  SpriteRenderer* s = blinker();
  Time::setTimeScale(0);
  EXPECT_EQ(toggles(s, 100, kFrame), 0);
}

class DisableThis : public PropsTest {
 protected:
  Object* notice() {
    Object* o = make("Notice");
    o->addComponent<disable_this>();
    return o;
  }
  void pressBack() {
    Input::get().keyDown("Escape");
    frames(1);
    Input::get().keyUp("Escape");
  }
};

TEST_F(DisableThis, HidesItsObjectAfterFourSecondsOfGameTime) {
  Object* o = notice();
  seconds(3.96);
  EXPECT_TRUE(o->activeSelf());
  seconds(0.1);
  EXPECT_FALSE(o->activeSelf());
}

TEST_F(DisableThis, FourSecondsCountGameTime) {
  Object* o = notice();
  Time::setTimeScale(0.5f);
  seconds(7.9);
  EXPECT_TRUE(o->activeSelf());
  seconds(0.2);
  EXPECT_FALSE(o->activeSelf());
}

TEST_F(DisableThis, BackKeyHidesItAtOnce) {
  Object* o = notice();
  seconds(1);
  pressBack();
  EXPECT_FALSE(o->activeSelf());
}

// Each enabling starts the full four seconds again: the earlier wait and flag are gone.
TEST_F(DisableThis, EveryNewEnablingShowsItForTheFullTime) {
  Object* o = notice();
  seconds(3);
  o->setActive(false);
  o->setActive(true);
  seconds(3);  // the first wait would have ended by now
  EXPECT_TRUE(o->activeSelf());
  seconds(1.1);
  EXPECT_FALSE(o->activeSelf());

  o->setActive(true);  // hidden by its own flag: shown again, not hidden at once
  frames(2);
  EXPECT_TRUE(o->activeSelf());
  pressBack();
  ASSERT_FALSE(o->activeSelf());
  o->setActive(true);
  seconds(2);
  EXPECT_TRUE(o->activeSelf());
  EXPECT_TRUE(loggedErrors().empty());
}

TEST_F(DisableThis, DisablingTheComponentAloneAlsoRestartsTheTime) {
  Object* o = notice();
  auto* d = o->getComponent<disable_this>();
  seconds(3);
  d->setEnabled(false);
  d->setEnabled(true);
  seconds(3);
  EXPECT_TRUE(o->activeSelf());
  seconds(1.1);
  EXPECT_FALSE(o->activeSelf());
}

class DestroyThis : public PropsTest {};

TEST_F(DestroyThis, RemovesItsObjectSixSecondsAfterItsFirstFrame) {
  seconds(2);  // it comes later than the game's start
  Object* o = make("Debris");
  Object* child = make("Piece", o);
  o->addComponent<destroyThis>();
  Ref<Object> handle(o), piece(child);
  seconds(5.96);  // its first frame came at 2.02 s
  EXPECT_NE(handle.get(), nullptr);
  seconds(0.1);
  EXPECT_EQ(handle.get(), nullptr);
  EXPECT_EQ(piece.get(), nullptr);
  EXPECT_TRUE(loggedErrors().empty());
}

TEST_F(DestroyThis, CountsGameTimeAndOnlyFromItsFirstFrame) {
  Object* o = make("Debris");
  auto* d = o->addComponent<destroyThis>();
  d->setEnabled(false);  // no first frame yet
  Ref<Object> handle(o);
  seconds(10);
  ASSERT_NE(handle.get(), nullptr);
  d->setEnabled(true);
  Time::setTimeScale(0.01f);
  seconds(100);  // 1 s of game time
  EXPECT_NE(handle.get(), nullptr);
  Time::setTimeScale(1);
  seconds(4.96);
  EXPECT_NE(handle.get(), nullptr);
  seconds(0.06);
  EXPECT_EQ(handle.get(), nullptr);
}

}  // namespace
}  // namespace aero::test
