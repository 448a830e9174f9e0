/*
 * Tows one rigid body behind another by adding a Bullet point-to-point constraint to the physics
 * world and keeping its id in joint_. attach works out the shared point in both bodies' frames,
 * and detach removes the joint. Disabling remembers whether a joint was held, so that enabling can
 * make it again.
 */
#include <btBulletDynamicsCommon.h>

#include "platform/core/log.h"
#include "platform/physics/bullet_math.h"
#include "platform/physics/world.h"
#include "platform/vehicle/vehicle.h"

namespace aero {

using namespace physics_detail;

void TowHitch::start() {
  if (attachOnStart && target) attach();
}

void TowHitch::onEnable() {
  if (resume_) attach();
  resume_ = false;
}

void TowHitch::onDisable() {
  // Must be read before detach, which clears the joint id that attached() tests.
  resume_ = attached();
  detach();
}

void TowHitch::attachTo(Object* towed) {
  target = towed;
  attach();
}

void TowHitch::attach() {
  // Letting go first means there are never two joints, and a failed attach leaves nothing joined.
  detach();
  Rigidbody* self = object()->getComponentInParent<Rigidbody>();
  Object* t = target.get();
  Rigidbody* other = t ? t->getComponentInParent<Rigidbody>() : nullptr;
  if (!self || !other || self == other) {
    logErrorOnce("TowHitch on " + object()->path() +
                 (!self    ? ": no Rigidbody on this object or its parents"
                  : !t     ? ": no target to tow"
                  : !other ? ": the target " + t->path() + " has no Rigidbody"
                           : ": the target is this vehicle's own body"));
    return;
  }
  PhysicsWorld& world = PhysicsWorld::get();
  world.sync();
  btRigidBody* a = world.bulletBody(*self);
  btRigidBody* b = world.bulletBody(*other);
  if (!a || !b) return;
  Vec3 hitch = transform()->transformPoint(anchor);
  Vec3 onTowed = autoTargetAnchor ? hitch : t->transform()->transformPoint(targetAnchor);
  // Bullet wants each pivot in its own body's frame. With unrotated bodies at z 10 and z 5 and the
  // hitch at z 8, the pivots are -2 and 3; both name the same world point, so the joint starts
  // without a pull.
  btVector3 pivotA = a->getWorldTransform().invXform(toBt(hitch));
  btVector3 pivotB = b->getWorldTransform().invXform(toBt(onTowed));
  joint_ = world.addJoint(*self, *other, std::make_unique<btPoint2PointConstraint>(*a, *b, pivotA, pivotB));
  towed_ = other;
  towedLocal_ = toVec(pivotB);
}

void TowHitch::detach() {
  if (joint_) PhysicsWorld::get().removeJoint(joint_);
  joint_ = 0;
  towed_ = nullptr;
}

// The world is asked too, since it may have dropped the joint while the id is still stored here.
bool TowHitch::attached() const { return joint_ && PhysicsWorld::get().hasJoint(joint_); }

Vec3 TowHitch::hitchPoint() const { return transform()->transformPoint(anchor); }

Vec3 TowHitch::towedPoint() const {
  Rigidbody* rb = towed_.get();
  if (!rb || !attached()) return hitchPoint();
  return rb->position() + rb->rotation() * towedLocal_;
}

AERO_REGISTER(TowHitch, Behaviour) {
  c.field("target", &TowHitch::target);
  c.field("anchor", &TowHitch::anchor);
  c.field("autoTargetAnchor", &TowHitch::autoTargetAnchor);
  c.field("targetAnchor", &TowHitch::targetAnchor);
  c.field("attachOnStart", &TowHitch::attachOnStart);
  c.method("attach", &TowHitch::attach);
  c.method("attachTo", &TowHitch::attachTo);
  c.method("detach", &TowHitch::detach);
}

}  // namespace aero
