/*
 * Moves a content rectangle inside a view rectangle, by dragging, by gliding or springing after
 * release, or by setting a normalized position. Positions are worked out in screen pixels and end
 * in moveContentTo, which turns them into a change of the content's anchoredPosition. beginDrag
 * must come before drag, which places the content from the remembered start; lateUpdate measures
 * the speed meanwhile and uses it once endDrag has cleared dragging_. outOfBounds supplies the
 * correction that both drag and lateUpdate apply at the ends.
 */
#include "platform/ui/scroll_rect.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace aero {

// The list is a static local, so the returned reference stays valid and the names are ready even
// if asked for while globals are still being initialised.
const std::vector<std::pair<ScrollRect::MovementType, const char*>>&
EnumNames<ScrollRect::MovementType>::list() {
  static const std::vector<std::pair<ScrollRect::MovementType, const char*>> names = {
      {ScrollRect::MovementType::Unrestricted, "Unrestricted"},
      {ScrollRect::MovementType::Elastic, "Elastic"},
      {ScrollRect::MovementType::Clamped, "Clamped"}};
  return names;
}

namespace {

// How far content dragged `over` pixels past an end is drawn past it: close to the finger at
// first, never more than the view's size.
float rubberBand(float over, float viewSize) {
  if (!(viewSize > 0)) return 0;
  // The curve flattens as `over` grows, and copysign keeps the side. With a 200 pixel view, 100
  // pixels past the end gives (1 - 1 / 1.275) * 200, about 43 pixels.
  return std::copysign((1 - 1 / (std::fabs(over) * 0.55f / viewSize + 1)) * viewSize, over);
}

// One frame of a critically damped spring pulling `current` to `target`; `smoothTime` is about
// the time it takes to get there.
float springTo(float current, float target, float& velocity, float smoothTime, float dt) {
  if (!(smoothTime > 0)) {
    velocity = 0;
    return target;
  }
  float omega = 2 / smoothTime;
  float away = current - target;
  // This is the closed-form solution of the spring over dt, so a long frame cannot make it
  // overshoot wildly or blow up as step-by-step integration could. From rest, 100 pixels away with
  // smoothTime 0.1 and dt 1/60: omega is 20, pull about 33.3, decay about 0.717, leaving about
  // 95.5 pixels.
  float pull = (velocity + omega * away) * dt;
  float decay = std::exp(-omega * dt);
  float next = target + (away + pull) * decay;
  velocity = (velocity - omega * pull) * decay;
  // An exponential never quite arrives, so a close and slow enough state snaps to the target,
  // which lets the content come to rest.
  if (std::fabs(next - target) < 0.01f && std::fabs(velocity) < 1) {
    velocity = 0;
    return target;
  }
  return next;
}

}  // namespace

// A viewport that is set but has no screen rectangle yields nullopt; the view's own rectangle is
// not tried then.
std::optional<Rect> ScrollRect::viewRect() const {
  if (RectTransform* v = viewport.get()) return v->screenRect();
  if (auto* own = getComponent<RectTransform>()) return own->screenRect();
  return std::nullopt;
}

std::optional<Rect> ScrollRect::contentRect() const {
  if (RectTransform* c = content.get()) return c->screenRect();
  return std::nullopt;
}

// The result is a correction to add, zero on an axis that is switched off or in bounds. For a view
// from 0 to 100 and content 300 long, a start at 20 gives -20, and a start at -250 ends at 50 and
// gives 50. Content 60 long with pivot 1 rests at 40. The pivot is read through `content`, so
// callers must already have a content rectangle.
Vec2 ScrollRect::outOfBounds(const Rect& c, const Rect& v) const {
  Vec2 off{0, 0};
  for (int a = 0; a < 2; ++a) {
    if (!axisOn(a)) continue;
    float cmin = c.min()[a], csize = c.size()[a], vmin = v.min()[a], vsize = v.size()[a];
    if (csize <= vsize) {
      // Content smaller than the view rests where its pivot puts it.
      off[a] = vmin + (vsize - csize) * content->pivot[a] - cmin;
    } else if (cmin > vmin) {
      off[a] = vmin - cmin;
    } else if (cmin + csize < vmin + vsize) {
      off[a] = vmin + vsize - (cmin + csize);
    }
  }
  return off;
}

