/*
 * Colliders register with the physics world on awake and leave it on destroy; fixtures are not
 * built here but by the world's later sync, which reads the fields registered below as they then
 * stand.
 */
#include "platform/physics2d/world2d.h"

namespace aero {

Rigidbody2D* Collider2D::attachedRigidbody() const {
  return object() ? object()->getComponentInParent<Rigidbody2D>() : nullptr;
}

void Collider2D::awake() { Physics2DWorld::get().addCollider(*this); }
void Collider2D::onDestroy() { Physics2DWorld::get().removeCollider(*this); }

AERO_REGISTER(Collider2D, Behaviour) {
  c.field("offset", &Collider2D::offset);
  c.field("isTrigger", &Collider2D::isTrigger);
}

AERO_REGISTER(BoxCollider2D, Collider2D) { c.field("size", &BoxCollider2D::size); }

AERO_REGISTER(CircleCollider2D, Collider2D) { c.field("radius", &CircleCollider2D::radius); }

}  // namespace aero
