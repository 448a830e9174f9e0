/*
 * Gives game code access to a body that may or may not exist in Box2D at the moment. Most calls go
 * through bodyOf, which has the world create the body if its object is active and apply fields and
 * transform writes, so a read straight after a write agrees with it. Without a live body,
 * velocities read zero and the pose comes from the transform. Teleports only write the transform,
 * and movePosition only leaves a target for the next step.
 */
#include <cmath>

#include "platform/physics2d/world2d.h"

namespace aero {

using namespace physics2d_detail;

namespace {

struct TypeName {
  BodyType2D type;
  const char* name;
};
// Used in both directions: bodyTypeName looks up by type and the field reader by name, so the two
// spellings cannot drift apart.
constexpr TypeName kTypeNames[] = {{BodyType2D::Dynamic, "Dynamic"},
                                   {BodyType2D::Kinematic, "Kinematic"},
                                   {BodyType2D::Static, "Static"}};

// The live Box2D body of `rb` with its fields applied, or nullptr.
b2Body* bodyOf(const Rigidbody2D& rb) {
  return Physics2DWorld::get().refreshBody(const_cast<Rigidbody2D&>(rb));
}

// The world's record, which can exist while there is no Box2D body, for example when the object is
// inactive.
BodyEntry* entryOf(const Rigidbody2D& rb) { return Physics2DWorld::get().entryOf(rb); }

Vec2 toVec(const b2Vec2& v) { return Vec2(v.x, v.y); }

// Velocity with the frozen axes of a dynamic body taken out.
b2Vec2 allowed(const Rigidbody2D& rb, Vec2 v) {
  if (rb.bodyType == BodyType2D::Dynamic) {
    if (rb.freezePositionX) v.x = 0;
    if (rb.freezePositionY) v.y = 0;
  }
  return b2Vec2(v.x, v.y);
}

}  // namespace

const char* bodyTypeName(BodyType2D type) {
  for (const auto& t : kTypeNames)
    if (t.type == type) return t.name;
  return "?";
}

void FieldTraits<BodyType2D>::read(BodyType2D& v, const Json& j, LoadContext&) {
  // A number outside 0 to 2, such as 3, falls through to the throw, as does an unknown name, and
  // `v` keeps its value.
  if (j.is_number_integer() || j.is_number_unsigned()) {
    auto n = j.get<long long>();
    if (n >= 0 && n <= 2) {
      v = static_cast<BodyType2D>(n);
      return;
    }
  } else if (j.is_string()) {
    for (const auto& t : kTypeNames)
      if (j.get<std::string>() == t.name) {
        v = t.type;
        return;
      }
  }
  throw FieldError("expected 0 (Dynamic), 1 (Kinematic), 2 (Static) or one of those names, got " +
                   j.dump());
}

Json FieldTraits<BodyType2D>::write(const BodyType2D& v) { return bodyTypeName(v); }

void Rigidbody2D::awake() { Physics2DWorld::get().addBody(*this); }
void Rigidbody2D::onDestroy() { Physics2DWorld::get().removeBody(*this); }

void Rigidbody2D::setBodyType(BodyType2D type) {
  bodyType = type;
  // Called for its side effect: the new field reaches Box2D now rather than at the next sync.
  // While the world is stepping nothing is applied and the field waits for that sync. The setters
  // below rely on the same.
  bodyOf(*this);
}

void Rigidbody2D::setKinematic(bool kinematic) {
  setBodyType(kinematic ? BodyType2D::Kinematic : BodyType2D::Dynamic);
}

void Rigidbody2D::setGravityScale(float scale) {
  gravityScale = scale;
  bodyOf(*this);
}

void Rigidbody2D::setMass(float m) {
  mass = m;
  bodyOf(*this);
}

void Rigidbody2D::setConstraints(bool freezeX, bool freezeY, bool freezeRot) {
  freezePositionX = freezeX;
  freezePositionY = freezeY;
  freezeRotation = freezeRot;
  bodyOf(*this);
}

Vec2 Rigidbody2D::velocity() const {
  b2Body* b = bodyOf(*this);
  return b ? toVec(b->GetLinearVelocity()) : Vec2(0);
}

void Rigidbody2D::setVelocity(const Vec2& v) {
  if (!std::isfinite(v.x) || !std::isfinite(v.y)) return;
  // The velocity is filtered here because the freeze joint acts only during a step; unfiltered, a
  // frozen axis would read back nonzero until then.
  if (b2Body* b = bodyOf(*this)) b->SetLinearVelocity(allowed(*this, v));
}

float Rigidbody2D::angularVelocity() const {
  b2Body* b = bodyOf(*this);
  return b ? b->GetAngularVelocity() * math::kRad2Deg : 0;
}

void Rigidbody2D::setAngularVelocity(float degreesPerSecond) {
  if (!std::isfinite(degreesPerSecond)) return;
  b2Body* b = bodyOf(*this);
  // Box2D would still turn a fixed-rotation body that is given a spin.
  if (!b || (freezeRotation && bodyType == BodyType2D::Dynamic)) return;
  b->SetAngularVelocity(degreesPerSecond * math::kDeg2Rad);
}

void Rigidbody2D::addForce(const Vec2& force, ForceMode2D mode) {
  if (!std::isfinite(force.x) || !std::isfinite(force.y)) return;
  b2Body* b = bodyOf(*this);
  // Tested after bodyOf, so that a type written directly to the field has already reached Box2D.
  if (!b || bodyType != BodyType2D::Dynamic) return;
  b2Vec2 f = allowed(*this, force);
  // An impulse changes the velocity at once: (4, 0) on mass 2 adds 2 units per second. A force
  // accumulates in Box2D until the next step. `true` wakes a sleeping body, which would otherwise
  // ignore both.
  if (mode == ForceMode2D::Impulse)
    b->ApplyLinearImpulseToCenter(f, true);
  else
    b->ApplyForceToCenter(f, true);
}

Vec2 Rigidbody2D::position() const {
  if (b2Body* b = bodyOf(*this)) return toVec(b->GetPosition());
  Vec3 p = transform()->position();
  return Vec2(p.x, p.y);
}

float Rigidbody2D::rotation() const {
  // Box2D's angle does not wrap, so a body that has spun one and a quarter turns from zero reads
  // 450 here, while the fallback reads a Euler angle from the transform.
  if (b2Body* b = bodyOf(*this)) return b->GetAngle() * math::kRad2Deg;
  return math::eulerAngles(transform()->rotation()).z;
}

void Rigidbody2D::setPosition(const Vec2& p) {
  // Only the transform is written, keeping its z. The write raises the transform's version, by
  // which syncBodyPose notices it and teleports the body.
  transform()->setPosition(Vec3(p, transform()->position().z));
}

void Rigidbody2D::setRotation(float degrees) {
  Vec3 e = transform()->eulerAngles();
  transform()->setEulerAngles(Vec3(e.x, e.y, degrees));
}

void Rigidbody2D::movePosition(const Vec2& p) {
  if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
  // Non-null whenever bodyOf returns a body, since a body is only created for a record. The single
  // target slot is what makes the last call win; applyMoves consumes it.
  BodyEntry* e = entryOf(*this);
  if (bodyOf(*this)) {
    e->hasMove = true;
    e->moveTarget = p;
  } else {
    setPosition(p);
  }
}

bool Rigidbody2D::isAwake() const {
  b2Body* b = bodyOf(*this);
  return b && b->IsAwake();
}

// Values written through these fields bypass the setters; syncBodyFields compares them with what
// Box2D holds at the next sync or refresh.
AERO_REGISTER(Rigidbody2D, Component) {
  c.field("bodyType", &Rigidbody2D::bodyType);
  c.field("gravityScale", &Rigidbody2D::gravityScale);
  c.field("mass", &Rigidbody2D::mass);
  c.field("linearDrag", &Rigidbody2D::linearDrag);
  c.field("angularDrag", &Rigidbody2D::angularDrag);
  c.field("freezePositionX", &Rigidbody2D::freezePositionX);
  c.field("freezePositionY", &Rigidbody2D::freezePositionY);
  c.field("freezeRotation", &Rigidbody2D::freezeRotation);
  c.method("setKinematic", &Rigidbody2D::setKinematic);
  c.method("setGravityScale", &Rigidbody2D::setGravityScale);
  c.method("setMass", &Rigidbody2D::setMass);
}

}  // namespace aero
