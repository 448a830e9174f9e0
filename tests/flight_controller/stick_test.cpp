// The on-screen stick: its geometry, the knob's travel, the dead zone and shaping, the touch
// pad with the direction buttons, several sticks sharing one position, and the desktop keys
// and gamepad.
#include <functional>

#include "flight/aircraft_handle.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/screen_rect.h"
#include "shell/player_settings.h"
#include "support/harness.h"

namespace aero::test {
namespace {

// Sticks are built directly on the engine fixture without an aircraft, and the tests read the
// shared static position that they write.
class FlightStick : public EngineTest {
 protected:
  // A stick with its rectangle; `configure` sets fields before its creation.
  template <class F>
  Aircraft_Handle* stick(const std::string& name, F configure, const std::string& texture = "handle") {
    Object* o = make(name);
    // The object stays inactive until its fields are set, because the stick works out its geometry
    // and zone when it starts. Fields set after activation would come too late for that.
    o->setActive(false);
    // The rectangle is added before the stick, which works on it, and the texture decides later
    // whether a touch pad takes this rectangle as its zone.
    o->addComponent<ScreenRect>()->texture = texture;
    auto* s = o->addComponent<Aircraft_Handle>();
    configure(*s);
    o->setActive(true);
    return s;
  }
  Aircraft_Handle* stick() {
    return stick("Stick", [](Aircraft_Handle&) {});
  }
  static ScreenRect* rectOf(Aircraft_Handle* s) { return s->getComponent<ScreenRect>(); }
  Input& in() { return Input::get(); }
  // The position is a static of the class, so it is the same whichever stick is asked, and the
  // tests with several sticks rely on that.
  Vec2 pos() const { return Aircraft_Handle::position; }
};

// The rest centre of the knob at 1280 x 720.
const Vec2 kCentre{998.4f + 96, 79.2f + 96};

TEST_F(FlightStick, GeometryFollowsTheScreenSize) {
  struct Case {
    int w, h;
    // The rest rectangle is a square whose side is 15 percent of the screen width. It starts at 78
    // percent of the width and 11 percent of the height: at 800 x 600 that is x 624, y 66 and side
    // 120. The side ignores the height, so a 4:3 screen gets a square too.
    Rect rest;
  };
  for (Case c : {Case{1280, 720, {998.4f, 79.2f, 192, 192}}, Case{1920, 1080, {1497.6f, 118.8f, 288, 288}},
                 Case{800, 600, {624, 66, 120, 120}}}) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    SetUp();
    // The screen size is set before the stick is created, since the geometry is derived from it at
    // the start.
    in().setScreenSize(c.w, c.h);
    Aircraft_Handle* s = stick();
    step(1);
    const float half = c.rest.width / 2;
    EXPECT_NEAR(s->defaultRect.x, c.rest.x, 1e-3f);
    EXPECT_NEAR(s->defaultRect.y, c.rest.y, 1e-3f);
    EXPECT_NEAR(s->defaultRect.width, c.rest.width, 1e-3f);
    EXPECT_NEAR(s->defaultRect.height, c.rest.height, 1e-3f);
    EXPECT_EQ(rectOf(s)->rect(), s->defaultRect);
    EXPECT_NEAR(s->guiTouchOffset.x, half, 1e-3f);
    EXPECT_NEAR(s->guiTouchOffset.y, half, 1e-3f);
    EXPECT_NEAR(s->guiCenter.x, c.rest.x + half, 1e-3f);
    EXPECT_NEAR(s->guiCenter.y, c.rest.y + half, 1e-3f);
    // The boundary limits the corner of the rectangle, not its centre, which is why it is the rest
    // corner plus and minus half the side.
    EXPECT_NEAR(s->guiBoundary.min.x, c.rest.x - half, 1e-3f);
    EXPECT_NEAR(s->guiBoundary.min.y, c.rest.y - half, 1e-3f);
    EXPECT_NEAR(s->guiBoundary.max.x, c.rest.x + half, 1e-3f);
    EXPECT_NEAR(s->guiBoundary.max.y, c.rest.y + half, 1e-3f);
    EXPECT_EQ(s->joy_Texture, "handle");
    TearDown();
  }
}

// The travel is half the knob's side of 192, so a finger 48 pixels from the centre gives 48 / 96 =
// 0.5. Farther out the knob stops at its limit and the position stays at 1 or -1 on that axis.
TEST_F(FlightStick, TheKnobTravelsNinetySixPixelsEachWayAndSpansMinusOneToOne) {
  Aircraft_Handle* s = stick();
  step(1);
  struct Move {
    Vec2 to;
    Vec2 expected;
  };
  // Pressing on the exact centre gives zero deflection, so the moves below measure only the drag.
  // Finger 3 is used to show that the latch stores the finger's id and not its place in a list.
  in().fingerDown(3, kCentre);
  step(1);
  EXPECT_EQ(s->lastFingerId, 3);
  EXPECT_TRUE(s->IsFingerDown());
  EXPECT_NEAR(pos().x, 0, 1e-5f);
  EXPECT_NEAR(pos().y, 0, 1e-5f);
  // The axes are limited separately: the last move is at its limit in x and still reads 30 / 96 =
  // 0.3125 in y.
  for (Move m : {Move{kCentre + Vec2(48, 0), {0.5f, 0}}, Move{kCentre + Vec2(0, -24), {0, -0.25f}},
                 Move{kCentre + Vec2(96, 96), {1, 1}}, Move{{2000, 700}, {1, 1}},
                 Move{{0, 0}, {-1, -1}}, Move{kCentre + Vec2(-96, 30), {-1, 0.3125f}}}) {
    SCOPED_TRACE(std::to_string(m.to.x) + ", " + std::to_string(m.to.y));
    in().fingerMove(3, m.to);
    step(1);
    EXPECT_NEAR(pos().x, m.expected.x, 1e-4f);
    EXPECT_NEAR(pos().y, m.expected.y, 1e-4f);
  }
  EXPECT_NEAR(rectOf(s)->x, 998.4f - 96, 1e-3f) << "the knob at its left limit";
  // Lifting the finger undoes three things in one frame: the latch goes back to -1, the position
  // to zero and the knob to its rest rectangle.
  in().fingerUp(3);
  step(1);
  EXPECT_EQ(s->lastFingerId, -1);
  EXPECT_EQ(pos(), Vec2(0, 0));
  EXPECT_EQ(rectOf(s)->rect(), s->defaultRect);
}

// What counts is where a finger is now, not where it first went down. Finger 0 starts outside and
// latches when it is dragged onto the knob, while finger 1 stays outside and never does.
TEST_F(FlightStick, TouchesThatMissTheStickAreIgnored) {
  Aircraft_Handle* s = stick();
  step(1);
  in().fingerDown(0, {100, 100});
  step(1);
  in().fingerMove(0, kCentre + Vec2(50, 50));  // a drag onto the knob from elsewhere latches
  step(1);
  EXPECT_EQ(s->lastFingerId, 0);
  in().fingerUp(0);
  step(2);
  in().fingerDown(1, {10, 700});
  step(3);
  EXPECT_EQ(s->lastFingerId, -1);
  EXPECT_EQ(pos(), Vec2(0, 0));
}

// With normalize on, the range beyond the dead zone is stretched back to the full one: (0.7 - 0.2)
// / (1 - 0.2) = 0.625, with the sign kept. Full deflection therefore still gives 1, and the output
// starts from 0 at the edge of the dead zone without a jump.
TEST_F(FlightStick, DeadZoneAndShaping) {
  struct Case {
    float raw;  // knob offset as a fraction of its travel
    Vec2 deadZone;
    // Rounding works only together with normalize, as the row with 0.5 and no rescaling shows.
    // roundAxis sets roundHorizontal for axis 0 and roundVertical for axis 1.
    bool normalize, roundAxis;
    float expected;
  };
  const Case cases[] = {
      {0.5f, {0.2f, 0.2f}, true, true, 0},         // 0.375, then snapped to 0
      {0.7f, {0.2f, 0.2f}, true, true, 1},         // 0.625, then snapped to 1
      {-0.7f, {0.2f, 0.2f}, true, true, -1},
      {0.5f, {0.2f, 0.2f}, true, false, 0.375f},
      {0.7f, {0.2f, 0.2f}, true, false, 0.625f},
      {-0.5f, {0.2f, 0.2f}, true, false, -0.375f},
      {0.1f, {0.2f, 0.2f}, true, true, 0},         // inside the dead zone
      {0.1f, {0.2f, 0.2f}, false, false, 0},
      {0.5f, {0.2f, 0.2f}, false, true, 0.5f},     // no rescale: nothing to snap
      {0.3f, {0, 0}, false, false, 0.3f},
      {1.0f, {0.2f, 0.2f}, true, false, 1},
  };
  // The same table runs on both axes, so a shaping rule applied to only one of them is caught.
  for (int axis : {0, 1}) {
    for (const Case& c : cases) {
      SCOPED_TRACE("axis " + std::to_string(axis) + " raw " + std::to_string(c.raw) + " dead " +
                   std::to_string(c.deadZone.x) + (c.normalize ? " normalized" : "") +
                   (c.roundAxis ? " rounded" : ""));
      SetUp();
      Aircraft_Handle* s = stick("Stick", [&](Aircraft_Handle& h) {
        h.deadZone = c.deadZone;
        h.normalize = c.normalize;
        (axis == 0 ? h.roundHorizontal : h.roundVertical) = c.roundAxis;
      });
      step(1);
      // The finger first latches at the centre and moves a frame later, so the offset is a drag of
      // the held knob.
      in().fingerDown(0, kCentre);
      step(1);
      Vec2 offset{0, 0};
      // The travel is 96 pixels at the default screen size, which turns the fraction into a finger
      // position.
      offset[axis] = c.raw * 96;
      in().fingerMove(0, kCentre + offset);
      step(1);
      EXPECT_NEAR(pos()[axis], c.expected, 1e-4f);
      // The axis that was not moved must stay at zero, so the shaping may not leak from one axis
      // to the other.
      EXPECT_NEAR(pos()[1 - axis], 0, 1e-4f);
      EXPECT_EQ(s->lastFingerId, 0);
      TearDown();
    }
  }
}

// press and release are pointers to members, which lets one test body drive all the buttons. axis
// is the index into position: 0 for x, 1 for y.
struct DirectionButton {
  const char* name;
  void (Aircraft_Handle::*press)();
  void (Aircraft_Handle::*release)();
  int axis;
  // The routine writes this value directly, so it may lie far outside the -1 to 1 of a drag.
  float value;
};

// The release methods don't follow one naming pattern: the one for "down" is OnNormalstate, and
// the pairing here is what ties it to OnDownbtnclick.
const DirectionButton kButtons[] = {
    {"up", &Aircraft_Handle::OnupbtnClick, &Aircraft_Handle::UpNormalState, 1, -8},
    {"down", &Aircraft_Handle::OnDownbtnclick, &Aircraft_Handle::OnNormalstate, 1, 8},
    {"left", &Aircraft_Handle::OnleftbtnClick, &Aircraft_Handle::LeftNormalState, 0, -25},
    {"right", &Aircraft_Handle::OnRightbtnClick, &Aircraft_Handle::RightNormalState, 0, 25},
};

// A press starts a routine that waits 0.1 s, writes its value and repeats until the release. The
// finger matters as well, because the position returns to zero when the last finger lifts.
TEST_F(FlightStick, TouchPadButtonsWriteEveryTenthOfASecondUntilTheFingerLifts) {
  const double dt = 1.0 / 32;  // exact frame times: 0.1 s ends in the fourth frame
  for (const DirectionButton& b : kButtons) {
    SCOPED_TRACE(b.name);
    SetUp();
    Aircraft_Handle* s = stick("Pad", [](Aircraft_Handle& h) { h.touchPad = true; });
    step(1, dt);
    EXPECT_EQ(s->touchZone, s->defaultRect) << "a textured pad takes its rectangle as the zone";
    // The finger stays down during the presses so that the pad does not reset the position between
    // the writes.
    in().fingerDown(0, {100, 600});  // the button, outside the pad
    step(1, dt);
    (s->*b.press)();
    // Three frames of 1/32 s make 0.094 s, still inside the first wait, and the fourth makes 0.125
    // s.
    step(3, dt);
    EXPECT_EQ(pos()[b.axis], 0) << "not before 0.1 s";
    step(1, dt);
    EXPECT_EQ(pos()[b.axis], b.value);
    EXPECT_EQ(pos()[1 - b.axis], 0);
    // A foreign value is put in, so that finding the button's value again proves a second write
    // and not a leftover of the first.
    Aircraft_Handle::position[b.axis] = 0.5f;
    step(4, dt);
    EXPECT_EQ(pos()[b.axis], b.value) << "written again 0.1 s later";

    (s->*b.release)();
    in().fingerUp(0);
    step(2, dt);
    EXPECT_EQ(pos(), Vec2(0, 0)) << "the last finger lifted";
    // Eight frames are 0.25 s, longer than two waits, so a routine that survived the release would
    // have written again.
    step(8, dt);
    EXPECT_EQ(pos(), Vec2(0, 0)) << "the routine ended with the release";
    (s->*b.release)();  // releasing again is harmless
    step(1, dt);
    TearDown();
  }
}

TEST_F(FlightStick, TouchPadShowsItsHoldByAlpha) {
  Aircraft_Handle* s = stick("Pad", [](Aircraft_Handle& h) { h.touchPad = true; });
  step(1);
  in().fingerDown(0, kCentre);
  step(1);
  EXPECT_EQ(s->lastFingerId, 0);
  // On a pad the alpha is the sign of being held: 0.15 under a finger and 0.025 once it is gone.
  EXPECT_FLOAT_EQ(rectOf(s)->color.a, 0.15f);
  EXPECT_EQ(pos(), Vec2(0, 0)) << "a pad does not derive the position from the drag";
  in().fingerMove(0, kCentre + Vec2(60, 0));
  step(1);
  // The drag of 60 pixels would read 0.625 on a normal stick. A pad leaves the position to its
  // direction buttons.
  EXPECT_EQ(pos(), Vec2(0, 0));
  in().fingerUp(0);
  step(1);
  EXPECT_FLOAT_EQ(rectOf(s)->color.a, 0.025f);
  EXPECT_EQ(s->lastFingerId, -1);
}

// A finger belongs to one pad at a time. When the second pad latches it, the first must let go,
// although the finger was never lifted.
TEST_F(FlightStick, AFingerMovingOntoASecondPadFreesTheFirst) {
  auto zoned = [](Rect zone) {
    return [zone](Aircraft_Handle& h) {
      h.touchPad = true;
      h.touchZone = zone;
    };
  };
  // Untextured pads keep the zones their scene gave them.
  Aircraft_Handle* a = stick("PadA", zoned({0, 0, 640, 720}), "");
  Aircraft_Handle* b = stick("PadB", zoned({640, 0, 640, 720}), "");
  step(1);
  in().fingerDown(0, {200, 300});
  step(1);
  EXPECT_EQ(a->lastFingerId, 0);
  EXPECT_EQ(b->lastFingerId, -1);
  // x 900 lies in the right half, the zone of PadB, which begins at 640.
  in().fingerMove(0, {900, 300});
  step(1);
  EXPECT_EQ(b->lastFingerId, 0);
  EXPECT_EQ(a->lastFingerId, -1);
  // The pad that was left also gets its resting alpha, so losing the finger to another pad looks
  // the same as a release.
  EXPECT_FLOAT_EQ(rectOf(a)->color.a, 0.025f);
}

// The idle stick updates after the held one, so if it wrote its own zero each frame it would wipe
// out the position of the finger. It has to leave the shared position alone.
TEST_F(FlightStick, AStickAtRestLeavesThePositionToTheHeldOne) {
  Aircraft_Handle* a = stick();
  Aircraft_Handle* b = stick("Left", [](Aircraft_Handle&) {});  // updates after `a` every frame
  step(1);
  // Move `b` to the left of the screen.
  b->defaultRect = {100, 79.2f, 192, 192};
  // The derived geometry has to move along with the rectangle: the centre is 100 + 96 = 196, and
  // the boundary runs from 100 - 96 = 4 to 196. Left as it was, the stick would measure against
  // its old place.
  rectOf(b)->setRect(b->defaultRect);
  b->guiCenter = {196, 175.2f};
  b->guiBoundary.min = {4, -16.8f};
  b->guiBoundary.max = {196, 175.2f};
  in().fingerDown(0, kCentre);
  step(1);
  in().fingerMove(0, kCentre + Vec2(96, 48));
  // Two frames give the idle stick the chance to overwrite the position after it has been set.
  step(2);
  EXPECT_EQ(a->lastFingerId, 0);
  EXPECT_NEAR(pos().x, 1, 1e-4f);
  EXPECT_NEAR(pos().y, 0.5f, 1e-4f);
}

// The list of sticks is static and so outlives a scene. It must be built anew for the second
// scene, or PadA is never told to release the finger that PadB takes over.
TEST_F(FlightStick, SticksOfALaterSceneFindEachOther) {
  const std::string one = R"({"objects": [{"name": "Pad", "components": [
      {"class": "ScreenRect"}, {"class": "Aircraft_Handle", "touchPad": true}]}]})";
  const std::string two = R"({"objects": [
      {"name": "PadA", "components": [{"class": "ScreenRect"},
        {"class": "Aircraft_Handle", "touchPad": true, "touchZone": [0, 0, 640, 720]}]},
      {"name": "PadB", "components": [{"class": "ScreenRect"},
        {"class": "Aircraft_Handle", "touchPad": true, "touchZone": [640, 0, 640, 720]}]}]})";
  loadScene(one, "One");
  step(2);
  // This is the condition that makes the test meaningful: the flag is already set by the first
  // scene when the second one loads.
  ASSERT_TRUE(Aircraft_Handle::enumeratedJoysticks);
  loadScene(two, "Two");
  step(1);
  auto* a = eng().find("PadA")->getComponent<Aircraft_Handle>();
  auto* b = eng().find("PadB")->getComponent<Aircraft_Handle>();
  in().fingerDown(0, {200, 300});
  step(1);
  ASSERT_EQ(a->lastFingerId, 0);
  in().fingerMove(0, {900, 300});
  step(1);
  EXPECT_EQ(b->lastFingerId, 0);
  EXPECT_EQ(a->lastFingerId, -1) << "the second scene's sticks are in the list";
  // Exactly two entries mean that the stick of the first scene is gone from the list and that
  // neither new one is listed twice.
  EXPECT_EQ(Aircraft_Handle::joysticks.size(), 2u);
}

