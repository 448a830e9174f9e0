#pragma once
// A scroll view: dragging moves its content inside the viewport. Past the ends the content
// follows the finger with growing resistance and springs back once released (elasticity is the
// spring's smoothing time in seconds); with inertia a released drag glides on and slows by
// decelerationRate per second. Motion runs in the view's after-frame callback on real time,
// so it goes on while the game is paused.
//
// normalizedPosition: x 0 shows the content's left end, 1 its right end; y 0 the bottom end,
// 1 the top end.

#include "platform/core/binding.h"
#include "platform/core/object.h"
#include "platform/ui/canvas.h"

namespace aero {

class ScrollRect : public Behaviour {
 public:
  enum class MovementType { Unrestricted, Elastic, Clamped };

  Ref<RectTransform> content;
  Ref<RectTransform> viewport;  // unset: the scroll view's own rectangle
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;
  bool inertia = true;
  float decelerationRate = 0.135f;  // velocity kept after one second
  Event onBeginDrag;
  Event onEndDrag;

  Vec2 normalizedPosition() const;
  void setNormalizedPosition(Vec2 p);
  float horizontalNormalizedPosition() const { return normalizedAxis(0); }
  void setHorizontalNormalizedPosition(float x) { setNormalizedAxis(0, x); }
  float verticalNormalizedPosition() const { return normalizedAxis(1); }
  void setVerticalNormalizedPosition(float y) { setNormalizedAxis(1, y); }

  // Pixels per second of the content.
  Vec2 velocity() const { return velocity_; }
  void setVelocity(Vec2 v) { velocity_ = v; }
  void stopMovement() { velocity_ = {0, 0}; }
  bool dragging() const { return dragging_; }

  // The UI pass: a drag starts (past the drag threshold), moves, ends.
  void beginDrag(Vec2 pixels);
  void drag(Vec2 pixels);
  void endDrag();

  void lateUpdate() override;
  void onDisable() override;

 private:
  std::optional<Rect> viewRect() const;
  std::optional<Rect> contentRect() const;
  // How far the content must move (pixels) to sit inside the view, for a content rectangle.
  Vec2 outOfBounds(const Rect& content, const Rect& view) const;
  // Moves the content so its lower-left corner lands at `min` (pixels), on the axes given.
  void moveContentTo(Vec2 min, bool onX, bool onY);
  float normalizedAxis(int axis) const;
  void setNormalizedAxis(int axis, float value);
  bool axisOn(int axis) const { return axis == 0 ? horizontal : vertical; }

  bool dragging_ = false;
  Vec2 velocity_{0, 0};
  Vec2 dragPointerStart_{0, 0};
  Vec2 dragContentStart_{0, 0};
  Vec2 previousMin_{0, 0};
  bool hasPrevious_ = false;
  // The last normalized position set, while the content and view have not moved since, so a
  // position reads back exactly as it was written.
  mutable Vec2 cached_{0, 0};
  mutable bool cachedOn_[2] = {false, false};
  mutable Rect cachedContent_, cachedView_;
};

template <>
struct EnumNames<ScrollRect::MovementType> {
  static const std::vector<std::pair<ScrollRect::MovementType, const char*>>& list();
};
AERO_ENUM_FIELD(ScrollRect::MovementType);

}  // namespace aero
