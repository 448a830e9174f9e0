#pragma once
// The UI: canvases, rectangles, images, text, buttons, sliders, scroll views, pointer bindings
// and screen rectangles, and the pass that drives them from Input.
//
// When: right after the frame's time is updated (the engine's afterTime hook), once Input has
// built the frame's touches in phase 1, every touch (the mouse is finger 0) is routed to the
// UI: bindings (onClick, onPointerDown/Up, onValueChanged, onBeginDrag/EndDrag) run there,
// before first-frame and per-frame callbacks, so a component's update() already sees what a
// press changed, and a delay scheduled from a handler counts from this frame's game time.
//
// How a pointer is routed: the press goes to the top-most raycast target under it (a later
// sibling over an earlier one, a higher canvas sortOrder over a lower one; only enabled
// graphics on objects active in the hierarchy, inside every mask above them), then up the
// parents to the first object with an enabled Button, Slider or PointerHandler. A Button on it
// clicks when the same pointer comes up over it; a Slider follows the pointer until it comes
// up; a ScrollRect above the hit starts dragging once the pointer has moved kDragThreshold
// pixels, which cancels the click. Pointer-up bindings go to the object that took the press.

#include <optional>
#include <vector>

#include "platform/core/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/controls.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect.h"
#include "platform/ui/screen_rect.h"
#include "platform/ui/scroll_rect.h"

namespace aero::ui {

inline constexpr float kDragThreshold = 10;  // pixels

// The centre of the object's rectangle in pixels (origin bottom-left); nullopt when it has no
// RectTransform or is not under a canvas.
std::optional<Vec2> screenCenterOf(const Object& object);
// Its rectangle in pixels, on the same terms.
std::optional<Rect> screenRectOf(const Object& object);
// The top-most raycast target under the point, or nullptr.
Object* hitTest(Vec2 pixels);

// For the renderer. Root canvases that are enabled and active, bottom first.
std::vector<Canvas*> canvasesInDrawOrder();
// The objects active in the hierarchy under a canvas, in drawing order (parents before
// children, earlier siblings first); subtrees of disabled nested canvases are left out. Draw
// the enabled Image and Text components of each, clipped by clipRectOf, an image tinted by the
// Button on its object.
std::vector<Object*> drawList(const Canvas& canvas);
// The intersection of the enabled masks above an object; nullopt when none clips it.
std::optional<Rect> clipRectOf(const Object& object);
// Screen rectangles that are enabled and active, in drawing order.
std::vector<ScreenRect*> screenRectsInDrawOrder();

// The pass that routes the touches: the engine's service in the UI slot.
EngineService& touchRouting();

}  // namespace aero::ui
