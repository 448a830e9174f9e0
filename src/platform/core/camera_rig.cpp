#include "platform/core/camera_rig.h"

#include "platform/core/registry.h"

namespace aero {

void CameraRig::onDisable() { transform()->aimNow(*this); }

bool CameraRig::viewShown() const {
  // The camera class sits above this layer: it is found by its registered name, once.
  if (!looked_) {
    looked_ = true;
    if (const ClassInfo* camera = Registry::get().find("Camera"))
      if (Component* c = object()->getComponent(*camera)) view_ = c->asBehaviour();
  }
  Behaviour* view = view_.get();
  return !view || view->isActiveAndEnabled();
}

void CameraRig::aimOrDefer(bool turnsOnly) {
  if (viewShown())
    aim();
  else
    transform()->deferAim(*this, turnsOnly);
}

}  // namespace aero
