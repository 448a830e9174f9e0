#pragma once
// The aircraft's crash detector: the first solid contact with the ground ("Environment") or
// the water ("Water") fails the level and stages the crash (force, effect, camera). Later
// contacts are ignored.

#include "platform/core/object.h"
#include "platform/physics/physics.h"

class collisionDetect : public aero::Behaviour {
 public:
  // The last crash was into water; kept across levels.
  static bool isWaterDetected;
  // The aircraft hit the environment in this level; cleared before each first frame.
  static bool environment_collision;

  aero::Ref<aero::Object> planeObj;      // the model with its rigid body and box collider
  aero::Ref<aero::Object> cameraHelper;  // camera-collision colliders; may be empty
  aero::Ref<aero::Object> plane_Shadow;
  aero::Ref<aero::Object> explosionPrefab;  // templates, instantiated on a crash
  aero::Ref<aero::Object> waterImpact;
  aero::Ref<aero::Behaviour> sF;  // the camera that follows the aircraft

  void start() override;
  void onCollisionEnter(const aero::Collision& hit) override;

  // Scheduled by name: takes planeObj's rigid body 1.1 s after start.
  void setActive();
  // Scheduled by name 0.6 s after a ground crash.
  void freez_it();

 private:
  void environmentCrash();
  void waterCrash();
  // Once per level: a push of `size` newtons along the world forward axis.
  void crashForce(float size);
  void spawnEffect(const aero::Ref<aero::Object>& effect, const char* field, float lift);
  void stageCrashView();

  aero::Ref<aero::Rigidbody> planeRgb;
  bool forceAp = true;
  bool explodeOnce = true;
  bool planeCrash = false;
};
