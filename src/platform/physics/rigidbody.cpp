/*
 * Turns calls on a rigid body component into operations on its Bullet body, which PhysicsWorld
 * holds in a BodyEntry. Velocity writes, forces and torques go through dynamicBody and are dropped
 * for a kinematic or unregistered body. Pose writes go to the transform or wait in the entry until
 * the next sync, while pose reads prefer Bullet's once the body is in the world and posed. Setters
 * store their members first and then call refreshBody, which does nothing during a step, so a
 * change made there waits for the next sync.
 */
#include <glm/gtc/quaternion.hpp>

#include "platform/physics/bullet_math.h"
#include "platform/physics/world.h"

namespace aero {

using namespace physics_detail;

namespace {

BodyEntry* entryOf(const Rigidbody& rb) { return PhysicsWorld::get().entryOf(rb); }

// A dynamic Bullet body ready for forces, or nullptr (kinematic, or not registered).
btRigidBody* dynamicBody(Rigidbody& rb) {
  BodyEntry* e = entryOf(rb);
  if (!e) return nullptr;
  // Applies members written directly since the last sync, so the kinematic test below and the mass
  // the callers use are current.
  PhysicsWorld::get().refreshBody(rb);
  if (e->appliedKinematic) return nullptr;
  // Bullet does not integrate a sleeping body, so a force given to one would be lost.
  e->body->activate(true);
  return e->body.get();
}

float bodyMass(const btRigidBody& body) {
  return body.getInvMass() > 0 ? 1 / body.getInvMass() : 0;
}

// Torque that gives the angular acceleration `alpha` (world space), from the local inertia.
btVector3 inertiaTimes(const btRigidBody& body, const btVector3& alpha) {
  const btMatrix3x3& r = body.getWorldTransform().getBasis();
  btVector3 inv = body.getInvInertiaDiagLocal();
  btVector3 local = alpha * r;  // r^T * alpha
  // Dividing by the inverse inertia multiplies by the inertia: 3 about an axis with inverse 0.5
  // needs a torque of 6. A zero inverse means the axis cannot be turned, and gives 0 rather than a
  // division by zero.
  btVector3 scaled(inv.x() > 0 ? local.x() / inv.x() : 0, inv.y() > 0 ? local.y() / inv.y() : 0,
                   inv.z() > 0 ? local.z() / inv.z() : 0);
  return r * scaled;
}

}  // namespace

void Rigidbody::awake() { PhysicsWorld::get().addBody(*this); }
void Rigidbody::onDestroy() { PhysicsWorld::get().removeBody(*this); }

Vec3 Rigidbody::velocity() const {
  BodyEntry* e = entryOf(*this);
  return e ? toVec(e->body->getLinearVelocity()) : Vec3(0);
}

void Rigidbody::setVelocity(const Vec3& v) {
  // The factor is 0 on frozen axes: with Y frozen, (3, 2, 1) becomes (3, 0, 1).
  if (btRigidBody* b = dynamicBody(*this)) b->setLinearVelocity(toBt(v) * b->getLinearFactor());
}

Vec3 Rigidbody::angularVelocity() const {
  BodyEntry* e = entryOf(*this);
  return e ? toVec(e->body->getAngularVelocity()) : Vec3(0);
}

void Rigidbody::setAngularVelocity(const Vec3& w) {
  if (btRigidBody* b = dynamicBody(*this)) b->setAngularVelocity(toBt(w) * b->getAngularFactor());
}

Vec3 Rigidbody::pointVelocity(const Vec3& worldPoint) const {
  BodyEntry* e = entryOf(*this);
  if (!e) return Vec3(0);
  const btRigidBody& b = *e->body;
  // Adds spin × offset to the linear velocity: spin (0, 2, 0) at offset (1, 0, 0) adds (0, 0, -2).
  return toVec(b.getVelocityInLocalPoint(toBt(worldPoint) - b.getWorldTransform().getOrigin()));
}

void Rigidbody::addForce(const Vec3& force, ForceMode mode) {
  btRigidBody* b = dynamicBody(*this);
  if (!b) return;
  btVector3 f = toBt(force);
  // Forces gather until the step; impulses change the velocity at once. The two mass-free modes
  // multiply by the mass Bullet will divide by: at mass 4, a change of 3 becomes an impulse of 12.
  switch (mode) {
    case ForceMode::Force: b->applyCentralForce(f); break;
    case ForceMode::Acceleration: b->applyCentralForce(f * bodyMass(*b)); break;
    case ForceMode::Impulse: b->applyCentralImpulse(f); break;
    case ForceMode::VelocityChange: b->applyCentralImpulse(f * bodyMass(*b)); break;
  }
}

void Rigidbody::addRelativeForce(const Vec3& force, ForceMode mode) {
  addForce(rotation() * force, mode);
}

void Rigidbody::addForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode) {
  btRigidBody* b = dynamicBody(*this);
  if (!b) return;
  btVector3 f = toBt(force);
  btVector3 rel = toBt(worldPoint) - b->getWorldTransform().getOrigin();
  switch (mode) {
    case ForceMode::Force: b->applyForce(f, rel); break;
    // Only the mass cancels out; the spin from an off-centre push still depends on the inertia.
    case ForceMode::Acceleration: b->applyForce(f * bodyMass(*b), rel); break;
    case ForceMode::Impulse: b->applyImpulse(f, rel); break;
    case ForceMode::VelocityChange: b->applyImpulse(f * bodyMass(*b), rel); break;
  }
}

