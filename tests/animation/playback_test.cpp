// Animation playback: sampling forwards and backwards, wrap modes, speed and time scale,
// play/stop rules, and what the curves drive (transforms, activity, colours, fields, events).
#include <cmath>

#include "anim_fixture.h"

namespace aero::test {
namespace {

// Arm's turn has two slopes, 30 degrees in the first half second and 60 in the second, so 0.75 s
// gives 30 + 30 = 60, where a straight line from 0 to 90 would give 67.5.
constexpr const char* kMove = R"({"name": "Move", "length": 1, "curves": [
  {"path": "", "property": "localPosition.x", "keys": [[0, 0], [1, 10]]},
  {"path": "Arm", "property": "localEulerAngles.z", "keys": [[0, 0], [0.5, 30], [1, 90]]},
  {"path": "Arm", "property": "localScale.y", "keys": [[0, 1], [1, 3]]}]})";

// x goes 0 -> 10 over 1 s under the given wrap.
AnimationClipData slide(const std::string& name, const std::string& wrap = "once",
                        const std::string& property = "localPosition.x") {
  // The arguments are pasted into the JSON unescaped, so they must not contain quotes or
  // backslashes. The length comes from the last key, and each frame of 0.25 s at speed 1 moves the
  // value by 2.5.
  return clipFrom(R"({"name": ")" + name + R"(", "wrap": ")" + wrap + R"(", "curves": [
    {"property": ")" + property + R"(", "keys": [[0, 0], [1, 10]]}]})");
}

float x(const Object* o) { return o->transform()->localPosition().x; }

using Playback = AnimTest;

TEST_F(Playback, ForwardClipSamplesEachFrameAndEndsOnItsLastKey) {
  Object* plane = make("Plane");
  Object* arm = make("Arm", plane);
  // The y of 4 has no curve in the clip; it is checked at the end to show that driving x leaves
  // the other axes alone.
  plane->transform()->setLocalPosition({0, 4, 0});
  Animation* a = animationOn(plane, {clipFrom(kMove)});
  ASSERT_TRUE(a->play("Move"));

  struct Row {
    float x, armZ, armScaleY, time;
    bool playing;
  };
  // One row per frame of 0.25 s. In the last row the pose stays on the final key although the time
  // is already back at 0, so the rewind must not sample the clip again.
  const Row rows[] = {{2.5f, 15, 1.5f, 0.25f, true},
                      {5, 30, 2, 0.5f, true},
                      {7.5f, 60, 2.5f, 0.75f, true},
                      {10, 90, 3, 0, false}};  // ended on the last key; time rewound
  for (const Row& r : rows) {
    step(1, 0.25);
    SCOPED_TRACE(r.x);
    EXPECT_NEAR(x(plane), r.x, 1e-4);
    EXPECT_NEAR(arm->transform()->localEulerAngles().z, r.armZ, 1e-3);
    EXPECT_NEAR(arm->transform()->localScale().y, r.armScaleY, 1e-4);
    EXPECT_NEAR(a->state("Move").time(), r.time, 1e-5);
    EXPECT_EQ(a->isPlaying("Move"), r.playing);
    EXPECT_EQ(a->isPlaying(), r.playing);
  }
  // Channels without a curve keep their values; a stopped clip no longer writes.
  EXPECT_FLOAT_EQ(plane->transform()->localPosition().y, 4);
  EXPECT_FLOAT_EQ(arm->transform()->localScale().x, 1);
  // Moves the object off the clip's last pose; a finished clip that kept writing would pull x back
  // to 10.
  plane->transform()->setLocalPosition({-1, 0, 0});
  step(2, 0.25);
  EXPECT_FLOAT_EQ(x(plane), -1);
}

TEST_F(Playback, PoseLandsBetweenTheFrameCallbacksAndTheAfterFrameCallbacks) {
  Object* o = make("Plane");
  auto* probe = o->addComponent<AnimProbe>();
  Animation* a = animationOn(o, {slide("Move")});
  a->play("Move");
  step(3, 0.25);
  // Clips are sampled after update() and before lateUpdate(). Within one frame update() therefore
  // still sees the previous pose and lateUpdate() the new one: 0 and 2.5 in the first frame.
  EXPECT_EQ(probe->inUpdate, (std::vector<float>{0, 2.5f, 5}));
  EXPECT_EQ(probe->inLateUpdate, (std::vector<float>{2.5f, 5, 7.5f}));
}

