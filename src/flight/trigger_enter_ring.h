#pragma once
// A seagull-strike volume: the first seagull to fly into it hits the aircraft. The bird is
// removed, the aircraft trails smoke and jolts, the HUD comes back at normal speed, and after
// the strike the main camera follows the aircraft again and the volume clears itself away.

#include "platform/core/object.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"

class triggerEnterRing : public aero::Behaviour {
 public:
  aero::Ref<aero::Object> activate_SmokeTrail;
  aero::Ref<aero::Object> segull_obj;  // the strike's bird rig, detached on the strike
  aero::Ref<aero::Object> game_play;   // the HUD
  aero::Ref<aero::Object> joystick;
  aero::Ref<aero::Camera> main_camera;  // with its SmoothFollowBB1, off during the strike

  void onTriggerEnter(aero::Collider& other) override;

  // Scheduled by name.
  void time_scale();
  void destroy_seg();

 private:
  bool collide_once = true;
};
