#pragma once
// Buttons, pointer down/up bindings and sliders. The UI pass (ui.h) feeds them pointers; the
// renderer reads their state.

#include "platform/core/binding.h"
#include "platform/core/object.h"
#include "platform/ui/canvas.h"

namespace aero {

// Fires onClick when a pointer that went down on it comes up over it, only while it is
// interactable, enabled and active in the hierarchy at both moments. A press that turns into
// a drag of a scroll view around it does not click.
class Button : public Behaviour {
 public:
  bool interactable = true;  // the pressable flag
  Event onClick;
  // Tints for the renderer to multiply into the button's image.
  Color normalColor{1, 1, 1, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  // Held down by a pointer that is over it now.
  bool pressed() const { return pressed_ && interactable; }
  Color tint() const { return !interactable ? disabledColor : pressed() ? pressedColor : normalColor; }

  void onDisable() override { pressed_ = false; }
  void setPressed(bool p) { pressed_ = p; }  // the UI pass

 private:
  bool pressed_ = false;
};

// Bindings fired when a pointer goes down on this element and when that pointer comes up
// again, wherever it is then (a hold button).
class PointerHandler : public Behaviour {
 public:
  Event onPointerDown;
  Event onPointerUp;
};

// A value between minValue and maxValue set by dragging along the track. The track is the
// parent rectangle of the handle (or of the fill, or the slider's own); the slider moves the
// fill's and handle's anchors to show the value.
class Slider : public Behaviour {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  Direction direction = Direction::LeftToRight;
  bool interactable = true;
  Event onValueChanged;  // called with the new value (float)
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;

  // The value, clamped to the range (and whole when wholeNumbers).
  float value() const { return constrain(value_); }
  // Clamps, updates the fill and handle and, when the value changed, fires onValueChanged.
  void setValue(float v);
  void setValueWithoutNotify(float v);
  // 0 at minValue, 1 at maxValue.
  float normalizedValue() const;
  void setNormalizedValue(float t);

  // The UI pass: a pointer went down on the slider, moved, came up.
  void pointerDown(Vec2 pixels);
  void pointerDrag(Vec2 pixels);

  void awake() override { applyVisuals(); }
  void lateUpdate() override { applyVisuals(); }

  // Scene data sets the stored value directly.
  static constexpr float Slider::*valueField() { return &Slider::value_; }

 private:
  float constrain(float v) const;
  void applyVisuals();
  bool vertical() const { return direction == Direction::BottomToTop || direction == Direction::TopToBottom; }
  bool reversed() const { return direction == Direction::RightToLeft || direction == Direction::TopToBottom; }
  std::optional<Rect> trackRect() const;

  float value_ = 0;
  Vec2 grabOffset_{0, 0};  // pointer minus handle centre when the press landed on the handle
};

template <>
struct EnumNames<Slider::Direction> {
  static const std::vector<std::pair<Slider::Direction, const char*>>& list();
};
AERO_ENUM_FIELD(Slider::Direction);

}  // namespace aero