// Up is -1 in y and opposite keys cancel out. A small gamepad deflection such as 0.1 is taken as
// rest, while 0.3 passes unchanged. A pressed key shuts out the whole gamepad and not just its own
// axis: Right with LeftY at 0.9 gives y 0.
TEST_F(FlightStick, KeysAndGamepadDriveTheStickWhileNoFingerHoldsIt) {
  struct Case {
    std::vector<std::string> keys;
    Vec2 pad;
    Vec2 expected;
  };
  const Case cases[] = {
      {{"Right"}, {0, 0}, {1, 0}},    {{"Left"}, {0, 0}, {-1, 0}},   {{"Up"}, {0, 0}, {0, -1}},
      {{"Down"}, {0, 0}, {0, 1}},     {{"D"}, {0, 0}, {1, 0}},       {{"A"}, {0, 0}, {-1, 0}},
      {{"W"}, {0, 0}, {0, -1}},       {{"S"}, {0, 0}, {0, 1}},       {{"Up", "Right"}, {0, 0}, {1, -1}},
      {{"Left", "Right"}, {0, 0}, {0, 0}},
      {{}, {0.8f, 0.5f}, {0.8f, 0.5f}}, {{}, {-0.3f, -1}, {-0.3f, -1}},
      {{}, {0.1f, -0.05f}, {0, 0}},   // a pad's drift at rest
      {{"Right"}, {0, 0.9f}, {1, 0}},  // keys before the pad
  };
  // A touch pad ignores drags but must still obey keys and gamepad, so the table runs for both
  // forms.
  for (bool pad : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(pad ? "touch pad, " : "stick, ") + std::to_string(c.keys.size()) +
                   " keys, pad " + std::to_string(c.pad.x) + " " + std::to_string(c.pad.y));
      SetUp();
      stick("Stick", [pad](Aircraft_Handle& h) { h.touchPad = pad; });
      step(1);
      for (auto& k : c.keys) in().keyDown(k);
      in().setGamepadAxis(GamepadAxis::LeftX, c.pad.x);
      in().setGamepadAxis(GamepadAxis::LeftY, c.pad.y);
      step(1);
      EXPECT_NEAR(pos().x, c.expected.x, 1e-6f);
      EXPECT_NEAR(pos().y, c.expected.y, 1e-6f);
      // Keys and axes are released while the stick still runs, so that the check below can see it
      // return to zero.
      for (auto& k : c.keys) in().keyUp(k);
      in().setGamepadAxis(GamepadAxis::LeftX, 0);
      in().setGamepadAxis(GamepadAxis::LeftY, 0);
      step(1);
      EXPECT_EQ(pos(), Vec2(0, 0));
      TearDown();
    }
  }
}

