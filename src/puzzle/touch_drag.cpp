/*
 * Handles one touch as grab, drag and release. Each vehicle runs this code on the same first
 * touch, and the point test against its own collider decides which one reacts. The offset stored
 * at the grab is what later moves subtract.
 */
#include "puzzle/touch_drag.h"

#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"

void TouchDrag::awake() {
  rb = getComponent<aero::Rigidbody2D>();
  if (aero::Rigidbody2D* body = need(rb, "rb")) body->setKinematic(true);
}

bool TouchDrag::isUnder(aero::Vec2 p) const {
  const aero::Collider2D* hit = aero::Physics2D::overlapPoint(p, aero::Physics2D::kDefaultRaycastLayers);
  return hit && hit->object() == object();
}

void TouchDrag::update() {
  const aero::Input& input = aero::Input::get();
  if (input.touchCount() == 0) return;
  const aero::Touch& touch = input.touch(0);

  // Letting go needs neither the camera nor the point: every vehicle drops its grab.
  if (touch.phase == aero::TouchPhase::Ended) {
    ColTouched = false;
    if (aero::Rigidbody2D* body = need(rb, "rb")) body->setKinematic(true);
    return;
  }
  if (touch.phase != aero::TouchPhase::Began && touch.phase != aero::TouchPhase::Moved) return;

  const aero::Camera* camera = aero::Camera::main();
  if (!camera) {
    aero::logErrorOnce(object()->path() + ": TouchDrag needs a main camera to place the finger");
    return;
  }
  const aero::Vec3 world = camera->screenToWorldPoint(aero::Vec3(touch.position, 0));
  const aero::Vec2 p(world.x, world.y);
  const bool own = isUnder(p);
  aero::Rigidbody2D* body = need(rb, "rb");
  if (!body) return;

  if (touch.phase == aero::TouchPhase::Began) {
    if (!own) return;
    ColTouched = true;
    body->setKinematic(false);
    const aero::Vec3 at = transform()->position();
    // A finger at x 5 on a vehicle at 4.5 stores 0.5; moving it to 6 then targets 5.5, so the
    // vehicle does not jump to centre on the finger.
    deltaX = p.x - at.x;
    deltaY = p.y - at.y;
  } else if (own && ColTouched) {
    // A finger that slides off sends no new target but keeps the grab, so returning to the vehicle
    // resumes the drag.
    body->movePosition(aero::Vec2(p.x - deltaX, p.y - deltaY));
  }
}

AERO_REGISTER(TouchDrag, Behaviour) {
  c.field("rb", &TouchDrag::rb).field("ColTouched", &TouchDrag::ColTouched);
}
