#pragma once
// A behaviour that aims the camera on its own object: a chase, a follower, a look-at. A camera
// that is off draws nothing, and most frames nothing else reads its pose, so while it is off the
// rig leaves the aim pending on its transform rather than working it out every frame: the next
// read of that transform (or of one below it), or write to it, aims it first, from the rig's
// state and its target's pose at that moment. The aim must depend on nothing else, and the rig
// keeps whatever it carries from frame to frame up to date itself.

#include "platform/core/object.h"

namespace aero {

class CameraRig : public Behaviour {
 public:
  // Works the aim out from the rig's present state and writes it to its transform.
  virtual void aim() = 0;

  // A rig that stops leaves its last aim in place. An override calls this first.
  void onDisable() override;

 protected:
  // Aims now while the camera on this object is on (or when there is none: the rig then aims
  // something else), else leaves the aim pending. `turnsOnly`: aim() writes the rotation alone.
  void aimOrDefer(bool turnsOnly);
  // The camera on this object is on, or there is none.
  bool viewShown() const;

 private:
  mutable bool looked_ = false;  // for the camera
  mutable Ref<Behaviour> view_;
};

}  // namespace aero
