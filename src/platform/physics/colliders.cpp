/*
 * Enters a collider into the physics world when it awakes, takes it out when it is destroyed, and
 * registers the collider types with their fields by name.
 */
#include "platform/physics/world.h"

namespace aero {

Rigidbody* Collider::attachedRigidbody() const {
  // Searched anew on each call; a collider without an object yields nullptr, just as a static one
  // does.
  return object() ? object()->getComponentInParent<Rigidbody>() : nullptr;
}

void Collider::awake() { PhysicsWorld::get().addCollider(*this); }
void Collider::onDestroy() { PhysicsWorld::get().removeCollider(*this); }

AERO_REGISTER(Collider, Behaviour) {
  c.field("center", &Collider::center);
  c.field("isTrigger", &Collider::isTrigger);
  c.method("setTrigger", &Collider::setTrigger);
}

AERO_REGISTER(BoxCollider, Collider) { c.field("size", &BoxCollider::size); }

AERO_REGISTER(SphereCollider, Collider) { c.field("radius", &SphereCollider::radius); }

AERO_REGISTER(CapsuleCollider, Collider) {
  c.field("radius", &CapsuleCollider::radius);
  c.field("height", &CapsuleCollider::height);
  c.field("direction", &CapsuleCollider::direction);
}

AERO_REGISTER(TerrainCollider, Collider) {}

}  // namespace aero
