/*
 * Turns touches, keys, the gamepad and the direction buttons into one static position shared by
 * every stick. Each frame a stick first settles which finger holds it and moves its knob, then
 * gives way if another stick is held, and otherwise derives a value from the knob or the desktop
 * controls and shapes it. The button routines bypass that path and write into the position
 * directly. start() must have measured the resting rectangle first, since both the knob's limits
 * and the conversion to -1..1 come from it.
 */
#include "flight/aircraft_handle.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/render/texture.h"
#include "shell/control_bindings.h"
#include "shell/player_settings.h"

using aero::Vec2;

namespace {

constexpr const char* kKnobTexture = "handle";
// The rest rectangle as fractions of the screen: x and y of its corner, its side (of W).
constexpr float kRestX = 0.78f, kRestY = 0.11f, kRestSide = 0.15f;
// Gamepad sticks drift a little at rest.
constexpr float kGamepadDeadZone = 0.15f;

// A touch the system cancels has to release the stick just like a lifted finger.
bool ended(aero::TouchPhase p) {
  return p == aero::TouchPhase::Ended || p == aero::TouchPhase::Canceled;
}

}  // namespace

Vec2 Aircraft_Handle::position{0, 0};
std::vector<aero::Ref<Aircraft_Handle>> Aircraft_Handle::joysticks;
bool Aircraft_Handle::enumeratedJoysticks = false;

void Aircraft_Handle::awake() {
  // The knob is drawn by the rectangle next to this component.
  if (!getComponent<aero::ScreenRect>()) object()->addComponent<aero::ScreenRect>();
}

aero::ScreenRect* Aircraft_Handle::rect() { return rect_.get(*this); }

void Aircraft_Handle::start() {
  joy_Texture = kKnobTexture;
  if (!aero::Texture::exists(joy_Texture))
    aero::logErrorOnce("Aircraft_Handle on " + object()->path() + ": no texture \"handle\"");
  aero::ScreenRect* r = rect();
  if (!r) return;
  const auto& in = aero::Input::get();
  const float w = static_cast<float>(in.screenWidth()), h = static_cast<float>(in.screenHeight());
  // Both sides use the width, which keeps the knob square. A 1000 by 500 screen gives x 780, y 55
  // and a side of 150.
  r->setRect({kRestX * w, kRestY * h, kRestSide * w, kRestSide * w});
  defaultRect = r->rect();

  // A pad has no moving knob, so the travel values below stay at zero. With a texture, its zone is
  // the drawn rectangle; without one, the configured touchZone is kept.
  if (touchPad) {
    if (!r->texture.empty()) touchZone = r->rect();
    return;
  }
  // With side 150 and maximumOffset 0.5 the offset is 75, so the centre is x 855 and the knob's
  // corner may run from 705 to 855, resting at 780.
  guiTouchOffset = {defaultRect.width * maximumOffset, defaultRect.height * maximumOffset};
  guiCenter = {defaultRect.x + guiTouchOffset.x, defaultRect.y + guiTouchOffset.y};
  guiBoundary.min = {defaultRect.x - guiTouchOffset.x, defaultRect.y - guiTouchOffset.y};
  guiBoundary.max = {defaultRect.x + guiTouchOffset.x, defaultRect.y + guiTouchOffset.y};
}

// A stick may live in the active scene or in the persistent one, so both are searched, down
// through the children of each root.
void Aircraft_Handle::enumerate() {
  joysticks.clear();
  auto& eng = aero::engine();
  for (aero::Scene* s : {&eng.activeScene(), &eng.persistentScene()})
    for (const auto& root : s->roots())
      for (auto* j : root->getComponentsInChildren<Aircraft_Handle>()) joysticks.emplace_back(j);
  enumeratedJoysticks = true;
}