TEST_F(FlightStick, AFingerOnTheStickOverridesTheKeys) {
  stick();
  step(1);
  // The key stays down through the whole test. That is what lets it take over again after the
  // finger lifts.
  in().keyDown("Left");
  in().fingerDown(0, kCentre);
  step(1);
  in().fingerMove(0, kCentre + Vec2(48, 0));
  step(1);
  // The finger replaces the key's value and is not added to it: 48 / 96 = 0.5, with nothing left
  // of the -1.
  EXPECT_NEAR(pos().x, 0.5f, 1e-4f);
  in().fingerUp(0);
  step(2);
  EXPECT_EQ(pos(), Vec2(-1, 0)) << "the key again once the finger is gone";
}

TEST_F(FlightStick, KeysGoThroughTheDeadZoneShaping) {
  stick("Stick", [](Aircraft_Handle& h) {
    h.deadZone = {0.2f, 0.2f};
    h.normalize = true;
  });
  step(1);
  in().setGamepadAxis(GamepadAxis::LeftX, 0.6f);
  step(1);
  // The gamepad value takes the same path as a drag: (0.6 - 0.2) / (1 - 0.2) = 0.5.
  EXPECT_NEAR(pos().x, 0.5f, 1e-5f);
}

// The player's inverted pitch flips the pitch of the finger on the stick, its keys and the
// gamepad alike, and leaves roll alone.
TEST_F(FlightStick, InvertedPitchFlipsThePitchOfEveryInputPathAndNotTheRoll) {
  struct Path {
    const char* name;
    // The action runs after the stick has been created. It needs std::function because these
    // lambdas capture the fixture, which a plain function pointer can't do.
    std::function<void()> press;
    Vec2 plain;  // the position with pitch not inverted
  };
  const Path paths[] = {
      {"finger", [this] {
         // The finger has to latch in a frame of its own before it moves; the loop's step then
         // handles the move of 24 / 96 = 0.25 and 48 / 96 = 0.5.
         in().fingerDown(0, kCentre);
         step(1);
         in().fingerMove(0, kCentre + Vec2(24, 48));
       }, {0.25f, 0.5f}},
      {"key Up", [this] { in().keyDown("Up"); }, {0, -1}},
      {"key S", [this] { in().keyDown("S"); }, {0, 1}},
      {"gamepad", [this] {
         in().setGamepadAxis(GamepadAxis::LeftX, -0.5f);
         in().setGamepadAxis(GamepadAxis::LeftY, 0.8f);
       }, {-0.5f, 0.8f}},
  };
  for (const Path& p : paths) {
    for (bool invert : {false, true}) {
      SCOPED_TRACE(std::string(p.name) + (invert ? ", inverted" : ""));
      SetUp();
      // The preference is stored between SetUp and the creation of the stick, so it is in place
      // whenever the stick reads it.
      if (invert) Prefs::global().setInt(player_settings::kInvertPitch, 1);
      stick();
      step(1);
      p.press();
      step(1);
      EXPECT_NEAR(pos().x, p.plain.x, 1e-4f);
      // Only y changes its sign. The x check above uses the same expected value in both runs.
      EXPECT_NEAR(pos().y, (invert ? -1 : 1) * p.plain.y, 1e-4f);
      TearDown();
    }
  }
}

}  // namespace
}  // namespace aero::test
