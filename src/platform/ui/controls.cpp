/*
 * Keeps a slider's value, its visuals and the pointer in step, and registers the fields of the
 * controls. A press or drag becomes a fraction of the track, then a value through
 * setNormalizedValue and setValue, which moves the anchors before it notifies listeners. The
 * stored value is constrained again on each read, because the range fields are public and can
 * change after it was set.
 */
#include "platform/ui/controls.h"

#include <algorithm>
#include <cmath>

namespace aero {

const std::vector<std::pair<Slider::Direction, const char*>>& EnumNames<Slider::Direction>::list() {
  static const std::vector<std::pair<Slider::Direction, const char*>> names = {
      {Slider::Direction::LeftToRight, "LeftToRight"},
      {Slider::Direction::RightToLeft, "RightToLeft"},
      {Slider::Direction::BottomToTop, "BottomToTop"},
      {Slider::Direction::TopToBottom, "TopToBottom"}};
  return names;
}

// ---- Slider ---------------------------------------------------------------------------------

float Slider::constrain(float v) const {
  // Sorted because std::clamp requires lo <= hi, while minValue may be the larger.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  // Clamping would not remove a NaN, so it becomes the low end.
  if (std::isnan(v)) v = lo;
  v = std::clamp(v, lo, hi);
  return wholeNumbers ? math::roundHalfEven(v) : v;
}

void Slider::setValue(float v) {
  float before = value();
  setValueWithoutNotify(v);
  // Compares constrained values: at a maximum of 1, setValue(5) changes nothing and fires nothing.
  if (value() != before) invokeAll(onValueChanged, value());
}

void Slider::setValueWithoutNotify(float v) {
  value_ = constrain(v);
  applyVisuals();
}

float Slider::normalizedValue() const {
  // Avoids dividing by zero. A descending range works: from 10 to 0, the value 7 gives -3 / -10 =
  // 0.3.
  if (minValue == maxValue) return 0;
  return math::clamp01((value() - minValue) / (maxValue - minValue));
}

void Slider::setNormalizedValue(float t) {
  setValue(minValue + (maxValue - minValue) * math::clamp01(t));
}

void Slider::applyVisuals() {
  float t = normalizedValue();
  int axis = vertical() ? 1 : 0;
  if (RectTransform* fill = fillRect.get()) {
    // At t = 0.25 a reversed fill spans 0.75 to 1 with the handle at 0.75. Anchors on the other
    // axis are left alone.
    if (reversed()) {
      fill->anchorMin[axis] = 1 - t;
      fill->anchorMax[axis] = 1;
    } else {
      fill->anchorMin[axis] = 0;
      fill->anchorMax[axis] = t;
    }
  }
  if (RectTransform* handle = handleRect.get())
    handle->anchorMin[axis] = handle->anchorMax[axis] = reversed() ? 1 - t : t;
}

// Uses the parent of the handle or fill because applyVisuals writes anchors as fractions of that
// parent, so pointer and visuals share one span.
std::optional<Rect> Slider::trackRect() const {
  for (RectTransform* part : {handleRect.get(), fillRect.get()}) {
    if (!part || !part->object()->parent()) continue;
    if (auto* area = part->object()->parent()->getComponent<RectTransform>()) return area->screenRect();
  }
  if (auto* own = getComponent<RectTransform>()) return own->screenRect();
  return std::nullopt;
}

void Slider::pointerDown(Vec2 pixels) {
  // Cleared first, so a press off the handle does not reuse the last grab's offset.
  grabOffset_ = {0, 0};
  if (RectTransform* handle = handleRect.get())
    if (auto r = handle->screenRect(); r && r->contains(pixels)) grabOffset_ = pixels - r->center();
  pointerDrag(pixels);
}

void Slider::pointerDrag(Vec2 pixels) {
  auto track = trackRect();
  int axis = vertical() ? 1 : 0;
  // Also keeps a track of zero length from dividing below.
  if (!track || !(track->size()[axis] > 0)) return;
  float t = (pixels[axis] - grabOffset_[axis] - track->min()[axis]) / track->size()[axis];
  t = math::clamp01(t);
  // On a track starting at pixel 100 and 200 long, pixel 150 with no grab offset gives 0.25, or
  // 0.75 when reversed.
  setNormalizedValue(reversed() ? 1 - t : t);
}

AERO_REGISTER(Button, Behaviour) {
  c.field("interactable", &Button::interactable);
  c.field("onClick", &Button::onClick);
  c.field("normalColor", &Button::normalColor);
  c.field("pressedColor", &Button::pressedColor);
  c.field("disabledColor", &Button::disabledColor);
}

AERO_REGISTER(PointerHandler, Behaviour) {
  c.field("onPointerDown", &PointerHandler::onPointerDown);
  c.field("onPointerUp", &PointerHandler::onPointerUp);
}

AERO_REGISTER(Slider, Behaviour) {
  c.field("minValue", &Slider::minValue);
  c.field("maxValue", &Slider::maxValue);
  // Points at the raw value_, so loading neither clamps nor notifies, and value() applies the
  // range on reading.
  c.field("value", Slider::valueField());
  c.field("wholeNumbers", &Slider::wholeNumbers);
  c.field("direction", &Slider::direction);
  c.field("interactable", &Slider::interactable);
  c.field("onValueChanged", &Slider::onValueChanged);
  c.field("fillRect", &Slider::fillRect);
  c.field("handleRect", &Slider::handleRect);
}

}  // namespace aero
