/*
 * Mirrors components into a Box2D world and simulated poses back into transforms. Registration
 * only makes records; sync then creates or drops bodies, attaches fixtures to the nearest body
 * above them, and applies fields, poses and axis freezes, each time comparing with what was last
 * applied so that unchanged objects cost little. A step runs sync, pending moves, the solver, the
 * writeback and the trigger test, in that order. Records are held by unique_ptr because Box2D user
 * data, components and other records keep raw pointers to them. Box2D objects must be destroyed
 * before the record they point to.
 */
#include "platform/physics2d/world2d.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/log.h"

namespace aero {

using namespace physics2d_detail;

namespace {

constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
// Box2D combines two frictions as the square root of their product, so two of these colliders
// touch with 0.4 as well.
constexpr float kFriction = 0.4f;
// Box2D cannot build shapes thinner than its contact tolerance.
constexpr float kMinExtent = 0.005f;
// Zero and negative masses are raised to this, because Box2D needs a positive mass on a dynamic
// body.
constexpr float kMinMass = 1e-4f;
// A kinematic move that ends this close to its target lands on it exactly.
constexpr float kSnapDistance = 1e-4f;

b2Vec2 toB2(const Vec2& v) { return b2Vec2(v.x, v.y); }

b2BodyType toB2(BodyType2D t) {
  switch (t) {
    case BodyType2D::Kinematic: return b2_kinematicBody;
    case BodyType2D::Static: return b2_staticBody;
    case BodyType2D::Dynamic: break;
  }
  return b2_dynamicBody;
}

// The field is public and may hold any number cast to the enum, so it is checked before use. The
// field itself is left as it is; only the value used changes.
BodyType2D validType(BodyType2D t, const Rigidbody2D& rb) {
  int v = static_cast<int>(t);
  if (v >= 0 && v <= 2) return t;
  logErrorOnce("Rigidbody2D on " + rb.object()->path() + ": body type " + std::to_string(v) +
               " is not 0, 1 or 2; using Dynamic");
  return BodyType2D::Dynamic;
}

float finiteOr(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

// The highest version from `o` up to the root. Comparing it with a saved value reveals a write to
// the object or an ancestor, provided that later writes get higher versions than earlier ones on
// any transform.
std::uint64_t chainVersion(const Object* o) {
  std::uint64_t v = 0;
  for (; o; o = o->parent()) v = std::max(v, o->transform()->version());
  return v;
}

// The z Euler angle in degrees, [0, 360).
float zDegrees(const Quat& q) { return math::eulerAngles(q).z; }

// Scales first, then rotates, then translates, so that multiplying parent by child carries a point
// from the child's space to the parent's.
Mat4 localMatrix(const Transform& t) {
  return glm::translate(Mat4(1), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
         glm::scale(Mat4(1), t.localScale());
}

// Bit 1 is X and bit 2 is Y, so 3 means both; applyMoves, syncFreeze and writeBack test the same
// bits.
int freezeMask(const Rigidbody2D& rb) {
  return (rb.freezePositionX ? 1 : 0) | (rb.freezePositionY ? 2 : 0);
}

// The shape of a collider in the frame of the body it is attached to (its own object's frame
// when static). Built from the local chain, so a moving body never changes it.
ShapeParams paramsOf(const Collider2D& col, const BodyEntry* owner) {
  ShapeParams p;
  p.kind = col.kind();
  p.trigger = col.isTrigger;
  Transform* tx = col.transform();
  Vec3 s3 = tx->lossyScale();
  // Extents use the absolute scale, while the centre below uses the signed one, so a mirrored
  // object mirrors its offset but keeps a positive size. Size (2, 1) and offset (1, 0) at scale
  // (-3, 2) give half extents (3, 1) and centre (-3, 0).
  Vec2 s = glm::abs(Vec2(s3.x, s3.y));
  auto bad = [&](const char* what) {
    logErrorOnce(col.className() + " on " + col.object()->path() + ": " + what +
                 " is not a finite number");
  };
  if (p.kind == Collider2D::Kind::Box) {
    Vec2 size = static_cast<const BoxCollider2D&>(col).size;
    if (!std::isfinite(size.x) || !std::isfinite(size.y)) {
      bad("size");
      size = Vec2(1, 1);
    }
    p.half = glm::max(glm::abs(size) * s * 0.5f, Vec2(kMinExtent));
  } else {
    float r = static_cast<const CircleCollider2D&>(col).radius;
    if (!std::isfinite(r)) {
      bad("radius");
      r = 0.5f;
    }
    // A circle cannot become an ellipse, so the larger scale wins: radius 0.5 at scale (2, 3)
    // gives 1.5. Only half.x is used for circles.
    p.half = Vec2(std::max(std::abs(r) * std::max(s.x, s.y), kMinExtent), 0);
  }
  Vec2 offset = col.offset;
  if (!std::isfinite(offset.x) || !std::isfinite(offset.y)) {
    bad("offset");
    offset = Vec2(0);
  }

  Object* bodyObject = owner ? owner->rb->object() : col.object();
  // On the body's own object no rotation lies between collider and body, so the scaled offset is
  // enough and the angle stays 0.
  if (bodyObject == col.object()) {
    p.center = offset * Vec2(s3.x, s3.y);
    return p;
  }
  Mat4 m(1);
  Quat q(1, 0, 0, 0);
  // Walks from the collider up to, but not including, the body's object, putting each parent's
  // matrix in front. The body's own position and rotation are left out because Box2D applies them.
  for (Object* o = col.object(); o && o != bodyObject; o = o->parent()) {
    m = localMatrix(*o->transform()) * m;
    q = o->transform()->localRotation() * q;
  }
  // A Box2D body has no scale, so the body object's world scale is applied here. A child at local
  // (2, 0) with offset (1, 0), unrotated and unscaled, under a body scaled by 2 gets centre x = 2
  // * (2 + 1) = 6.
  Vec3 local = bodyObject->transform()->lossyScale() * Vec3(m * Vec4(offset, 0, 1));
  p.center = Vec2(local.x, local.y);
  p.angle = zDegrees(glm::normalize(q)) * math::kDeg2Rad;
  return p;
}

}  // namespace

// ---- set-up -------------------------------------------------------------------------------

Physics2DWorld& Physics2DWorld::get() {
  // Built on first use, which is also when the world registers itself as an engine service.
  static Physics2DWorld world;
  return world;
}

Physics2DWorld::Physics2DWorld() {
  createWorld();
  Engine::get().addService(this, ServiceSlot::Physics2D);
}

Physics2DWorld::~Physics2DWorld() {
  // Process exit: components may be gone already, so only Box2D is touched.
  Engine::get().removeService(this);
  world_.reset();
}

// The listener, filter and ground body belong to one b2World and must be set up again for each new
// one. The ground is a static body without fixtures that serves as the fixed end of the freeze
// joints.
void Physics2DWorld::createWorld() {
  world_ = std::make_unique<b2World>(toB2(gravity_));
  world_->SetContactListener(this);
  world_->SetContactFilter(this);
  b2BodyDef def;
  ground_ = world_->CreateBody(&def);
}

// Deletes every Box2D object at once (no contact callbacks); the records stay and the next
// sync rebuilds what is still live.
void Physics2DWorld::destroyWorld() {
  // These pointers are about to dangle, since b2World frees bodies, joints and fixtures together.
  // The dirty flags and the cleared key make the next sync rebuild everything instead of trusting
  // what was applied before.
  for (auto& b : bodies_) {
    b->body = nullptr;
    b->freezeJoint = nullptr;
    b->appliedFreeze = 0;
    b->jointDirty = true;
    b->massDirty = true;
    b->movedThisStep = false;
  }
  for (auto& c : colliders_) {
    c->fixture = nullptr;
    c->ownBody = nullptr;
    c->owner = nullptr;
    c->haveKey = false;
  }
  world_.reset();
  ground_ = nullptr;
  // With the known overlaps forgotten, a trigger pair that survives into the new world is reported
  // as an enter again.
  triggers_.clear();
  events_.clear();
}

void Physics2DWorld::sceneLoaded(Scene&) {
  // A fresh world for the new scene; what survived the load is rebuilt into it.
  destroyWorld();
  createWorld();
}

void Physics2DWorld::reset() {
  destroyWorld();
  // Every component has unregistered by now (the engine destroyed all objects first).
  for (auto& b : bodies_)
    if (Rigidbody2D* rb = b->ref.get()) rb->entry_ = nullptr;
  // Runs after the loop above, which clears the back pointers of bodies still alive; they would
  // otherwise point at freed records.
  bodies_.clear();
  colliders_.clear();
  nextOrder_ = 1;
  gravity_ = Vec2(0, -9.81f);
  queriesHitTriggers = true;
  createWorld();
}

// The value is also kept in gravity_, from which createWorld starts the next world. A vector that
// is not finite is logged and the old gravity stays.
void Physics2DWorld::setGravity(const Vec2& g) {
  if (!std::isfinite(g.x) || !std::isfinite(g.y)) {
    logError("Physics2D gravity must be finite");
    return;
  }
  gravity_ = g;
  world_->SetGravity(toB2(g));
  // Sleeping bodies are skipped by the solver and would hang in place under the new gravity.
  for (auto& b : bodies_)
    if (b->body) b->body->SetAwake(true);
}

// ---- registration -------------------------------------------------------------------------

void Physics2DWorld::addBody(Rigidbody2D& rb) {
  // Repeat calls are harmless. This matters because syncCollider may register a body before its
  // own awake does. No Box2D body is made here; that waits for a sync or refresh.
  if (rb.entry_) return;
  auto e = std::make_unique<BodyEntry>();
  e->rb = &rb;
  e->ref = &rb;
  rb.entry_ = e.get();
  bodies_.push_back(std::move(e));
}

void Physics2DWorld::removeBody(Rigidbody2D& rb) {
  BodyEntry* e = entryOf(rb);
  if (!e) return;
  // Its colliders stay registered: the next sync attaches them to another body or makes
  // them static.
  destroyBody(*e);
  rb.entry_ = nullptr;
  std::erase_if(bodies_, [e](const std::unique_ptr<BodyEntry>& b) { return b.get() == e; });
}

void Physics2DWorld::addCollider(Collider2D& c) {
  for (auto& e : colliders_)
    if (e->collider == &c) return;
  auto e = std::make_unique<ColliderEntry>();
  e->collider = &c;
  e->ref = &c;
  // Grows with each registration and is never reused before a reset, so it can break ties in query
  // results.
  e->order = nextOrder_++;
  colliders_.push_back(std::move(e));
}

void Physics2DWorld::removeCollider(Collider2D& c) {
  auto it = std::find_if(colliders_.begin(), colliders_.end(),
                         [&c](const auto& e) { return e->collider == &c; });
  if (it == colliders_.end()) return;
  // Must precede the erase: destroying a touching fixture makes Box2D call EndContact, which reads
  // this record through the fixture's user data.
  detachCollider(**it);
  colliders_.erase(it);
}

// ---- bodies and fixtures ------------------------------------------------------------------

void Physics2DWorld::createBody(BodyEntry& e) {
  Rigidbody2D& rb = *e.rb;
  Transform* t = rb.transform();
  Vec3 p = t->position();
  float deg = zDegrees(t->rotation());
  BodyType2D type = validType(rb.bodyType, rb);
  b2BodyDef def;
  def.type = toB2(type);
  def.position = b2Vec2(p.x, p.y);
  def.angle = deg * math::kDeg2Rad;
  def.fixedRotation = rb.freezeRotation;
  def.gravityScale = finiteOr(rb.gravityScale, 1);
  def.linearDamping = std::max(0.0f, finiteOr(rb.linearDrag, 0));
  def.angularDamping = std::max(0.0f, finiteOr(rb.angularDrag, 0));
  def.userData.pointer = reinterpret_cast<std::uintptr_t>(&e);
  e.body = world_->CreateBody(&def);
  // The record is set to match what was just created, so the following sync sees no type or pose
  // change; the dirty flags leave mass and freeze joint to syncBodyFields and syncFreeze.
  e.appliedType = type;
  e.massDirty = true;
  e.appliedFreeze = 0;
  e.jointDirty = true;
  // Two pairs of pose values are kept. lastPos and lastAngle are Box2D's, used to see what the
  // simulation moved; readPos and readAngle are as the transform reads, used to see what code
  // moved. Comparing across the two would mistake conversion round-off for a change.
  e.lastPos = def.position;
  e.lastAngle = def.angle;
  e.readPos = Vec2(p.x, p.y);
  e.readAngle = deg;
  e.syncedVersion = chainVersion(rb.object());
}

void Physics2DWorld::destroyBody(BodyEntry& e) {
  if (!e.body) return;
  // Colliders are detached one at a time because DestroyBody would free their fixtures and leave
  // the records with dangling pointers.
  for (auto& c : colliders_)
    if (c->owner == &e) detachCollider(*c);
  if (e.freezeJoint) world_->DestroyJoint(e.freezeJoint);
  e.freezeJoint = nullptr;
  e.appliedFreeze = 0;
  world_->DestroyBody(e.body);
  e.body = nullptr;
  // A move still pending is dropped with the body, so it cannot fire when the object is activated
  // again.
  e.hasMove = false;
  e.movedThisStep = false;
}

void Physics2DWorld::syncBodyLife(BodyEntry& e) {
  bool live = e.rb->object()->activeInHierarchy();
  if (live && !e.body) createBody(e);
  if (!live && e.body) destroyBody(e);
}

void Physics2DWorld::detachCollider(ColliderEntry& c) {
  // A static collider has a body of its own that goes with it; otherwise only the fixture is
  // removed from the shared body.
  if (c.ownBody) {
    world_->DestroyBody(c.ownBody);  // with its fixture
  } else if (c.fixture) {
    c.fixture->GetBody()->DestroyFixture(c.fixture);
  }
  // Losing a shape changes the centre of mass and the inertia, so the former owner has to
  // recompute them.
  if (c.owner && c.fixture) c.owner->massDirty = true;
  c.ownBody = nullptr;
  c.fixture = nullptr;
  c.owner = nullptr;
  c.haveKey = false;
}

// Works in two stages. An unchanged key returns at once. A changed key, which any transform write
// on the chain causes, has the shape recomputed, but the fixture is replaced only if the shape or
// owner really differs, so moving a body does not restart its contacts.
void Physics2DWorld::syncCollider(ColliderEntry& c) {
  Collider2D& col = *c.collider;
  if (!col.isActiveAndEnabled()) {
    detachCollider(c);
    return;
  }
  // One walk up: the owning body and the newest transform write on the way.
  BodyEntry* owner = nullptr;
  std::uint64_t version = 0;
  // Goes on to the root even after the owner is found, since the scale of ancestors above the body
  // also affects the shape.
  for (Object* o = col.object(); o; o = o->parent()) {
    version = std::max(version, o->transform()->version());
    if (!owner)
      if (auto* rb = o->getComponent<Rigidbody2D>()) {
        if (!rb->entry_) addBody(*rb);
        owner = entryOf(*rb);
        // The body must exist before a fixture can be attached to it below, even if it was
        // registered only a moment ago.
        syncBodyLife(*owner);
      }
  }
  ShapeKey key;
  key.owner = owner;
  key.chainVersion = version;
  key.offset = col.offset;
  key.trigger = col.isTrigger;
  key.dims = col.kind() == Collider2D::Kind::Box ? static_cast<BoxCollider2D&>(col).size
                                                 : Vec2(static_cast<CircleCollider2D&>(col).radius, 0);
  if (c.fixture && c.haveKey && key == c.key) return;

  ShapeParams params = paramsOf(col, owner);
  if (!c.fixture || owner != c.owner || !(params == c.params)) {
    detachCollider(c);
    b2Body* body = nullptr;
    if (owner) {
      body = owner->body;
      owner->massDirty = true;
    } else {
      b2BodyDef def;
      def.type = b2_staticBody;
      c.ownBody = body = world_->CreateBody(&def);
      // A value no real version is expected to reach, so the pose block at the end always places
      // the new body, which starts at the origin.
      c.poseVersion = ~std::uint64_t{0};
    }
    // Stack storage is enough for the shapes because CreateFixture makes its own copy.
    b2PolygonShape box;
    b2CircleShape circle;
    b2FixtureDef fd;
    if (params.kind == Collider2D::Kind::Box) {
      box.SetAsBox(params.half.x, params.half.y, toB2(params.center), params.angle);
      fd.shape = &box;
    } else {
      circle.m_radius = params.half.x;
      circle.m_p = toB2(params.center);
      fd.shape = &circle;
    }
    // Equal density makes Box2D weigh the shapes by area; syncBodyFields then scales the total to
    // the `mass` field.
    fd.density = 1;
    fd.friction = kFriction;
    fd.restitution = 0;
    fd.isSensor = params.trigger;
    fd.userData.pointer = reinterpret_cast<std::uintptr_t>(&c);
    c.fixture = body->CreateFixture(&fd);
    c.owner = owner;
    c.params = params;
  }
  // Stored even when the fixture was kept, so the next call with the same inputs can return early.
  c.key = key;
  c.haveKey = true;

  // Static colliders follow their transform by moving their own body. The position is not part of
  // the shape, so no fixture is rebuilt for it.
  if (c.ownBody && c.poseVersion != version) {
    Transform* t = col.transform();
    Vec3 p = t->position();
    b2Vec2 pos(p.x, p.y);
    float angle = zDegrees(t->rotation()) * math::kDeg2Rad;
    if (!(pos == c.ownBody->GetPosition()) || angle != c.ownBody->GetAngle())
      c.ownBody->SetTransform(pos, angle);
    c.poseVersion = version;
  }
}

void Physics2DWorld::syncBodyFields(BodyEntry& e) {
  Rigidbody2D& rb = *e.rb;
  b2Body* b = e.body;
  BodyType2D type = validType(rb.bodyType, rb);
  if (type != e.appliedType) {
    b->SetType(toB2(type));
    // A body becoming kinematic comes to rest: nothing but code moves it from now on.
    if (type == BodyType2D::Kinematic) {
      b->SetLinearVelocity(b2Vec2(0, 0));
      b->SetAngularVelocity(0);
    }
    e.appliedType = type;
    e.massDirty = true;
    e.jointDirty = true;
  }
  float gravityScale = finiteOr(rb.gravityScale, 1);
  if (b->GetGravityScale() != gravityScale) {
    b->SetGravityScale(gravityScale);
    // A sleeping body would not respond to the new gravity scale until something else woke it.
    b->SetAwake(true);
  }
  b->SetLinearDamping(std::max(0.0f, finiteOr(rb.linearDrag, 0)));
  b->SetAngularDamping(std::max(0.0f, finiteOr(rb.angularDrag, 0)));
  if (b->IsFixedRotation() != rb.freezeRotation) {
    b->SetFixedRotation(rb.freezeRotation);  // resets the mass data
    e.massDirty = true;
  }
  float mass = std::max(finiteOr(rb.mass, 1), kMinMass);
  if (mass != e.appliedMass) e.massDirty = true;
  if (e.massDirty && type == BodyType2D::Dynamic) {
    // Box2D gives mass by area; keep its centre and inertia shape, scaled to `mass`.
    b->ResetMassData();
    b2MassData md;
    b->GetMassData(&md);
    float c2 = b2Dot(md.center, md.center);
    float centreInertia = md.mass > 0 ? (md.I - md.mass * c2) * (mass / md.mass) : 0;
    // Holds when rotation is fixed or the body has no shapes. Zero inertia is passed on, and a
    // body without shapes gets its centre at the origin.
    if (!(centreInertia > 0)) {
      centreInertia = 0;
      if (md.mass <= 0) md.center.SetZero();
    }
    md.mass = mass;
    md.I = centreInertia > 0 ? centreInertia + mass * c2 : 0;
    b->SetMassData(&md);
    e.appliedMass = mass;
    // Other types have no use for mass, so their flag is just cleared; a change of type sets it
    // again.
    e.massDirty = false;
  } else if (e.massDirty) {
    e.massDirty = false;
    e.appliedMass = mass;
  }
}

void Physics2DWorld::syncBodyPose(BodyEntry& e) {
  Object* o = e.rb->object();
  std::uint64_t version = chainVersion(o);
  if (version == e.syncedVersion) return;
  e.syncedVersion = version;
  // Written by code: teleport what changed. An untouched angle keeps Box2D's own (unbounded)
  // value, so a spinning body does not jump by whole turns.
  Transform* t = o->transform();
  Vec3 p = t->position();
  Vec2 pos(p.x, p.y);
  float deg = zDegrees(t->rotation());
  // Exact comparison is intended: readPos and readAngle were read from the transform in the same
  // way, so an unwritten part compares equal. A change of scale alone raises the version but stops
  // here.
  bool moved = pos != e.readPos;
  bool turned = deg != e.readAngle;
  if (!moved && !turned) return;
  b2Body* b = e.body;
  b2Vec2 target = moved ? toB2(pos) : b->GetPosition();
  float angle = turned ? deg * math::kDeg2Rad : b->GetAngle();
  b->SetTransform(target, angle);
  b->SetAwake(true);
  // Makes writeBack treat the teleport as known, so only what the step adds is written to the
  // transform.
  e.lastPos = target;
  e.lastAngle = angle;
  e.readPos = pos;
  e.readAngle = deg;
  // The freeze joint is anchored at the old place and would pull the body back, so syncFreeze has
  // to rebuild it.
  e.jointDirty = true;
}

// Frozen axes of a dynamic body: a wheel joint (point on a line, turning free) for one axis,
// a revolute joint (point pinned) for both; the writeback then holds the axis exactly.
void Physics2DWorld::syncFreeze(BodyEntry& e) {
  b2Body* b = e.body;
  int want = e.appliedType == BodyType2D::Dynamic ? freezeMask(*e.rb) : 0;
  // An existing joint is kept while the mask is the same and nothing has moved its anchor. With
  // nothing frozen, the dirty flag does not matter.
  if (want == e.appliedFreeze && (!want || !e.jointDirty)) return;
  if (e.freezeJoint) world_->DestroyJoint(e.freezeJoint);
  e.freezeJoint = nullptr;
  e.appliedFreeze = want;
  e.jointDirty = false;
  if (!want) return;
  e.anchor = b->GetPosition();
  // Speed along a newly frozen axis is removed, so the joint does not start by fighting it.
  b2Vec2 v = b->GetLinearVelocity();
  if (want & 1) v.x = 0;
  if (want & 2) v.y = 0;
  b->SetLinearVelocity(v);
  if (want == 3) {
    b2RevoluteJointDef def;
    def.Initialize(ground_, b, e.anchor);
    e.freezeJoint = world_->CreateJoint(&def);
  } else {
    b2WheelJointDef def;
    // The axis given is the one left free: freezing X lets the body slide along (0, 1).
    def.Initialize(ground_, b, e.anchor, want & 1 ? b2Vec2(0, 1) : b2Vec2(1, 0));
    e.freezeJoint = world_->CreateJoint(&def);
  }
}

// Brings one body up to date without touching colliders. Mass set here before its fixtures exist
// is redone later, because syncCollider marks it dirty on attaching them.
b2Body* Physics2DWorld::refreshBody(Rigidbody2D& rb) {
  BodyEntry* e = entryOf(rb);
  if (!e) return nullptr;
  // Box2D is locked during a step and must not be changed, so the body is returned as it is, or
  // null.
  if (stepping_) return e->body;
  syncBodyLife(*e);
  if (!e->body) return nullptr;
  syncBodyFields(*e);
  syncBodyPose(*e);
  syncFreeze(*e);
  return e->body;
}

// ---- sync: code-written state into the world ----------------------------------------------

void Physics2DWorld::purgeDead() {
  // Components unregister when destroyed; this only guards against a record outliving one.
  for (auto& c : colliders_)
    if (!c->ref) {
      // Detached while the record still exists, for the contact callback it may cause. The null
      // collider then marks the record for the erase below, keeping the loop free of removals.
      detachCollider(*c);
      c->collider = nullptr;
    }
  std::erase_if(colliders_, [](const auto& c) { return c->collider == nullptr; });
  for (auto& b : bodies_)
    if (!b->ref) {
      destroyBody(*b);
      b->rb = nullptr;
    }
  std::erase_if(bodies_, [](const auto& b) { return b->rb == nullptr; });
}

void Physics2DWorld::sync() {
  if (stepping_) return;
  purgeDead();
  for (auto& b : bodies_) syncBodyLife(*b);
  // Between the two body loops on purpose: colliders need live bodies to attach to, and attaching
  // them dirties the mass that the last loop computes. Bodies registered during this loop are also
  // picked up by the last one.
  for (auto& c : colliders_) syncCollider(*c);
  for (auto& b : bodies_) {
    if (!b->body) continue;
    syncBodyFields(*b);
    syncBodyPose(*b);
    syncFreeze(*b);
  }
}

// ---- the step -----------------------------------------------------------------------------

void Physics2DWorld::applyMoves(float dt) {
  for (auto& e : bodies_) {
    if (!e->hasMove) continue;
    e->hasMove = false;
    b2Body* b = e->body;
    if (!b) continue;
    b2Vec2 target = toB2(e->moveTarget);
    // Static bodies ignore velocity, so they jump to the target; writeBack notices the new
    // position and copies it to the transform.
    if (e->appliedType == BodyType2D::Static) {
      b->SetTransform(target, b->GetAngle());
      continue;
    }
    // The speed that covers the whole gap in one step: 1 unit in 0.02 seconds needs 50 units per
    // second.
    b2Vec2 v = (1.0f / dt) * (target - b->GetPosition());
    if (e->appliedType == BodyType2D::Dynamic) {
      if (e->appliedFreeze & 1) v.x = 0;
      if (e->appliedFreeze & 2) v.y = 0;
    }
    b->SetLinearVelocity(v);
    b->SetAwake(true);
    e->movedThisStep = true;
    e->stepTarget = target;
  }
}

// Moves come after the sync because they need current bodies and poses. Triggers come last so that
// overlaps are tested at the corrected poses writeBack leaves. Contact events are only queued
// here; physicsContacts delivers them.
void Physics2DWorld::physicsStep(float dt) {
  sync();
  applyMoves(dt);
  stepping_ = true;
  world_->Step(dt, kVelocityIterations, kPositionIterations);
  stepping_ = false;
  writeBack();
  collectTriggers();
}

void Physics2DWorld::writeBack() {
  for (auto& e : bodies_) {
    b2Body* b = e->body;
    if (!b) continue;
    if (e->movedThisStep) {
      // The move's velocity lasts one step.
      e->movedThisStep = false;
      b->SetLinearVelocity(b2Vec2(0, 0));
      // Only kinematic bodies snap, as contacts cannot stop them. A dynamic body may have been
      // blocked on the way and has to stay where it ended up.
      if (e->appliedType == BodyType2D::Kinematic &&
          (b->GetPosition() - e->stepTarget).LengthSquared() < kSnapDistance * kSnapDistance)
        b->SetTransform(e->stepTarget, b->GetAngle());
    }
    if (e->appliedFreeze) {
      // Frozen axes hold exactly, whatever the solver's round-off did.
      b2Vec2 p = b->GetPosition();
      b2Vec2 v = b->GetLinearVelocity();
      if (e->appliedFreeze & 1) p.x = e->anchor.x, v.x = 0;
      if (e->appliedFreeze & 2) p.y = e->anchor.y, v.y = 0;
      if (!(p == b->GetPosition())) b->SetTransform(p, b->GetAngle());
      b->SetLinearVelocity(v);
    }
    b2Vec2 p = b->GetPosition();
    float angle = b->GetAngle();
    // Bodies at rest leave their transform alone, so its version does not rise and the next sync
    // can skip them.
    if (p == e->lastPos && angle == e->lastAngle) continue;
    Object* o = e->rb->object();
    Transform* t = o->transform();
    // Writes only what changed and keeps z. The rotation gets just the turn since the last step,
    // about the transform's own z axis, so a tilt around x or y survives: from 6.2 to 6.3 radians
    // it turns by 0.1.
    if (!(p == e->lastPos)) t->setPosition(Vec3(p.x, p.y, t->position().z));
    if (angle != e->lastAngle)
      t->setRotation(t->rotation() * glm::angleAxis(angle - e->lastAngle, Vec3(0, 0, 1)));
    e->lastPos = p;
    e->lastAngle = angle;
    // Read back instead of copied from Box2D, because the transform may return slightly different
    // numbers. Saving these and the new version keeps syncBodyPose from taking this write for a
    // teleport.
    Vec3 read = t->position();
    e->readPos = Vec2(read.x, read.y);
    e->readAngle = zDegrees(t->rotation());
    e->syncedVersion = chainVersion(o);
  }
}

}  // namespace aero
