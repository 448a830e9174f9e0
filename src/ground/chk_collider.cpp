/*
 * Steps an object along its own heading on each update and sends it back on an arrow hit; the
 * reset copies only the position, so the direction of travel stays as it was.
 */
#include "ground/chk_collider.h"

#include "state/trigger_support.h"

namespace {
constexpr float kProbeStep = 0.5f;  // units per frame
}  // namespace

void chk_collider::update() {
  aero::Transform* t = transform();
  t->setPosition(t->position() + t->rotation() * aero::Vec3(kProbeStep, 0, 0));
}

void chk_collider::onCollisionEnter(const aero::Collision& hit) {
  if (!flight::ownerTagged(hit, "Arrow")) return;
  if (aero::Transform* back = need(trnsfrm, "trnsfrm")) transform()->setPosition(back->position());
}

AERO_REGISTER(chk_collider, Behaviour) { c.field("trnsfrm", &chk_collider::trnsfrm); }
