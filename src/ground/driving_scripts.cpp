/*
 * Runs the small scripted events of the driving levels; the classes do not call each other and
 * work on objects wired in the scene or met in a collision. The three trigger classes follow one
 * pattern: check the tag of what entered, freeze a rigid body at once, then let a routine wait and
 * carry out the delayed part. Cut_Scene starts by itself and chooses its path from a stored value,
 * while chk_collider moves on every update.
 */
#include "ground/driving_scripts.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/prefs/prefs.h"
#include "state/keys.h"
#include "state/trigger_support.h"

namespace {

// The rigid body of the entering collider's object or its nearest parent that has one.
aero::Rigidbody* bodyOf(aero::Object* o) { return o ? o->getComponentInParent<aero::Rigidbody>() : nullptr; }

// Flags replace what the body had: kFreezeAll pins it in place and 0 lets it go. An object with no
// body on itself or its parents is skipped silently.
void constrain(aero::Object* o, int flags) {
  if (aero::Rigidbody* body = bodyOf(o)) body->setConstraints(flags);
}

constexpr double kParkingHold = 2;               // seconds the first point holds the vehicle
constexpr double kFadeIn = 1, kFadeHold = 2.6;   // the swap behind the fade
constexpr double kCutSceneShot = 4;              // the first camera's shot
constexpr double kUnfreeze = 0.3;                // the steadied rotation
constexpr float kProbeStep = 0.5f;               // units per frame

}  // namespace

// ---- Parking2Points_Mode -------------------------------------------------------------------------

void Parking2Points_Mode::onTriggerEnter(aero::Collider& other) {
  if (!flight::ownerTagged(other, "Player")) return;
  flight::setActive(NPI, true, *this, "NPI");
  startRoutine("parkingpoint");
  // Setting this after starting the routine is early enough, because parkingpoint() reads `car`
  // only once its wait is over.
  car = other.object();
  constrain(car.get(), aero::Rigidbody::kFreezeAll);
}

aero::Routine Parking2Points_Mode::parkingpoint() {
  co_await aero::waitSeconds(kParkingHold);
  constrain(car.get(), 0);
  // No wait follows, so removing this point, hiding the notice and showing the second point all
  // happen in one go.
  if (aero::Object* first = need(parking1, "parking1")) aero::Engine::get().destroy(first);
  flight::setActive(NPI, false, *this, "NPI");
  flight::setActive(parking2, true, *this, "parking2");
  flight::setActive(Finish1stArrow, false, *this, "Finish1stArrow");
}

// ---- BoattriggerLvl_2 ---------------------------------------------------------------------------

void BoattriggerLvl_2::onTriggerEnter(aero::Collider& other) {
  if (!flight::ownerTagged(other, "Player")) return;
  car = other.object();
  // Nothing here releases this freeze: the vehicle stays pinned while the screen fades, then is
  // hidden for good as car2 takes over.
  constrain(car.get(), aero::Rigidbody::kFreezeAll);
  startRoutine(BoatOn());
}

// Counted from the trigger, the fade comes on at 0 s, the vehicles are swapped at 1 s, and the
// fade goes off at 1 + 2.6 = 3.6 s.
aero::Routine BoattriggerLvl_2::BoatOn() {
  flight::setActive(fadeScreen, true, *this, "fadeScreen");
  co_await aero::waitSeconds(kFadeIn);
  // The vehicle is checked again because it may have been destroyed during the wait.
  if (car) car->setActive(false);
  flight::setActive(hurdlesoff, false, *this, "hurdlesoff");
  flight::setActive(car2, true, *this, "car2");
  co_await aero::waitSeconds(kFadeHold);
  flight::setActive(fadeScreen, false, *this, "fadeScreen");
  // This comes last because the steps above still use this component's fields.
  aero::Engine::get().destroy(object());
}

// ---- Cut_Scene ----------------------------------------------------------------------------------

void Cut_Scene::enable(const aero::Ref<aero::Camera>& cam, bool on, const char* field) const {
  if (aero::Camera* c = need(cam, field)) c->setEnabled(on);
}

void Cut_Scene::start() {
  aero::Prefs& prefs = aero::Prefs::global();
  if (prefs.getInt(keys::CutScene) == 1) {
    flight::setActive(Env, true, *this, "Env");
    flight::setActive(EnvScene, true, *this, "EnvScene");
    startRoutine(cutscene());
    // The value changes as soon as the scene starts playing, not when it ends, so a restart in the
    // middle goes straight to driving unless something sets the key back to 1.
    prefs.setInt(keys::CutScene, 2);
    return;
  }
  enable(_drivecam, true, "_drivecam");
  if (aero::Canvas* canvas = need(_DriveCanvas, "_DriveCanvas")) canvas->setEnabled(true);
  flight::setActive(EnvScene, false, *this, "EnvScene");
  flight::setActive(GameMange, true, *this, "GameMange");
}

