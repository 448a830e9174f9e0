/*
 * Turns anchors, pivots and scales into rectangles on screen. layoutOf does the work: it climbs to
 * the outermost canvas, starts from that canvas's scale and rectangle, then walks back down,
 * placing a new rectangle and composing the map to pixels at each RectTransform. No layout is
 * cached, so a result reflects the screen size and fields at the time of the call. RectTransform's
 * getters wrap it and pass on its empty result.
 */
#include "platform/ui/canvas.h"

#include <cmath>
#include <vector>

#include "platform/core/log.h"
#include "platform/input/input.h"

namespace aero {

const std::vector<std::pair<Canvas::RenderMode, const char*>>& EnumNames<Canvas::RenderMode>::list() {
  static const std::vector<std::pair<Canvas::RenderMode, const char*>> names = {
      {Canvas::RenderMode::ScreenSpaceOverlay, "ScreenSpaceOverlay"},
      {Canvas::RenderMode::ScreenSpaceCamera, "ScreenSpaceCamera"}};
  return names;
}

float Canvas::scaleFactor() const {
  if (!scaleWithScreenSize) return 1;
  // Written as negated comparisons so that NaN is refused along with zero and negatives, before
  // the division and logarithm below.
  if (!(referenceWidth > 0) || !(referenceHeight > 0)) {
    logErrorOnce("Canvas on " + object()->path() + ": the reference resolution must be positive");
    return 1;
  }
  const Input& in = Input::get();
  // Blend in log space, so a screen twice as wide and half as high keeps the scale at 1.
  float logW = std::log2(static_cast<float>(in.screenWidth()) / referenceWidth);
  float logH = std::log2(static_cast<float>(in.screenHeight()) / referenceHeight);
  float t = math::clamp01(matchWidthOrHeight);
  // With a 1280x720 reference, a 2560x720 screen and match 0.5, logW is 1 and logH 0, giving
  // 2^0.5, about 1.41.
  return std::exp2(logW + (logH - logW) * t);
}

// A 1920x1440 screen at scale 1.5 gives a canvas of 1280x960 units.
Rect Canvas::canvasRect() const {
  float s = scaleFactor();
  const Input& in = Input::get();
  return {0, 0, static_cast<float>(in.screenWidth()) / s, static_cast<float>(in.screenHeight()) / s};
}

bool Canvas::isRootCanvas() const {
  for (Object* o = object()->parent(); o; o = o->parent())
    if (o->getComponent<Canvas>()) return false;
  return true;
}

std::optional<Rect> RectTransform::screenRect() const {
  auto l = ui::layoutOf(*object());
  if (!l) return std::nullopt;
  return l->screenRect();
}

// Stays negative when sizeDelta shrinks the rectangle past zero, whereas screenRect sorts the
// corners.
std::optional<Vec2> RectTransform::size() const {
  auto l = ui::layoutOf(*object());
  if (!l) return std::nullopt;
  return l->rect.size();
}

namespace ui {

Canvas* rootCanvasOf(const Object& object) {
  Canvas* root = nullptr;
  for (const Object* o = &object; o; o = o->parent())
    if (auto* c = o->getComponent<Canvas>()) root = c;
  return root;
}

std::optional<RectLayout> layoutOf(const Object& object) {
  // The chain from the root canvas's object down to this one.
  std::vector<const Object*> chain;
  const Object* rootObject = nullptr;
  // Goes on past the first canvas found, so rootObject ends as the outermost one; the objects
  // above it are then trimmed off.
  for (const Object* o = &object; o; o = o->parent()) {
    chain.push_back(o);
    if (o->getComponent<Canvas>()) rootObject = o;
  }
  if (!rootObject) return std::nullopt;
  while (chain.back() != rootObject) chain.pop_back();

  RectLayout l;
  l.canvas = rootObject->getComponent<Canvas>();
  float s = l.canvas->scaleFactor();
  l.rect = l.canvas->canvasRect();
  l.scale = {s, s};
  chain.pop_back();  // the canvas object itself always covers the whole canvas

  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    const RectTransform* rt = (*it)->getComponent<RectTransform>();
    if (!rt) continue;
    // A reference to l.rect, so l.rect may be overwritten only once the anchors have been
    // resolved.
    const Rect& parent = l.rect;
    Vec2 lo = parent.min() + rt->anchorMin * parent.size();
    Vec2 hi = parent.min() + rt->anchorMax * parent.size();
    // Under a 1280x720 parent the default fields give lo = hi = (640, 360), size 100x100 and an
    // origin of (590, 310).
    Vec2 size = hi - lo + rt->sizeDelta;
    Vec2 pivotAt = lo + (hi - lo) * rt->pivot + rt->anchoredPosition;
    Vec3 s3 = (*it)->transform()->localScale();
    Vec2 scale{s3.x, s3.y};
    // Own units are the parent's, scaled about the pivot.
    l.offset = l.toScreen(pivotAt * (Vec2(1, 1) - scale));
    // Must follow the offset, which is mapped with the parent's scale. Together they keep pivotAt
    // on the same pixel whatever the local scale.
    l.scale = l.scale * scale;
    Vec2 origin = pivotAt - size * rt->pivot;
    l.rect = {origin.x, origin.y, size.x, size.y};
  }
  return l;
}

}  // namespace ui

AERO_REGISTER(Canvas, Behaviour) {
  c.field("referenceWidth", &Canvas::referenceWidth);
  c.field("referenceHeight", &Canvas::referenceHeight);
  c.field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
  c.field("scaleWithScreenSize", &Canvas::scaleWithScreenSize);
  c.field("sortOrder", &Canvas::sortOrder);
  c.field("renderMode", &Canvas::renderMode);
}

AERO_REGISTER(RectTransform, Component) {
  c.field("anchorMin", &RectTransform::anchorMin);
  c.field("anchorMax", &RectTransform::anchorMax);
  c.field("pivot", &RectTransform::pivot);
  c.field("anchoredPosition", &RectTransform::anchoredPosition);
  c.field("sizeDelta", &RectTransform::sizeDelta);
}

}  // namespace aero
