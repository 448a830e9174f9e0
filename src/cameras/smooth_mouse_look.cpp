/*
 * Slides a camera sideways between two limits while it faces Look_At. Each update reads the
 * touches first, which set the direction in scroleFactor, then drift() advances the raw offset
 * moveX and copies it to MoveX_new only while it lies inside the band, and aim() places the camera
 * from that accepted value. A raw offset past the limits therefore never reaches the camera.
 */
#include "cameras/smooth_mouse_look.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"

aero::Ref<SmoothMouseLook> SmoothMouseLook::instance;

namespace {
// The band of x offsets (added to the start x) that the camera may show.
constexpr float kBandLow = 282;
constexpr float kBandHigh = 308;
}  // namespace

void SmoothMouseLook::awake() {
  const aero::Input& in = aero::Input::get();
  const float w = static_cast<float>(in.screenWidth());
  const float h = static_cast<float>(in.screenHeight());
  // The band's height comes from the screen's width: on a screen of 1000 by 500 it starts at y 110
  // and is 550 high.
  recTpos = {0, h * 0.22f, w, w * 0.55f};
}

void SmoothMouseLook::start() {
  myTransform = transform();
  originalPosition = transform()->localPosition();
  // Adds to the constraints already set instead of replacing them.
  if (auto* body = getComponent<aero::Rigidbody>())
    body->setConstraints(body->constraints() | aero::Rigidbody::kFreezeRotation);
}

void SmoothMouseLook::onEnable() { instance = this; }

void SmoothMouseLook::update() {
  // While time stands still neither touches nor drift are handled, so the camera holds its place.
  if (!(aero::Time::timeScale() > 0 && aero::Time::smoothDeltaTime() > 0)) return;
  trackTouches();
  drift(aero::Time::deltaTime());

  if (!myTransform) return;
  need(Look_At, "Look_At");
  aimOrDefer(false);
}

void SmoothMouseLook::aim() {
  aero::Transform* me = myTransform.get();
  if (!me) return;
  // The offsets are subtracted: a growing MoveX_new moves the camera towards smaller x.
  me->setPosition(originalPosition + aero::Vec3(-MoveX_new, -MoveY_new, 0));
  if (aero::Transform* at = Look_At.get()) me->lookAt(at->position());
}

void SmoothMouseLook::trackTouches() {
  const float dt = aero::Time::deltaTime();
  for (const aero::Touch& t : aero::Input::get().touches()) {
    const bool steering = static_cast<float>(t.fingerId) == touchFingerId;
    if (recTpos.contains(t.position)) {
      if (t.phase == aero::TouchPhase::Began) {
        isTouch = true;
        // The first finger to land keeps the steering; later ones do not take it over.
        if (touchFingerId == -1) {
          lastTouch = t.position;
          touchFingerId = static_cast<float>(t.fingerId);
        }
      } else if (t.phase == aero::TouchPhase::Moved && steering) {
        aero::Vec2 d = t.position - lastTouch;
        // Only the direction of the drag counts here: 0.1, -0.1, or 0 when x did not change.
        scroleFactor = aero::math::sign(t.position.x - lastTouch.x) / 10;
        lastTouch = t.position;
        // Besides setting the direction, the drag pulls the raw offset a little towards the
        // distance just dragged.
        moveX = aero::math::lerp(moveX, d.x, dt * 1.5f);
      }
    }
    // The steering finger lets go wherever it is.
    if (steering &&
        (t.phase == aero::TouchPhase::Ended || t.phase == aero::TouchPhase::Canceled)) {
      lastTouch = {0, 0};
      touchFingerId = -1;
      isTouch = false;
    }
  }
}

void SmoothMouseLook::drift(float dt) {
  const float p = originalPosition.x;
  // With a start x of 290 the offset may run from above -8 to below 18, although a touch also
  // clamps it to 15.
  auto inBand = [&] { return kBandLow < moveX + p && moveX + p < kBandHigh; };
  if (isTouch) {
    // A factor of 0.1 gives 3 units a second under a finger, against 2.25 in the free drift below.
    moveX += scroleFactor * 3 * dt * 10;
    moveX = aero::math::clamp(moveX, -10.2f, 15);
    if (inBand())
      MoveX_new = moveX;
    else
      scroleFactor = 0;  // held at the edge until the finger lets go
    return;
  }
  moveX += scroleFactor * 1.5f * dt * 15;
  // Outside the band the direction flips only when it points further out. On the way back the
  // signs differ, so the drift is not flipped again before it has re-entered.
  if (inBand()) {
    MoveX_new = moveX;
  } else if ((scroleFactor > 0 && moveX > 0) || (scroleFactor < 0 && moveX < 0)) {
    scroleFactor = -scroleFactor;  // turn at the band's end
  } else if (scroleFactor == 0) {
    // The factor is 0 when the finger held the view at the edge. The drift restarts towards larger
    // offsets, and if that leads outwards the next step turns it round.
    scroleFactor = 0.1f;
  }
}

AERO_REGISTER(SmoothMouseLook, Behaviour) {
  c.field("Look_At", &SmoothMouseLook::Look_At);
  c.field("sensitivity", &SmoothMouseLook::sensitivity);
  c.field("sensitivityAmt", &SmoothMouseLook::sensitivityAmt);
  c.field("minimumX", &SmoothMouseLook::minimumX);
  c.field("maximumX", &SmoothMouseLook::maximumX);
  c.field("minimumY", &SmoothMouseLook::minimumY);
  c.field("maximumY", &SmoothMouseLook::maximumY);
  c.field("smoothSpeed", &SmoothMouseLook::smoothSpeed);
  c.field("rotationX", &SmoothMouseLook::rotationX);
  c.field("rotationY", &SmoothMouseLook::rotationY);
  c.field("inputY", &SmoothMouseLook::inputY);
  c.field("recoilX", &SmoothMouseLook::recoilX);
  c.field("recoilY", &SmoothMouseLook::recoilY);
  c.field("hideCursor", &SmoothMouseLook::hideCursor);
  c.statik("instance", &SmoothMouseLook::instance);
}
