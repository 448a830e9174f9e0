/*
 * Switches the nitro boost by writing one of two complete rows of settings to the camera, buttons,
 * aircraft and particles. Both handlers go through apply(), so each switch sets all five values
 * and repeating one does no harm to the others.
 */
#include "flight/speed_booster.h"

#include "flight/heli_controller.h"
#include "state/trigger_support.h"

namespace {

struct BoostSetting {
  float fieldOfView;
  bool x1Shown;
  bool x2Shown;
  float speedBoost;
  bool particles;
};

//                            fov  x1_btn  x2_btn  speedBoost  ParticalEffect
constexpr BoostSetting kOn  {60,  false,  true,   10.35f,     true};
constexpr BoostSetting kOff {40,  true,   false,  1.0f,       false};

void apply(SpeedBooster& b, const BoostSetting& s) {
  if (aero::Camera* cam = b.need(b.myCam, "myCam")) cam->fieldOfView = s.fieldOfView;
  flight::setActive(b.x1_btn, s.x1Shown, b, "x1_btn");
  flight::setActive(b.x2_btn, s.x2Shown, b, "x2_btn");
  // Found through the static instance at each press, not wired in the scene. Without a controller
  // the camera, buttons and particles still change.
  if (HeliController* aircraft =
          b.need(HeliController::instance, "HeliController.instance"))
    aircraft->speedBoost = s.speedBoost;
  flight::setActive(b.ParticalEffect, s.particles, b, "ParticalEffect");
}

}  // namespace

void SpeedBooster::NitroSpeed_Down() { apply(*this, kOn); }

void SpeedBooster::NitroSpeed_Up() { apply(*this, kOff); }

AERO_REGISTER(SpeedBooster, Behaviour) {
  c.field("ParticalEffect", &SpeedBooster::ParticalEffect);
  c.field("x1_btn", &SpeedBooster::x1_btn);
  c.field("x2_btn", &SpeedBooster::x2_btn);
  c.field("myCam", &SpeedBooster::myCam);
  c.method("NitroSpeed_Down", &SpeedBooster::NitroSpeed_Down);
  c.method("NitroSpeed_Up", &SpeedBooster::NitroSpeed_Up);
}