void ScrollRect::moveContentTo(Vec2 min, bool onX, bool onY) {
  RectTransform* c = content.get();
  if (!c) return;
  auto now = c->screenRect();
  auto parent = c->object()->parent() ? ui::layoutOf(*c->object()->parent()) : std::nullopt;
  if (!now || !parent) return;
  Vec2 delta = (min - now->min()) / parent->scale;  // into the parent's units
  // A zero parent scale makes the division infinite or NaN; such a value is dropped, since once
  // added to anchoredPosition it would stay there.
  if (onX && std::isfinite(delta.x)) c->anchoredPosition.x += delta.x;
  if (onY && std::isfinite(delta.y)) c->anchoredPosition.y += delta.y;
}

float ScrollRect::normalizedAxis(int a) const {
  auto c = contentRect(), v = viewRect();
  if (!c || !v) return 0;
  // The cached value counts only while both rectangles equal the ones stored with it, so movement
  // by a drag, a glide or a layout change falls through to the calculation below.
  if (cachedOn_[a] && *c == cachedContent_ && *v == cachedView_) return cached_[a];
  float hidden = c->size()[a] - v->size()[a];
  if (!(hidden > 0.001f)) return v->min()[a] > c->min()[a] ? 1.0f : 0.0f;
  // With the view starting at 0, content starting at -50 and 200 pixels hidden, this is 50 / 200 =
  // 0.25.
  return (v->min()[a] - c->min()[a]) / hidden;
}

void ScrollRect::setNormalizedAxis(int a, float value) {
  auto c = contentRect(), v = viewRect();
  if (!c || !v) {
    logErrorOnce("ScrollRect on " + object()->path() + ": no content or viewport under a canvas");
    return;
  }
  if (!std::isfinite(value)) {
    logErrorOnce("ScrollRect on " + object()->path() + ": normalized position must be a number");
    return;
  }
  float hidden = c->size()[a] - v->size()[a];
  if (!(hidden > 0.001f)) return;  // nothing to scroll on this axis
  int b = 1 - a;
  // Read before the move: afterwards the content rectangle no longer matches the cache, and the
  // other axis would come back recalculated with rounding instead of as it was set.
  float other = normalizedAxis(b);
  Vec2 target = c->min();
  target[a] = v->min()[a] - value * hidden;
  moveContentTo(target, a == 0, a == 1);
  velocity_[a] = 0;
  // The rectangle is read again after the move, because the cache must hold what later reads will
  // compare against, not the intended target.
  if (auto moved = contentRect()) {
    cachedContent_ = *moved;
    cachedView_ = *v;
    cached_[a] = value;
    cached_[b] = other;
    cachedOn_[0] = cachedOn_[1] = true;
  }
}

Vec2 ScrollRect::normalizedPosition() const { return {normalizedAxis(0), normalizedAxis(1)}; }

void ScrollRect::setNormalizedPosition(Vec2 p) {
  setNormalizedAxis(0, p.x);
  setNormalizedAxis(1, p.y);
}

void ScrollRect::beginDrag(Vec2 pixels) {
  auto c = contentRect();
  if (!c) return;
  dragging_ = true;
  dragPointerStart_ = pixels;
  dragContentStart_ = c->min();
}

