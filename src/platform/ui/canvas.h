#pragma once
// Canvases and UI rectangles.
//
// A canvas lays its subtree out in canvas units: the screen divided by the canvas scale, which
// follows the screen from the reference resolution (matchWidthOrHeight 0 follows the width,
// 1 the height, between them a geometric blend). A RectTransform sits next to an object's
// Transform and places the object's rectangle inside its parent's rectangle by anchors, pivot,
// anchored position and size delta; the Transform's local scale (x, y) scales it about its
// pivot, children included. The Transform's position plays no part, and its z rotation only
// turns the drawing about the pivot (a gauge needle), not the layout or the hit area. Objects
// without a RectTransform under a canvas pass their parent's rectangle on unchanged.
//
// Nested canvases are laid out like any rectangle and draw with their root canvas.

#include <optional>

#include "platform/core/object.h"
#include "platform/ui/enum_field.h"
#include "platform/ui/rect.h"

namespace aero {

class Canvas : public Behaviour {
 public:
  enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };

  float referenceWidth = 1280;
  float referenceHeight = 720;
  float matchWidthOrHeight = 0;  // 0..1
  bool scaleWithScreenSize = true;  // false: one canvas unit is one pixel
  int sortOrder = 0;                // higher draws on top and takes input first
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;  // both draw over the 3D view

  // Pixels per canvas unit for the current screen.
  float scaleFactor() const;
  // The canvas in canvas units: (0, 0, screen width / scale, screen height / scale).
  Rect canvasRect() const;
  // This canvas is the top-most one of its parent chain.
  bool isRootCanvas() const;
};

class RectTransform : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0, 0};
  Vec2 sizeDelta{100, 100};

  // The rectangle on screen in pixels; nullopt when not under a canvas.
  std::optional<Rect> screenRect() const;
  // Its size in its own (unscaled) canvas units; nullopt when not under a canvas.
  std::optional<Vec2> size() const;
};

namespace ui {

// Where an object's rectangle lies: `rect` in the object's own units, and the map from those
// units to screen pixels, pixel = offset + scale * point.
struct RectLayout {
  Rect rect;
  Vec2 offset{0, 0};
  Vec2 scale{1, 1};
  Canvas* canvas = nullptr;  // the root canvas

  Vec2 toScreen(Vec2 p) const { return offset + scale * p; }
  Vec2 toLocal(Vec2 pixels) const { return (pixels - offset) / scale; }
  Rect screenRect() const { return Rect::fromMinMax(toScreen(rect.min()), toScreen(rect.max())); }
};

// The layout of any object under a canvas (through its nearest RectTransform or the canvas);
// nullopt when no canvas is above it.
std::optional<RectLayout> layoutOf(const Object& object);
// The root canvas above (or on) an object, or nullptr.
Canvas* rootCanvasOf(const Object& object);

}  // namespace ui

template <>
struct EnumNames<Canvas::RenderMode> {
  static const std::vector<std::pair<Canvas::RenderMode, const char*>>& list();
};
AERO_ENUM_FIELD(Canvas::RenderMode);

}  // namespace aero
