#include "cameras/cam_controller.h"

// start() stores the local angles that update() writes back whenever the object is at or below
// kGuardHeight.
void CamController::start() { startPos = transform()->localEulerAngles(); }

void CamController::update() {
  if (transform()->position().y <= kGuardHeight) transform()->setLocalEulerAngles(startPos);
}

AERO_REGISTER(CamController, Behaviour) {}
