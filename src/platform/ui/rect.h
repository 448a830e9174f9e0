#pragma once
// An axis-aligned rectangle in screen pixels (origin bottom-left) or canvas units.

#include <algorithm>

#include "platform/core/math.h"
#include "platform/core/registry.h"

namespace aero {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  Vec2 min() const { return {x, y}; }
  Vec2 max() const { return {x + width, y + height}; }
  Vec2 size() const { return {width, height}; }
  Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  // Left and bottom edges inside, right and top edges outside.
  bool contains(Vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
  static Rect fromMinMax(Vec2 lo, Vec2 hi) {
    return {std::min(lo.x, hi.x), std::min(lo.y, hi.y), std::abs(hi.x - lo.x), std::abs(hi.y - lo.y)};
  }
  bool operator==(const Rect&) const = default;
};

// Scene data writes a rectangle as [x, y, width, height].
template <>
struct FieldTraits<Rect> {
  static FieldType type() { return {FieldKind::Vec4, {}, {}}; }
  static void read(Rect& r, const Json& j, LoadContext&) { detail::readFloats(&r.x, 4, j); }
  static Json write(const Rect& r) { return Json::array({r.x, r.y, r.width, r.height}); }
};

}  // namespace aero