void Aircraft_Handle::update() {
  // The list is class-wide and outlives the scene that filled it: a later scene's sticks find
  // it holding destroyed ones and missing themselves, and fill it again.
  bool stale = !enumeratedJoysticks ||
               std::none_of(joysticks.begin(), joysticks.end(),
                            [this](const aero::Ref<Aircraft_Handle>& j) { return j.get() == this; }) ||
               std::any_of(joysticks.begin(), joysticks.end(),
                           [](const aero::Ref<Aircraft_Handle>& j) { return !j; });
  if (stale) enumerate();

  aero::ScreenRect* r = rect();
  const auto& in = aero::Input::get();
  // Resetting on every frame without touches also frees a stick whose finger vanished without an
  // end phase.
  if (in.touchCount() == 0) {
    resetJoystick(r);
  } else {
    for (const aero::Touch& t : in.touches()) {
      // A pad reacts inside its zone, a stick only on the knob where it is currently drawn.
      bool latch = touchPad ? touchZone.contains(t.position) : (r && r->hitTest(t.position));
      // A finger other than the current holder takes the stick over. If two are inside, the later
      // one in the touch list ends up holding it.
      if (latch && (lastFingerId == -1 || lastFingerId != t.fingerId)) {
        if (touchPad && r) r->color.a = touchPadPressed;
        lastFingerId = t.fingerId;
        // One finger may hold only one stick, so the others let go of it. Their reset also clears
        // the shared position, which is derived again further down.
        for (auto& j : joysticks)
          if (Aircraft_Handle* other = j.get(); other && other != this) other->LatchedFinger(t.fingerId);
      }
      // Tested after latching, so a finger that has just taken the stick already moves the knob in
      // the same frame.
      if (t.fingerId == lastFingerId) {
        if (!touchPad && r) {
          // Subtracting the offset puts the knob's centre under the finger when maximumOffset is
          // 0.5: a touch at x 855 leaves the corner at 780, while one at 1000 gives 925 and is
          // held at 855.
          Vec2 p = t.position - guiTouchOffset;
          r->x = std::clamp(p.x, guiBoundary.min.x, guiBoundary.max.x);
          r->y = std::clamp(p.y, guiBoundary.min.y, guiBoundary.max.y);
        }
        // Comes after the move, so the knob is back at rest before its value is derived below.
        if (ended(t.phase)) ResetJoystick();
      }
    }
  }

  // Several sticks share one position: a stick at rest leaves it to the one a finger holds.
  bool otherHeld = std::any_of(joysticks.begin(), joysticks.end(), [this](const aero::Ref<Aircraft_Handle>& j) {
    return j.get() && j.get() != this && j->IsFingerDown();
  });
  if (otherHeld) return;

  // Only a value derived in this frame is shaped: the direction buttons' values stay as
  // written, and nothing is shaped twice.
  bool derived = false;
  Vec2 value = position;
  // The zero checks protect the divisions below; the offsets are zero when maximumOffset is 0 or
  // start() found no rectangle.
  if (!touchPad && r && guiTouchOffset.x != 0 && guiTouchOffset.y != 0) {
    // Using the figures from start(), a knob corner at x 817.5 gives (817.5 + 75 - 855) / 75 =
    // 0.5, and the resting 780 gives 0.
    value = {(r->x + guiTouchOffset.x - guiCenter.x) / guiTouchOffset.x,
             (r->y + guiTouchOffset.y - guiCenter.y) / guiTouchOffset.y};
    derived = true;
  }
  // Runs after the knob so that desktop input replaces the resting value, but never that of a held
  // stick.
  if (Vec2 desk; !IsFingerDown() && desktopInput(desk)) {
    value = desk;
    derived = true;
  }
  if (!derived) return;
  // The player's inverted pitch applies here, where the stick, its keys and the gamepad meet.
  position = {shapeAxis(value.x, deadZone.x, normalize, roundHorizontal, roundThreshold),
              aero::player_settings::pitchSign() *
                  shapeAxis(value.y, deadZone.y, normalize, roundVertical, roundThreshold)};
}

bool Aircraft_Handle::desktopInput(Vec2& out) const {
  const auto& in = aero::Input::get();
  // Asked every frame: the rows are looked up once.
  static const aero::ControlBinding& right = aero::controlBinding("stickRight");
  static const aero::ControlBinding& left = aero::controlBinding("stickLeft");
  static const aero::ControlBinding& down = aero::controlBinding("stickDown");
  static const aero::ControlBinding& up = aero::controlBinding("stickUp");
  auto held = [](const aero::ControlBinding& b) { return aero::bindingKeyHeld(b) ? 1.0f : 0.0f; };
  // Keys act as the direction buttons do: up climbs (negative pitch), left rolls left.
  Vec2 keys{held(right) - held(left), held(down) - held(up)};
  // Keys win over the gamepad. Opposite keys cancel to 0, and if nothing else is held the gamepad
  // is consulted.
  if (keys.x != 0 || keys.y != 0) {
    out = keys;
    return true;
  }
  // The gamepad's stick acts as the on-screen one: pushed up is positive pitch.
  Vec2 pad{in.gamepadAxis(aero::GamepadAxis::LeftX), in.gamepadAxis(aero::GamepadAxis::LeftY)};
  // The axes are judged together: (0.5, 0.1) passes with its small y kept, while (0.1, 0.1) counts
  // as rest.
  if (std::abs(pad.x) < kGamepadDeadZone && std::abs(pad.y) < kGamepadDeadZone) return false;
  out = {std::clamp(pad.x, -1.0f, 1.0f), std::clamp(pad.y, -1.0f, 1.0f)};
  return true;
}