// The wanted place is the start plus the pointer's whole travel, not a step from the last frame.
// Resistance therefore does not build up on itself, and moving the finger back retraces the same
// path.
void ScrollRect::drag(Vec2 pixels) {
  auto c = contentRect(), v = viewRect();
  if (!dragging_ || !c || !v) return;
  Vec2 want = c->min();
  for (int a = 0; a < 2; ++a)
    if (axisOn(a)) want[a] = dragContentStart_[a] + pixels[a] - dragPointerStart_[a];
  Rect there = *c;
  there.x = want.x;
  there.y = want.y;
  Vec2 off = outOfBounds(there, *v);
  for (int a = 0; a < 2; ++a) {
    if (off[a] == 0) continue;
    // Adding the correction gives the nearest in-bounds place, and -off is the overshoot. Content
    // wanted 100 pixels past the end of a 200 pixel view is drawn about 43 past it when Elastic,
    // and at the end when Clamped.
    float inside = want[a] + off[a];
    if (movementType == MovementType::Elastic)
      want[a] = inside + rubberBand(-off[a], v->size()[a]);
    else if (movementType == MovementType::Clamped)
      want[a] = inside;
  }
  moveContentTo(want, horizontal, vertical);
}

// velocity_ is kept, so the next lateUpdate can glide or spring from the drag's speed.
void ScrollRect::endDrag() { dragging_ = false; }

void ScrollRect::onDisable() {
  dragging_ = false;
  hasPrevious_ = false;
  velocity_ = {0, 0};
}

void ScrollRect::lateUpdate() {
  float dt = Time::unscaledDeltaTime();
  auto c = contentRect(), v = viewRect();
  if (!c || !v || !(dt > 0)) return;
  Vec2 min = c->min();
  if (!dragging_) {
    Vec2 off = outOfBounds(*c, *v);
    Vec2 target = min;
    for (int a = 0; a < 2; ++a) {
      if (!axisOn(a)) {
        velocity_[a] = 0;
      } else if (movementType == MovementType::Elastic && off[a] != 0) {
        target[a] = springTo(min[a], min[a] + off[a], velocity_[a], elasticity, dt);
      } else if (inertia) {
        // Raising the rate to dt makes the slowdown independent of frame rate: at 0.135, 500
        // pixels per second falls to about 184 after half a second.
        velocity_[a] *= std::pow(decelerationRate, dt);
        if (std::fabs(velocity_[a]) < 1) velocity_[a] = 0;
        target[a] += velocity_[a] * dt;
      } else {
        velocity_[a] = 0;
      }
    }
    if (movementType == MovementType::Clamped) {
      Rect there = *c;
      there.x = target.x;
      there.y = target.y;
      target += outOfBounds(there, *v);
    }
    // Axes that are switched off still have target equal to min, so passing true for both does not
    // shift them.
    if (target != min) moveContentTo(target, true, true);
  } else if (inertia && hasPrevious_) {
    // Follow the drag's speed, smoothed over about a tenth of a second.
    Vec2 now = (min - previousMin_) / dt;
    // At 60 frames per second each frame closes a sixth of the gap. A finger that rests before
    // lifting measures zero speed, which drains the velocity and avoids an unwanted glide.
    velocity_ = math::lerp(velocity_, now, dt * 10);
  } else {
    velocity_ = {0, 0};
  }
  // Taken after this frame's own movement, so the next speed measurement does not count it.
  if (auto after = contentRect()) previousMin_ = after->min();
  hasPrevious_ = true;
}

AERO_REGISTER(ScrollRect, Behaviour) {
  c.field("content", &ScrollRect::content);
  c.field("viewport", &ScrollRect::viewport);
  c.field("horizontal", &ScrollRect::horizontal);
  c.field("vertical", &ScrollRect::vertical);
  c.field("movementType", &ScrollRect::movementType);
  c.field("elasticity", &ScrollRect::elasticity);
  c.field("inertia", &ScrollRect::inertia);
  c.field("decelerationRate", &ScrollRect::decelerationRate);
  c.field("onBeginDrag", &ScrollRect::onBeginDrag);
  c.field("onEndDrag", &ScrollRect::onEndDrag);
}

}  // namespace aero
