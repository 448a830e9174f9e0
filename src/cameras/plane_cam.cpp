#include "cameras/plane_cam.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/physics.h"

void PlaneCam::onTriggerEnter(aero::Collider& other) {
  if (!other.object() || !other.object()->compareTag("Player")) return;
  aero::Time::setTimeScale(0.5f);
  if (aero::Object* plane = need(Plane, "Plane")) plane->setActive(true);
  if (aero::Camera* cam = need(PlaneCamera, "PlaneCamera")) cam->setEnabled(true);
  // The vehicle camera may be absent (an aircraft-only level): then the cut ends here.
  if (aero::Object* drive = aero::engine().find(kVehicleCameraName)) drive->setActive(false);
}

AERO_REGISTER(PlaneCam, Behaviour) {
  c.field("Plane", &PlaneCam::Plane);
  c.field("PlaneCamera", &PlaneCam::PlaneCamera);
}
