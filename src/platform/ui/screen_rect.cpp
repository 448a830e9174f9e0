/*
 * Registers the seven data members of ScreenRect as named fields, covering its place, size,
 * colour, texture and drawing order.
 */
#include "platform/ui/screen_rect.h"

namespace aero {

AERO_REGISTER(ScreenRect, Behaviour) {
  c.field("x", &ScreenRect::x);
  c.field("y", &ScreenRect::y);
  c.field("width", &ScreenRect::width);
  c.field("height", &ScreenRect::height);
  c.field("color", &ScreenRect::color);
  c.field("texture", &ScreenRect::texture);
  c.field("sortOrder", &ScreenRect::sortOrder);
}

}  // namespace aero
