/*
 * Plays out a bird strike in two timed steps after the first tagged collider enters. The entry
 * removes the collider's object, starts the smoke and sets the static flag read as a pending hit;
 * time_scale then restores the clock and controls, and destroy_seg restores the camera and ends
 * the volume.
 */
#include "flight/trigger_enter_ring.h"

#include "flight/heli_controller.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "state/camera_switch.h"
#include "state/trigger_support.h"

void triggerEnterRing::onTriggerEnter(aero::Collider& other) {
  if (!flight::ownerTagged(other, "segull") || !collide_once) return;

  // The volume outlives the strike by 0.8 s; a second seagull entering in that time must not
  // schedule the steps again.
  collide_once = false;
  if (aero::Object* bird = need(segull_obj, "segull_obj")) bird->setParent(nullptr);
  aero::engine().destroy(other.object());

  // The longer delay keeps this object in place until time_scale has run at 0.5 s.
  invoke("destroy_seg", 0.8);
  flight::setActive(activate_SmokeTrail, true, *this, "activate_SmokeTrail");
  HeliController::isPlane_hitted = true;
  invoke("time_scale", 0.5);
}

void triggerEnterRing::time_scale() {
  aero::Time::setTimeScale(1);
  flight::setActive(game_play, true, *this, "game_play");
  flight::setActive(joystick, true, *this, "joystick");
}

void triggerEnterRing::destroy_seg() {
  if (aero::Camera* cam = need(main_camera, "main_camera")) {
    if (!cameras::setCameraEnabled(*cam->object(), cameras::Follow, true))
      aero::logErrorOnce(object()->path() +
                         ": triggerEnterRing.main_camera has no SmoothFollowBB1 to re-enable");
    cam->setEnabled(true);
  }
  if (aero::Object* bird = segull_obj.get()) aero::engine().destroy(bird);
  aero::engine().destroy(object());
}

AERO_REGISTER(triggerEnterRing, Behaviour) {
  c.field("activate_SmokeTrail", &triggerEnterRing::activate_SmokeTrail);
  c.field("segull_obj", &triggerEnterRing::segull_obj);
  c.field("game_play", &triggerEnterRing::game_play);
  c.field("joystick", &triggerEnterRing::joystick);
  c.field("main_camera", &triggerEnterRing::main_camera);
  c.method("time_scale", &triggerEnterRing::time_scale);
  c.method("destroy_seg", &triggerEnterRing::destroy_seg);
}