// With normalize, the range beyond the dead zone is stretched back to 0..1: for a dead zone of
// 0.2, 0.8 becomes 0.6 / 0.8 = 0.75, which rounding at threshold 0.5 turns into 1. Without
// normalize the value returns unchanged and round has no effect. The dead zone must be below 1 for
// the division.
float Aircraft_Handle::shapeAxis(float a, float deadZone, bool normalize, bool round, float threshold) {
  float absolute = std::abs(a);
  if (absolute < deadZone) return 0;
  if (!normalize) return a;
  a = aero::math::sign(a) * (absolute - deadZone) / (1 - deadZone);
  if (round) a = a > threshold ? 1.0f : a < -threshold ? -1.0f : 0.0f;
  return a;
}

void Aircraft_Handle::ResetJoystick() { resetJoystick(rect()); }

void Aircraft_Handle::resetJoystick(aero::ScreenRect* r) {
  if (r) {
    r->texture = joy_Texture;
    r->setRect(defaultRect);
    if (touchPad) r->color.a = touchPadReleased;
  }
  lastFingerId = -1;
  // This is the shared value, so resetting one stick clears it for all.
  position = {0, 0};
}

void Aircraft_Handle::LatchedFinger(int fingerId) {
  if (lastFingerId == fingerId) ResetJoystick();
}

// ---- direction buttons ----------------------------------------------------------------------

aero::Routine Aircraft_Handle::writeEvery(int axis, float value) {
  for (;;) {
    // Waiting first means that a press shorter than 0.1 s writes nothing. The loop has no exit of
    // its own and runs until the routine is stopped.
    co_await aero::waitSeconds(0.1);
    position[axis] = value;
  }
}

// Axis 1 is pitch and axis 0 roll. These values skip shapeAxis and the pitch inversion.
aero::Routine Aircraft_Handle::UpChalo() { return writeEvery(1, -8); }
aero::Routine Aircraft_Handle::downchalo() { return writeEvery(1, 8); }
aero::Routine Aircraft_Handle::leftChalo() { return writeEvery(0, -25); }
aero::Routine Aircraft_Handle::RightChalo() { return writeEvery(0, 25); }

void Aircraft_Handle::OnupbtnClick() { startRoutine("UpChalo"); }
// Stopping ends the writes but does not clear the position; the last value stays until a stick's
// update resets or replaces it.
void Aircraft_Handle::UpNormalState() { stopRoutine("UpChalo"); }
void Aircraft_Handle::OnDownbtnclick() { startRoutine("downchalo"); }
void Aircraft_Handle::OnNormalstate() { stopRoutine("downchalo"); }
void Aircraft_Handle::OnleftbtnClick() { startRoutine("leftChalo"); }
void Aircraft_Handle::LeftNormalState() { stopRoutine("leftChalo"); }
void Aircraft_Handle::OnRightbtnClick() { startRoutine("RightChalo"); }
void Aircraft_Handle::RightNormalState() { stopRoutine("RightChalo"); }

AERO_REGISTER(Aircraft_Handle, Behaviour) {
  using A = Aircraft_Handle;
  c.statik("position", &A::position);
  c.statik("joysticks", &A::joysticks);
  c.statik("enumeratedJoysticks", &A::enumeratedJoysticks);
  c.field("touchPad", &A::touchPad);
  c.field("touchPadPressed", &A::touchPadPressed);
  c.field("touchPadReleased", &A::touchPadReleased);
  c.field("touchZone", &A::touchZone);
  c.field("maximumOffset", &A::maximumOffset);
  c.field("deadZone", &A::deadZone);
  c.field("normalize", &A::normalize);
  c.field("roundVertical", &A::roundVertical);
  c.field("roundHorizontal", &A::roundHorizontal);
  c.field("roundThreshold", &A::roundThreshold);
  c.field("lastFingerId", &A::lastFingerId);
  c.field("defaultRect", &A::defaultRect);
  c.field("guiBoundary", &A::guiBoundary);
  c.field("guiTouchOffset", &A::guiTouchOffset);
  c.field("guiCenter", &A::guiCenter);
  c.field("joy_Texture", &A::joy_Texture);
  c.method("OnupbtnClick", &A::OnupbtnClick);
  c.method("UpNormalState", &A::UpNormalState);
  c.method("OnDownbtnclick", &A::OnDownbtnclick);
  c.method("OnNormalstate", &A::OnNormalstate);
  c.method("OnleftbtnClick", &A::OnleftbtnClick);
  c.method("LeftNormalState", &A::LeftNormalState);
  c.method("OnRightbtnClick", &A::OnRightbtnClick);
  c.method("RightNormalState", &A::RightNormalState);
  c.method("ResetJoystick", &A::ResetJoystick);
  c.method("LatchedFinger", &A::LatchedFinger);
  // startRoutine and stopRoutine find the routines by these strings, so they must match the names
  // used in the button handlers.
  c.routine("UpChalo", &A::UpChalo);
  c.routine("downchalo", &A::downchalo);
  c.routine("leftChalo", &A::leftChalo);
  c.routine("RightChalo", &A::RightChalo);
}