TEST_F(Playback, AClipMayHideItsOwnObject) {
  Object* hint = make("Hint");
  Animation* a = animationOn(hint, {clipFrom(R"({"name": "Hide", "wrap": "loop", "curves": [
    {"property": "active", "keys": [[0, 1], [0.5, 0]]},
    {"property": "localPosition.x", "keys": [[0, 0], [1, 10]]}]})")});
  a->play("Hide");
  // The second frame reaches 0.5 s, where the first curve hides the object. The x curve comes
  // after it in the list and must still write its 5 in that frame, even though hiding stops the
  // clip.
  step(2, 0.25);
  EXPECT_FALSE(hint->activeSelf());
  EXPECT_FALSE(a->isPlaying());  // hiding stopped it
  EXPECT_NEAR(x(hint), 5, 1e-4);
  step(2, 0.25);
  EXPECT_NEAR(x(hint), 5, 1e-4);
  EXPECT_TRUE(loggedErrors().empty());
}

TEST_F(Playback, AnglesPastNinetyKeepTurningAboutTheirOwnAxis) {
  // Read back from the rotation, x = 127.5 comes out as (52.5, 180, 180); the next frame must
  // still turn about x only.
  Object* gear = make("Gear");
  Animation* a = animationOn(gear, {clipFrom(R"({"name": "GearRaise", "curves": [
    {"property": "localEulerAngles.x", "keys": [[0, 0], [1, 170]]}]})")});
  a->play("GearRaise");
  const float expected[] = {42.5f, 85, 127.5f, 170};
  for (float angle : expected) {
    step(1, 0.25);
    // Compares where the forward axis points instead of the angles, because one rotation can be
    // read back as different angle triples.
    Vec3 want = math::euler(angle, 0, 0) * Vec3(0, 0, 1);
    Vec3 got = rotated(gear, {0, 0, 1});
    EXPECT_NEAR(got.y, want.y, 1e-4) << angle;
    EXPECT_NEAR(got.z, want.z, 1e-4) << angle;
    // A turn about x alone never moves the forward axis sideways, so any x here means that another
    // axis crept in.
    EXPECT_NEAR(got.x, 0, 1e-4) << angle;
  }
}

TEST_F(Playback, BackwardsFromTheEndToTheFirstKey) {
  // Both ways of reversing: a negative speed alone, or also setting the time to the length.
  for (bool setTime : {false, true}) {
    SCOPED_TRACE(setTime ? "time set to length" : "speed only");
    Object* o = make("Panel");
    Animation* a = animationOn(o, {slide("Close")});
    AnimationState s = a->state("Close");
    s.setSpeed(-1);
    // Without this the time is still 0, and play() has to move a backwards clip to its end by
    // itself; both passes must start at 1.
    if (setTime) s.setTime(s.length());
    ASSERT_TRUE(a->play("Close"));
    EXPECT_FLOAT_EQ(s.time(), 1);
    const float xs[] = {7.5f, 5, 2.5f, 0};
    for (float want : xs) {
      step(1, 0.25);
      EXPECT_NEAR(x(o), want, 1e-4);
    }
    // Running backwards, a once clip ends at its first key, just as it ends at its last key going
    // forwards.
    EXPECT_FALSE(s.isPlaying());
    EXPECT_FLOAT_EQ(s.speed(), -1);  // the speed stays with the clip
    eng().destroyNow(o);
  }
}

TEST_F(Playback, WrapModes) {
  struct Row {
    const char* wrap;
    // Six frames make 1.5 s, half a length past the end, which is where the modes part.
    float xs[6];  // after each 0.25 s frame
    bool playingAfter;
  };
  // At exactly 1 s the loop already shows its start, 0, while the others show 10. At 1.25 s
  // ping-pong is on its way back at 7.5. Once and clamp-forever give the same poses and differ
  // only in that clamp-forever still counts as playing.
  const Row rows[] = {
      {"once", {2.5f, 5, 7.5f, 10, 10, 10}, false},
      {"loop", {2.5f, 5, 7.5f, 0, 2.5f, 5}, true},
      {"ping-pong", {2.5f, 5, 7.5f, 10, 7.5f, 5}, true},
      {"clamp-forever", {2.5f, 5, 7.5f, 10, 10, 10}, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.wrap);
    Object* o = make("Ring");
    Animation* a = animationOn(o, {slide("Pulse", r.wrap)});
    a->play("Pulse");
    for (float want : r.xs) {
      step(1, 0.25);
      EXPECT_NEAR(x(o), want, 1e-4);
    }
    EXPECT_EQ(a->isPlaying("Pulse"), r.playingAfter);
    eng().destroyNow(o);
  }
}

