#pragma once
// The on-screen flight stick (or touch pad) and the four direction buttons. All of them write
// one class-wide stick position that the flight controller, the yoke and the steering visual
// read. On the desktop the arrow keys / WASD and the gamepad's left stick drive the same value
// while no finger holds the stick.

#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/ui/rect.h"
#include "platform/ui/screen_rect.h"

class Aircraft_Handle;

// The knob's travel limits in screen pixels.
class Boundary {
 public:
  aero::Vec2 min{0, 0};
  aero::Vec2 max{0, 0};
};

template <>
struct aero::FieldTraits<Boundary> {
  // Scene data writes it as [min x, min y, max x, max y].
  static FieldType type() { return {FieldKind::Vec4, {}, {}}; }
  static void read(Boundary& b, const Json& j, LoadContext& ctx) {
    aero::Vec4 v;
    FieldTraits<aero::Vec4>::read(v, j, ctx);
    b.min = {v.x, v.y};
    b.max = {v.z, v.w};
  }
  static Json write(const Boundary& b) { return Json::array({b.min.x, b.min.y, b.max.x, b.max.y}); }
};

class Aircraft_Handle : public aero::Behaviour {
 public:
  // The stick position shared by every reader: x roll and yaw, y pitch; -1..1 from the stick,
  // larger from the direction buttons.
  static aero::Vec2 position;
  // Every stick of the scene, filled on the first frame of any stick.
  static std::vector<aero::Ref<Aircraft_Handle>> joysticks;
  static bool enumeratedJoysticks;

  bool touchPad = false;  // the rectangle is only a touch zone
  float touchPadPressed = 0.15f;
  float touchPadReleased = 0.025f;
  aero::Rect touchZone;
  float maximumOffset = 0.5f;  // knob travel as a fraction of its size
  aero::Vec2 deadZone{0, 0};
  bool normalize = false;
  bool roundVertical = false;
  bool roundHorizontal = false;
  float roundThreshold = 0.5f;
  int lastFingerId = -1;
  aero::Rect defaultRect;
  Boundary guiBoundary;
  aero::Vec2 guiTouchOffset{0, 0};
  aero::Vec2 guiCenter{0, 0};
  std::string joy_Texture;  // texture name of the knob

  void awake() override;
  void start() override;
  void update() override;

  // Direction buttons: press starts the button's routine, release stops it.
  void OnupbtnClick();
  void UpNormalState();
  void OnDownbtnclick();
  void OnNormalstate();
  void OnleftbtnClick();
  void LeftNormalState();
  void OnRightbtnClick();
  void RightNormalState();

  void ResetJoystick();
  // Frees this stick when `fingerId` holds it (that finger has moved to another stick).
  void LatchedFinger(int fingerId);
  bool IsFingerDown() const { return lastFingerId != -1; }

  // The direction routines: every 0.1 s of game time they write their value into `position`.
  aero::Routine UpChalo();
  aero::Routine downchalo();
  aero::Routine leftChalo();
  aero::Routine RightChalo();

  // Dead zone and shaping of one axis value.
  static float shapeAxis(float a, float deadZone, bool normalize, bool round, float threshold);

 private:
  aero::Routine writeEvery(int axis, float value);
  aero::ScreenRect* rect();
  aero::SiblingRef<aero::ScreenRect> rect_;
  void resetJoystick(aero::ScreenRect* r);  // ResetJoystick with the rectangle looked up already
  void enumerate();
  // The arrow keys / WASD or the gamepad's left stick, when either is in use.
  bool desktopInput(aero::Vec2& out) const;
};
