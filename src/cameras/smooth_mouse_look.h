#pragma once
// The touch orbit of the menu scenes: the camera drifts sideways inside a band of offsets,
// turning at the band's ends; a drag inside the steering band of the screen picks the drift
// direction. It keeps looking at `Look_At`.

#include "platform/core/camera_rig.h"
#include "platform/core/object.h"
#include "platform/ui/rect.h"

class SmoothMouseLook : public aero::CameraRig {
 public:
  aero::Ref<aero::Transform> Look_At;

  // The component most recently enabled (reads null once it is destroyed).
  static aero::Ref<SmoothMouseLook> instance;

  // Tuning carried by the scenes; the orbit does not use them.
  float sensitivity = 4;
  float sensitivityAmt = 4;
  float minimumX = -360;
  float maximumX = 360;
  float minimumY = -85;
  float maximumY = 85;
  float smoothSpeed = 0.35f;
  float rotationX = 0;
  float rotationY = 0;
  float inputY = 0;
  float recoilX = 0;
  float recoilY = 0;
  bool hideCursor = false;

  void awake() override;
  void start() override;
  void onEnable() override;
  void update() override;
  // The offset position, looking at `Look_At`.
  void aim() override;

 private:
  void trackTouches();
  void drift(float dt);

  aero::Rect recTpos;          // screen band that steers, pixels
  float touchFingerId = -1;    // -1: no steering finger
  aero::Vec2 lastTouch{0, 0};
  bool isTouch = false;
  float moveX = 0;             // raw sideways offset
  float MoveX_new = 0;         // last offset accepted inside the band
  float MoveY_new = 0;
  float scroleFactor = 0.1f;   // drift per step
  aero::Vec3 originalPosition{0, 0, 0};
  aero::Ref<aero::Transform> myTransform;
};
