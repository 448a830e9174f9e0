#pragma once
// The display camera of the hangar (perspective): keeps the whole of `target` in view whatever
// its size. It keeps its own rotation and moves along its view to the distance where the target
// fills `area` of the viewport, and sideways so it sits in the middle of it. A target that turns
// on a turntable about its up axis is framed by the upright cylinder that holds its active
// models at any angle, so the camera stands still while it turns, and a change of model
// (another aircraft) glides there at `speed`. A still target (rendered artwork) is framed by its
// models' vertices, once, when the camera starts.

#include <vector>

#include "platform/core/object.h"

class FrameTarget : public aero::Behaviour {
 public:
  aero::Ref<aero::Object> target;     // its active mesh renderers are framed
  aero::Vec4 area{0, 0, 1, 1};        // viewport part to fill: x, y, width, height in 0..1
  float margin = 1.1f;                // the cylinder's projection times this fits the area
  float speed = 4;                    // glide rate per second; 0 jumps
  bool turning = true;                // the target turns about its up axis

  void start() override;
  void lateUpdate() override;

  // Where the camera frames the target now; its own position when nothing is active in it.
  aero::Vec3 framedPosition() const;

 private:
  // World points that hold the target: when it turns, points on the rims of the cylinder
  // around its axis that holds its models' boxes; else its models' vertices.
  std::vector<aero::Vec3> hull() const;
};