// Each step after the first shot waits for a later frame, so the switch from the cut-scene's
// cameras to the driving view happens behind the black screen.
aero::Routine Cut_Scene::cutscene() {
  co_await aero::waitSeconds(kCutSceneShot);
  enable(Cam1, false, "Cam1");
  enable(Cam2, true, "Cam2");
  co_await aero::waitFrame();
  if (aero::Canvas* canvas = need(_DriveCanvas, "_DriveCanvas")) canvas->setEnabled(true);
  flight::setActive(BlackScreen, true, *this, "BlackScreen");
  // GameMange wakes only now in this branch, at least 4 s after start(), whereas the direct branch
  // activates it immediately.
  flight::setActive(GameMange, true, *this, "GameMange");
  co_await aero::waitFrame();
  flight::setActive(EnvScene, false, *this, "EnvScene");
  co_await aero::waitFrame();
  enable(_drivecam, true, "_drivecam");
  enable(Cam2, false, "Cam2");
  flight::setActive(BlackScreen, false, *this, "BlackScreen");
}

// ---- playerscript1 ------------------------------------------------------------------------------

void playerscript1::onTriggerEnter(aero::Collider& other) {
  if (!flight::ownerTagged(other, "Rbox")) return;
  // The box goes before the body is looked up, so it disappears even when there is nothing to
  // steady.
  aero::Engine::get().destroy(other.object());
  aero::Rigidbody* body = getComponent<aero::Rigidbody>();
  if (!body) {
    aero::logErrorOnce(object()->path() + ": playerscript1 needs a Rigidbody on its object");
    return;
  }
  body->freezeRotation();
  startRoutine("Unfreez");
}

aero::Routine playerscript1::Unfreez() {
  co_await aero::waitSeconds(kUnfreeze);
  // The body is fetched again because it may have gone during the wait. All its constraints are
  // cleared, not just the rotation freeze.
  if (aero::Rigidbody* body = getComponent<aero::Rigidbody>()) body->clearConstraints();
}

// ---- chk_collider -------------------------------------------------------------------------------

void chk_collider::update() {
  aero::Transform* t = transform();
  // The rotation turns the local x step into a world-space one. With no frame time in the product,
  // 60 updates a second move the probe 30 units, and 30 updates only 15.
  t->setPosition(t->position() + t->rotation() * aero::Vec3(kProbeStep, 0, 0));
}

void chk_collider::onCollisionEnter(const aero::Collision& hit) {
  if (!flight::ownerTagged(hit, "Arrow")) return;
  if (aero::Transform* back = need(trnsfrm, "trnsfrm")) transform()->setPosition(back->position());
}

AERO_REGISTER(Parking2Points_Mode, Behaviour) {
  c.field("NPI", &Parking2Points_Mode::NPI)
      .field("parking1", &Parking2Points_Mode::parking1)
      .field("parking2", &Parking2Points_Mode::parking2)
      .field("Finish1stArrow", &Parking2Points_Mode::Finish1stArrow);
  // startRoutine("parkingpoint") finds the routine by this name, so the two strings must match.
  // BoatOn() and cutscene() are started by direct call and need no entry.
  c.routine("parkingpoint", &Parking2Points_Mode::parkingpoint);
}

AERO_REGISTER(BoattriggerLvl_2, Behaviour) {
  c.field("fadeScreen", &BoattriggerLvl_2::fadeScreen)
      .field("car2", &BoattriggerLvl_2::car2)
      .field("hurdlesoff", &BoattriggerLvl_2::hurdlesoff);
}

AERO_REGISTER(Cut_Scene, Behaviour) {
  c.field("EnvScene", &Cut_Scene::EnvScene)
      .field("GameMange", &Cut_Scene::GameMange)
      .field("Env", &Cut_Scene::Env)
      .field("BlackScreen", &Cut_Scene::BlackScreen)
      .field("Cam1", &Cut_Scene::Cam1)
      .field("Cam2", &Cut_Scene::Cam2)
      .field("_drivecam", &Cut_Scene::_drivecam)
      .field("_DriveCanvas", &Cut_Scene::_DriveCanvas);
}

AERO_REGISTER(playerscript1, Behaviour) { c.routine("Unfreez", &playerscript1::Unfreez); }

AERO_REGISTER(chk_collider, Behaviour) { c.field("trnsfrm", &chk_collider::trnsfrm); }