TEST_F(Playback, LoopTimeCountsOnPastTheLength) {
  Object* o = make("Ring");
  Animation* a = animationOn(o, {slide("Pulse", "loop")});
  a->play("Pulse");
  step(6, 0.25);
  // Neither value is wrapped; they are equal here only because the clip is 1 s long.
  EXPECT_NEAR(a->state("Pulse").time(), 1.5f, 1e-5);
  EXPECT_NEAR(a->state("Pulse").normalizedTime(), 1.5f, 1e-5);
}

TEST_F(Playback, SpeedAndTimeScaleScaleTheAdvance) {
  Object* o = make("Panel");
  Animation* a = animationOn(o, {slide("Open", "loop")});
  AnimationState s = a->state("Open");
  a->play("Open");
  step(2, 0.25);
  EXPECT_NEAR(x(o), 5, 1e-4);

  // Speed 0 freezes the clip without stopping it: the time stays at 0.5 and isPlaying() stays
  // true.
  s.setSpeed(0);
  step(3, 0.25);
  EXPECT_NEAR(x(o), 5, 1e-4);
  EXPECT_NEAR(s.time(), 0.5f, 1e-6);
  EXPECT_TRUE(s.isPlaying());

  s.setSpeed(1);
  Time::setTimeScale(0);
  step(3, 0.25);
  EXPECT_NEAR(x(o), 5, 1e-4);
  EXPECT_NEAR(s.time(), 0.5f, 1e-6);

  Time::setTimeScale(0.5f);
  // Half of 0.25 s is added to 0.5, giving 0.625.
  step(1, 0.25);
  EXPECT_NEAR(s.time(), 0.625f, 1e-6);

  Time::setTimeScale(1);
  s.setSpeed(2);
  // Twice 0.25 s is added to 0.625, giving 1.125; the loop shows 0.125 s, so x is 1.25.
  step(1, 0.25);
  EXPECT_NEAR(s.time(), 1.125f, 1e-6);
  EXPECT_NEAR(x(o), 1.25f, 1e-4);
}

TEST_F(Playback, PlayStopsTheOthersAndDoesNotRewindARunningClip) {
  Object* o = make("Rig");
  // The clips drive different axes, so the pose that Left leaves behind can be read while Up runs.
  Animation* a = animationOn(o, {slide("Left"), slide("Up", "once", "localPosition.y")});
  a->play("Left");
  step(2, 0.25);
  ASSERT_NEAR(a->state("Left").time(), 0.5f, 1e-6);

  a->play("Left");  // already playing: goes on from where it is
  step(1, 0.25);
  EXPECT_NEAR(a->state("Left").time(), 0.75f, 1e-6);

  a->play("Up");
  EXPECT_FALSE(a->isPlaying("Left"));
  // Starting another clip also rewinds the one it stops, which is why Left begins at 0 when it is
  // played again below.
  EXPECT_FLOAT_EQ(a->state("Left").time(), 0);
  EXPECT_TRUE(a->isPlaying("Up"));
  step(1, 0.25);
  EXPECT_NEAR(x(o), 7.5f, 1e-4);  // Left's pose stays where it stopped
  EXPECT_NEAR(o->transform()->localPosition().y, 2.5f, 1e-4);

  a->play("Left");  // a stopped clip starts from its start again
  step(1, 0.25);
  EXPECT_NEAR(x(o), 2.5f, 1e-4);
}

