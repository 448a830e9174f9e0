/*
 * Turns the aircraft's first tagged contact into a failed level. The collision handler picks a
 * ground or a water path, and both raise Game_Manager::isFailed, store keys::Failed, push the
 * body, spawn an effect and stage the view. planeCrash latches that first hit, so later contacts
 * return at once. The rigid body is fetched 1.1 s after start, so code using planeRgb has to
 * accept an empty reference.
 */
#include "flight/collision_detect.h"

#include "flight/game_manager.h"
#include "platform/core/engine.h"
#include "platform/prefs/prefs.h"
#include "shell/play_sound.h"
#include "state/keys.h"
#include "state/trigger_support.h"

bool collisionDetect::isWaterDetected = false;
bool collisionDetect::environment_collision = false;

void collisionDetect::start() {
  invoke("setActive", 1.1);
  environment_collision = false;
}

void collisionDetect::setActive() {
  if (aero::Object* plane = need(planeObj, "planeObj"))
    planeRgb = plane->getComponent<aero::Rigidbody>();
}

void collisionDetect::onCollisionEnter(const aero::Collision& hit) {
  if (planeCrash) return;
  if (flight::ownerTagged(hit, "Environment"))
    environmentCrash();
  else if (flight::ownerTagged(hit, "Water"))
    waterCrash();
}

void collisionDetect::environmentCrash() {
  planeCrash = true;

  Game_Manager::isFailed = true;
  // Gravity and the push act on the wreck for 0.6 s before freez_it stops it.
  invoke("freez_it", 0.6);
  if (aero::Object* plane = planeObj.get())
    if (auto* box = plane->getComponent<aero::BoxCollider>()) box->setTrigger(false);

  aero::Prefs::global().setInt(keys::Failed, 1);
  // This flag outlives a level, so a water crash from an earlier one is cleared here.
  isWaterDetected = false;
  environment_collision = true;
  // Before "setActive" has run there is no body yet; the crash is staged all the same.
  if (aero::Rigidbody* body = planeRgb.get()) body->setUseGravity(true);

  if (explodeOnce) {
    explodeOnce = false;
    if (aero::Behaviour* follow = need(sF, "sF")) follow->setEnabled(false);
    crashForce(3000);
    if (PlaySound* sound = need(PlaySound::instance, "PlaySound.instance"))
      sound->PlayCrashSound();
    spawnEffect(explosionPrefab, "explosionPrefab", 0.1f);
    stageCrashView();
  }
}

void collisionDetect::waterCrash() {
  planeCrash = true;

  // The helper is optional, so it is read without need.
  if (aero::Object* helper = cameraHelper.get()) {
    for (auto* box : helper->getComponents<aero::BoxCollider>()) box->setEnabled(false);
    if (auto* capsule = helper->getComponent<aero::CapsuleCollider>()) capsule->setEnabled(false);
    if (aero::Behaviour* follow = need(sF, "sF")) follow->setEnabled(false);
  }

  Game_Manager::isFailed = true;
  aero::Prefs::global().setInt(keys::Failed, 1);
  isWaterDetected = true;
  if (aero::Rigidbody* body = planeRgb.get()) body->setUseGravity(true);

  crashForce(5000);
  spawnEffect(waterImpact, "waterImpact", 0.3f);
  stageCrashView();
}

void collisionDetect::crashForce(float size) {
  if (!forceAp) return;
  forceAp = false;
  if (aero::Rigidbody* body = planeRgb.get()) body->addForce(aero::Vec3(0, 0, size));
}

// The effect appears at the plane's position raised by lift, but takes this object's own rotation.
// With the plane at height 10, a ground crash spawns at 10.1 and a water crash at 10.3.
void collisionDetect::spawnEffect(const aero::Ref<aero::Object>& effect, const char* field,
                                  float lift) {
  aero::Object* plane = need(planeObj, "planeObj");
  aero::Object* original = need(effect, field);
  if (!plane || !original) return;
  const aero::Vec3 at = plane->transform()->position() + aero::Vec3(0, lift, 0);
  aero::engine().instantiate(*original, at, transform()->rotation());
}

void collisionDetect::stageCrashView() {
  flight::setActive(plane_Shadow, false, *this, "plane_Shadow");
  if (aero::Object* plane = need(planeObj, "planeObj"))
    plane->broadcastMessage("planecontroller_destroy");
}

void collisionDetect::freez_it() {
  // Asks the plane for its body again instead of using planeRgb: a crash at 0.2 s freezes at 0.8
  // s, before setActive has filled that reference.
  if (aero::Object* plane = need(planeObj, "planeObj"))
    if (auto* body = plane->getComponent<aero::Rigidbody>()) body->freezeAll();
}

AERO_REGISTER(collisionDetect, Behaviour) {
  c.field("planeObj", &collisionDetect::planeObj);
  c.field("cameraHelper", &collisionDetect::cameraHelper);
  c.field("plane_Shadow", &collisionDetect::plane_Shadow);
  c.field("explosionPrefab", &collisionDetect::explosionPrefab);
  c.field("waterImpact", &collisionDetect::waterImpact);
  c.field("sF", &collisionDetect::sF);
  // invoke finds these two by name, so the strings must match those passed to it.
  c.method("setActive", &collisionDetect::setActive);
  c.method("freez_it", &collisionDetect::freez_it);
  c.statik("isWaterDetected", &collisionDetect::isWaterDetected);
  c.statik("environment_collision", &collisionDetect::environment_collision);
}