void Rigidbody::addTorque(const Vec3& torque, ForceMode mode) {
  btRigidBody* b = dynamicBody(*this);
  if (!b) return;
  btVector3 t = toBt(torque);
  switch (mode) {
    case ForceMode::Force: b->applyTorque(t); break;
    case ForceMode::Acceleration: b->applyTorque(inertiaTimes(*b, t)); break;
    case ForceMode::Impulse: b->applyTorqueImpulse(t); break;
    case ForceMode::VelocityChange: b->applyTorqueImpulse(inertiaTimes(*b, t)); break;
  }
}

void Rigidbody::addRelativeTorque(const Vec3& torque, ForceMode mode) {
  addTorque(rotation() * torque, mode);
}

Vec3 Rigidbody::position() const {
  BodyEntry* e = entryOf(*this);
  // Before its first pose sync, or out of the world, the Bullet pose may be stale, so the
  // transform answers instead.
  if (e && e->inWorld && e->hasPose) return toVec(e->body->getWorldTransform().getOrigin());
  return transform()->position();
}

Quat Rigidbody::rotation() const {
  BodyEntry* e = entryOf(*this);
  if (e && e->inWorld && e->hasPose) return toQuat(e->body->getWorldTransform().getRotation());
  return transform()->rotation();
}

// The next sync notices the transform's newer version, places the body there and wakes it. Until
// then position() keeps returning Bullet's pose for a body in the world.
void Rigidbody::setPosition(const Vec3& p) { transform()->setPosition(p); }
void Rigidbody::setRotation(const Quat& q) { transform()->setRotation(q); }

void Rigidbody::movePosition(const Vec3& p) {
  if (BodyEntry* e = entryOf(*this)) {
    // syncBodyPose uses the request up, so the last call before a sync wins. A kinematic body is
    // swept there, 0.1 units in a 0.02 s step giving it 5 units/s; a dynamic one is simply placed.
    e->hasMovePos = true;
    e->movePos = p;
  } else {
    transform()->setPosition(p);
  }
}

void Rigidbody::moveRotation(const Quat& q) {
  if (BodyEntry* e = entryOf(*this)) {
    e->hasMoveRot = true;
    e->moveRot = q;
  } else {
    transform()->setRotation(q);
  }
}

void Rigidbody::setUseGravity(bool on) {
  useGravity = on;
  PhysicsWorld::get().refreshBody(*this);
}

void Rigidbody::setKinematic(bool on) {
  // A changed flag takes an active body out of the world and adds it again; its joints return with
  // the next updateJoints. Becoming kinematic also zeroes both velocities.
  isKinematic = on;
  PhysicsWorld::get().refreshBody(*this);
}

void Rigidbody::setMass(float m) {
  // Kept as given: syncBodyFields substitutes 1 for a non-finite mass and raises anything below
  // 1e-7 to that.
  mass = m;
  PhysicsWorld::get().refreshBody(*this);
}

int Rigidbody::constraints() const {
  return (freezePositionX ? kFreezePositionX : 0) | (freezePositionY ? kFreezePositionY : 0) |
         (freezePositionZ ? kFreezePositionZ : 0) | (freezeRotationX ? kFreezeRotationX : 0) |
         (freezeRotationY ? kFreezeRotationY : 0) | (freezeRotationZ ? kFreezeRotationZ : 0);
}

void Rigidbody::setConstraints(int flags) {
  // Replaces the whole set, so an axis whose bit is absent is released.
  freezePositionX = flags & kFreezePositionX;
  freezePositionY = flags & kFreezePositionY;
  freezePositionZ = flags & kFreezePositionZ;
  freezeRotationX = flags & kFreezeRotationX;
  freezeRotationY = flags & kFreezeRotationY;
  freezeRotationZ = flags & kFreezeRotationZ;
  PhysicsWorld::get().refreshBody(*this);
}

bool Rigidbody::isSleeping() const {
  BodyEntry* e = entryOf(*this);
  return e && e->inWorld && e->body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::sleep() {
  BodyEntry* e = entryOf(*this);
  if (!e || e->appliedKinematic || e->keepAwake) return;
  // DynamicsWorld skips prediction for a sleeping body only while both velocities are exactly
  // zero.
  e->body->setLinearVelocity(btVector3(0, 0, 0));
  e->body->setAngularVelocity(btVector3(0, 0, 0));
  e->body->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::wakeUp() {
  if (BodyEntry* e = entryOf(*this)) e->body->activate(true);
}

AERO_REGISTER(Rigidbody, Component) {
  // Direct writes to these members need no setter: syncBodyFields rereads them at the next sync.
  c.field("mass", &Rigidbody::mass);
  c.field("drag", &Rigidbody::drag);
  c.field("angularDrag", &Rigidbody::angularDrag);
  c.field("useGravity", &Rigidbody::useGravity);
  c.field("isKinematic", &Rigidbody::isKinematic);
  c.field("freezePositionX", &Rigidbody::freezePositionX);
  c.field("freezePositionY", &Rigidbody::freezePositionY);
  c.field("freezePositionZ", &Rigidbody::freezePositionZ);
  c.field("freezeRotationX", &Rigidbody::freezeRotationX);
  c.field("freezeRotationY", &Rigidbody::freezeRotationY);
  c.field("freezeRotationZ", &Rigidbody::freezeRotationZ);
  c.method("freezeAll", &Rigidbody::freezeAll);
  c.method("freezeRotation", &Rigidbody::freezeRotation);
  c.method("clearConstraints", &Rigidbody::clearConstraints);
  c.method("setKinematic", &Rigidbody::setKinematic);
  c.method("setUseGravity", &Rigidbody::setUseGravity);
  c.method("sleep", &Rigidbody::sleep);
  c.method("wakeUp", &Rigidbody::wakeUp);
}

}  // namespace aero
