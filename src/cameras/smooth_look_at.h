#pragma once
// The orbit camera of the classic menu: circles `target` (or, without one, the aircraft chosen
// in the classic store) about the world's up axis by a per-frame step that follows the time
// scale, so it stands still while the game is paused.

#include <vector>

#include "platform/core/camera_rig.h"
#include "platform/core/object.h"

class Smooth_Look_At : public aero::CameraRig {
 public:
  aero::Ref<aero::Transform> target;
  std::vector<aero::Ref<aero::Transform>> target2;  // one per store aircraft, 0 ... 6
  bool smooth = true;
  float OrbitDegrees = 0;  // per frame, before the time scale
  float damping = 6;       // carried by the scenes; the orbit does not use it

  void start() override;
  void lateUpdate() override;
  // The plain look at `target` (the orbits carry their pose from frame to frame, so they are
  // never left pending).
  void aim() override;

  // The entry of `list` for store aircraft `number`; null outside 0 ... 6 or past the list.
  static aero::Transform* entryFor(const std::vector<aero::Ref<aero::Transform>>& list,
                                   int number);
  // Store_Manager.plane_number, through the class registry; 0 (its starting value) when the
  // store is not part of the build.
  static int storePlaneNumber();

 private:
  aero::Ref<aero::Transform> target_2;
};