TEST_F(Playback, UnknownClipIsALoggedErrorAndChangesNothing) {
  Object* o = make("Rig");
  Animation* a = animationOn(o, {slide("Left")});
  a->play("Left");
  step(1, 0.25);
  // A failed play() must not stop the running clip first.
  EXPECT_FALSE(a->play("Right"));
  EXPECT_TRUE(a->isPlaying("Left"));
  EXPECT_FALSE(a->isPlaying("Right"));
  // An unknown name still gives a handle: it tests as false, ignores what is set on it and reads
  // 0, so callers need no null check before using it.
  AnimationState missing = a->state("Right");
  EXPECT_FALSE(missing);
  missing.setSpeed(5);
  missing.setTime(3);
  EXPECT_FLOAT_EQ(missing.speed(), 0);
  EXPECT_FLOAT_EQ(missing.length(), 0);
  // Stopping an unknown name must not fall back to stopping whatever plays.
  a->stop("Right");
  EXPECT_TRUE(a->isPlaying("Left"));
  step(1, 0.25);
  EXPECT_NEAR(x(o), 5, 1e-4);
  ASSERT_FALSE(loggedErrors().empty());
  // Only the first error is compared, so this test does not fix how many of the calls above log
  // one.
  EXPECT_EQ(loggedErrors().front(), "Animation on Rig: no clip named \"Right\"");
}

TEST_F(Playback, StopRewindsAndLeavesThePose) {
  Object* o = make("Rig");
  Animation* a = animationOn(o, {slide("Left", "loop"), slide("Up", "loop", "localPosition.y")});
  a->play("Left");
  step(2, 0.25);
  a->stop("Up");  // not the playing one
  EXPECT_TRUE(a->isPlaying("Left"));
  a->stop("Left");
  EXPECT_FALSE(a->isPlaying());
  EXPECT_FLOAT_EQ(a->state("Left").time(), 0);
  // Stopping rewinds the time but not the object, so x stays at the 5 reached after two frames.
  step(2, 0.25);
  EXPECT_NEAR(x(o), 5, 1e-4);

  a->play("Up");
  step(1, 0.25);
  // Without a name, whichever clip is playing stops.
  a->stop();
  EXPECT_FALSE(a->isPlaying());
  step(1, 0.25);
  EXPECT_NEAR(o->transform()->localPosition().y, 2.5f, 1e-4);
}

TEST_F(Playback, ActiveKeysSwitchChildrenOnAndOff) {
  Object* hud = make("Hud");
  Object* lamp = make("Lamp", hud);
  Object* blink = make("Blink", make("Panel", hud));
  // Lamp starts hidden, so the first row proves that the key at time 0 switches it on, and that a
  // path still finds an inactive child.
  lamp->setActive(false);
  // Keys of "active" may be written as numbers or as true and false; the two curves use one form
  // each. The second path goes through an intermediate object.
  Animation* a = animationOn(hud, {clipFrom(R"({"name": "Blink", "length": 1, "curves": [
    {"path": "Lamp", "property": "active", "keys": [[0, 1], [0.5, 0], [0.75, 1]]},
    {"path": "Panel/Blink", "property": "active", "keys": [[0, false], [0.5, true]]}]})")});
  a->play("Blink");
  struct Row {
    bool lamp, blink;
  };
  // Rows for 0.25, 0.5, 0.75 and 1 s. A key takes effect in the frame that lands exactly on its
  // time, so Lamp is off only in the second row.
  const Row rows[] = {{true, false}, {false, true}, {true, true}, {true, true}};
  for (const Row& r : rows) {
    step(1, 0.25);
    EXPECT_EQ(lamp->activeSelf(), r.lamp);
    EXPECT_EQ(blink->activeSelf(), r.blink);
  }
}

TEST_F(Playback, ColourChannelsFloatBoolAndEnabledFields) {
  Object* hud = make("Hud");
  Object* panel = make("Panel", hud);
  auto* tint = panel->addComponent<AnimTint>();
  // Colour channels and floats blend, while lit and enabled step at their keys. The curves find
  // the component by class name on the object at the path, not on Hud, which holds the Animation.
  Animation* a = animationOn(hud, {clipFrom(R"({"name": "Fade", "curves": [
    {"path": "Panel", "property": "AnimTint.color.a", "keys": [[0, 1], [1, 0]]},
    {"path": "Panel", "property": "AnimTint.color.r", "keys": [[0, 0], [1, 1]]},
    {"path": "Panel", "property": "AnimTint.level", "keys": [[0, 0], [1, 4]]},
    {"path": "Panel", "property": "AnimTint.lit", "keys": [[0, 0], [0.5, 1]]},
    {"path": "Panel", "property": "AnimTint.enabled", "keys": [[0, 1], [0.75, 0]]}]})")});
  a->play("Fade");
  struct Row {
    float alpha, red, level;
    bool lit, enabled;
  };
  // From the third row on AnimTint is disabled, yet its colour and level still change: disabling a
  // target does not end the curves that drive it.
  const Row rows[] = {{0.75f, 0.25f, 1, false, true},
                      {0.5f, 0.5f, 2, true, true},
                      {0.25f, 0.75f, 3, true, false},
                      {0, 1, 4, true, false}};
  for (const Row& r : rows) {
    step(1, 0.25);
    EXPECT_NEAR(tint->color.a, r.alpha, 1e-5);
    EXPECT_NEAR(tint->color.r, r.red, 1e-5);
    EXPECT_NEAR(tint->level, r.level, 1e-5);
    EXPECT_EQ(tint->lit, r.lit);
    EXPECT_EQ(tint->enabled(), r.enabled);
  }
  // Undriven channels keep their values.
  EXPECT_FLOAT_EQ(tint->color.g, 0.5f);
  EXPECT_FLOAT_EQ(tint->color.b, 0.7f);
}

