#pragma once
// A textured rectangle drawn straight in screen pixels (origin bottom-left), over the 3D view
// and under the canvases; the on-screen stick is one.

#include <string>

#include "platform/core/object.h"
#include "platform/ui/rect.h"

namespace aero {

class ScreenRect : public Behaviour {
 public:
  float x = 0, y = 0, width = 0, height = 0;  // pixels
  Color color{1, 1, 1, 1};                    // alpha included
  std::string texture;                        // texture name; empty: a plain rectangle
  int sortOrder = 0;                          // higher draws later

  Rect rect() const { return {x, y, width, height}; }
  void setRect(const Rect& r) {
    x = r.x;
    y = r.y;
    width = r.width;
    height = r.height;
  }
  // The point lies in the rectangle and the rectangle is shown (enabled, active).
  bool hitTest(Vec2 pixels) const { return isActiveAndEnabled() && rect().contains(pixels); }
};

}  // namespace aero
