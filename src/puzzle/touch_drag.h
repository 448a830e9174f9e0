#pragma once
// Drags its vehicle with the first finger. A touch that begins on the vehicle grabs it (the
// body turns dynamic, so it collides on its way); while the finger stays over the vehicle the
// body is moved to the finger less the grab offset; the end of any touch lets every vehicle go
// (kinematic again, so a dragged vehicle is stopped by resting ones and cannot push them).
// Axis limits are the rigid body's constraints in the scene.

#include "platform/core/object.h"
#include "platform/physics2d/physics2d.h"

class TouchDrag : public aero::Behaviour {
 public:
  aero::Ref<aero::Rigidbody2D> rb;  // the body on this object, taken on creation
  bool ColTouched = false;          // a touch that began on this vehicle lasts

  void awake() override;
  void update() override;

 private:
  // Whether the collider under world point `p` is this vehicle's own.
  bool isUnder(aero::Vec2 p) const;

  float deltaX = 0, deltaY = 0;  // touch point minus position when the touch began
};