TEST_F(Playback, MissingTargetsAreLoggedOnceWithTheirPath) {
  Object* hud = make("Hud");
  make("Plain", hud);  // no AnimTint here
  Animation* a = animationOn(hud, {clipFrom(R"({"name": "Fade", "wrap": "loop", "curves": [
    {"path": "Gone", "property": "localPosition.x", "keys": [[0, 0], [1, 1]]},
    {"path": "Plain", "property": "AnimTint.color.a", "keys": [[0, 1], [1, 0]]},
    {"path": "", "property": "localPosition.y", "keys": [[0, 0], [1, 8]]}]})")});
  a->play("Fade");
  // Four frames of 0.125 s make 0.5 s, so y is 4. The two broken curves are met again in each
  // frame but may log only one error each, two in all.
  step(4, 0.125);
  EXPECT_NEAR(hud->transform()->localPosition().y, 4, 1e-4);  // the good curve still runs
  ASSERT_EQ(loggedErrors().size(), 2u);
  EXPECT_EQ(loggedErrors()[0], "animation clip \"Fade\" on Hud: no object at \"Gone\"");
  EXPECT_EQ(loggedErrors()[1], "animation clip \"Fade\": \"AnimTint.color.a\" needs a AnimTint on Hud/Plain");
}

TEST_F(Playback, EventsCallMethodsWhenPlaybackPassesThem) {
  struct Row {
    const char* wrap;
    float speed;
    int frames;  // of 0.25 s
    std::vector<std::string> heard;
  };
  // Events exactly at the start or the end fire as well. Six once frames run past the end without
  // repeating anything. Eight loop frames reach 2 s, and at each wrap "end" comes before the next
  // "start". Ping-pong reports "end" only once at its turning point.
  const Row rows[] = {
      {"once", 1, 6, {"start", "half", "end"}},
      {"once", -1, 6, {"end", "half", "start"}},
      {"loop", 1, 8, {"start", "half", "end", "start", "half", "end", "start"}},
      {"ping-pong", 1, 8, {"start", "half", "end", "half", "start"}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.wrap) + " speed " + std::to_string(r.speed));
    Object* o = make("Show");
    auto* tint = o->addComponent<AnimTint>();
    // The clip has no curves and so no key to derive a length from; it has to state the length
    // that its event at 1 s needs.
    Animation* a = animationOn(o, {clipFrom(R"({"name": "Dance", "length": 1, "wrap": ")" +
                                            std::string(r.wrap) + R"(", "events": [
      {"time": 0, "method": "Ping", "arg": "start"},
      {"time": 0.5, "method": "Ping", "arg": "half"},
      {"time": 1, "method": "Ping", "arg": "end"}]})")});
    // Set before play(), so that the backwards row starts at the end and hears "end" first.
    a->state("Dance").setSpeed(r.speed);
    a->play("Dance");
    step(r.frames, 0.25);
    EXPECT_EQ(tint->heard, r.heard);
    eng().destroyNow(o);
  }
}

