/*
 * Once a collider whose object is tagged "Player" enters, slows the game to half speed and cuts to
 * the plane's view: the plane object goes on, its camera is enabled, and the vehicle camera's
 * object goes off.
 */
#include "missions/plane_cam.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/physics.h"

void PlaneCam::onTriggerEnter(aero::Collider& other) {
  if (!other.object() || !other.object()->compareTag("Player")) return;
  aero::Time::setTimeScale(0.5f);
  if (aero::Object* plane = Plane.get())
    plane->setActive(true);
  else
    aero::logErrorOnce("PlaneCam on " + object()->path() + ": Plane is not set");
  // Tested apart from the plane, so one unset reference costs only its own step.
  if (aero::Camera* cam = PlaneCamera.get())
    cam->setEnabled(true);
  else
    aero::logErrorOnce("PlaneCam on " + object()->path() + ": PlaneCamera is not set");
  // The vehicle camera may be absent (an aircraft-only level): then the cut ends here.
  if (aero::Object* drive = aero::engine().find(kVehicleCameraName)) drive->setActive(false);
}

AERO_REGISTER(PlaneCam, Behaviour) {
  c.field("Plane", &PlaneCam::Plane);
  c.field("PlaneCamera", &PlaneCam::PlaneCamera);
}