TEST_F(Playback, PlaysTheDefaultClipWhenEnabledAndStopsWhenDisabled) {
  Object* menu = make("Menu");
  // The component is filled in while the object is hidden; otherwise its first enable would come
  // before there were any clips to play.
  menu->setActive(false);
  auto* a = menu->addComponent<Animation>();
  a->clips = {slide("Idle", "loop"), slide("MenuIn")};
  // The default is deliberately not the first clip, so playing it proves that the name was used.
  a->clip = "MenuIn";
  menu->setActive(true);
  EXPECT_TRUE(a->isPlaying("MenuIn"));
  step(2, 0.25);
  EXPECT_NEAR(x(menu), 5, 1e-4);

  menu->setActive(false);
  EXPECT_FALSE(a->isPlaying());
  menu->setActive(true);  // shown again: from the start
  step(1, 0.25);
  EXPECT_NEAR(x(menu), 2.5f, 1e-4);

  a->setEnabled(false);
  EXPECT_FALSE(a->isPlaying());
  step(1, 0.25);
  EXPECT_NEAR(x(menu), 2.5f, 1e-4);

  a->clip.clear();  // no default name: the first clip
  a->setEnabled(true);
  EXPECT_TRUE(a->isPlaying("Idle"));

  // With this off, enabling starts nothing, even though there is a first clip to fall back on.
  a->playAutomatically = false;
  a->setEnabled(false);
  a->setEnabled(true);
  EXPECT_FALSE(a->isPlaying());
}

TEST_F(Playback, PlayIsRefusedQuietlyWhileDisabledOrHidden) {
  Object* hud = make("Hud");
  Animation* a = animationOn(hud, {slide("Open")});
  // Otherwise enabling the component or showing the object below would start the clip, and the
  // final checks would not show what became of the refused calls.
  a->playAutomatically = false;
  a->setEnabled(false);
  EXPECT_FALSE(a->play("Open"));
  a->setEnabled(true);
  hud->setActive(false);
  EXPECT_FALSE(a->play("Open"));
  hud->setActive(true);
  // A refused play() is dropped, not kept for later: nothing starts once the object is visible
  // again.
  step(2, 0.25);
  EXPECT_FALSE(a->isPlaying());
  EXPECT_FLOAT_EQ(x(hud), 0);
  EXPECT_TRUE(loggedErrors().empty());
}

TEST_F(Playback, PlayAndStopAreReachableByName) {
  Object* o = make("Panel");
  Animation* a = animationOn(o, {slide("Open"), slide("Close")});
  // "Close" is the second clip, so playing it shows that the argument reaches the method.
  o->sendMessage("Play", std::string("Close"), true);
  EXPECT_TRUE(a->isPlaying("Close"));
  const MethodInfo* stop = a->classInfo().findMethod("Stop");
  ASSERT_NE(stop, nullptr);
  // Invoked with no arguments, the registered method stops whichever clip is playing.
  EXPECT_TRUE(stop->invoke(*a, {}));
  EXPECT_FALSE(a->isPlaying());
  EXPECT_TRUE(loggedErrors().empty());
}

TEST_F(Playback, StateHandleOutlivingItsAnimationReadsEmpty) {
  Object* o = make("Panel");
  Animation* a = animationOn(o, {slide("Open")});
  AnimationState s = a->state("Open");
  s.setSpeed(3);
  EXPECT_TRUE(s);
  EXPECT_FLOAT_EQ(s.speed(), 3);
  eng().destroy(o);
  // The destruction has taken effect by the end of this frame; the handle must notice that by
  // itself, since s is never told.
  step(1);
  EXPECT_FALSE(s);
  EXPECT_FLOAT_EQ(s.speed(), 0);
  s.setTime(1);  // ignored, no crash
}

TEST_F(Playback, ClipsChangedAtRunTimeKeepTheirStatesByName) {
  Object* o = make("Panel");
  Animation* a = animationOn(o, {slide("Open")});
  a->state("Open").setSpeed(2);
  // The insertion shifts Open from index 0 to 1 and may reallocate the list. A state kept by index
  // would hand Open's speed of 2 to Close, and one kept by pointer into the list could dangle.
  a->clips.insert(a->clips.begin(), slide("Close", "once", "localPosition.y"));
  EXPECT_FLOAT_EQ(a->state("Open").speed(), 2);
  EXPECT_FLOAT_EQ(a->state("Close").speed(), 1);
  a->play("Open");
  // At the kept speed of 2, one frame covers 0.5 s, so x is 5.
  step(1, 0.25);
  EXPECT_NEAR(x(o), 5, 1e-4);
}

}  // namespace
}  // namespace aero::test
