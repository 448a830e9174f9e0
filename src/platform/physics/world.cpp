#include "platform/physics/world.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/log.h"
#include "platform/physics/bullet_math.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

namespace aero {

using namespace physics_detail;

namespace {

constexpr float kMinMass = 1e-7f;
constexpr float kMinExtent = 1e-4f;
// Bullet combines friction by product: this gives 0.6 between two default surfaces.
constexpr float kFriction = 0.7746f;
constexpr float kSleepLinear = 0.05f;
constexpr float kSleepAngular = 0.05f;

std::uint64_t chainVersion(const Object* o) {
  std::uint64_t v = 0;
  for (; o; o = o->parent()) v = std::max(v, o->transform()->version());
  return v;
}

Mat4 localMatrix(const Transform& t) {
  return glm::translate(Mat4(1), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
         glm::scale(Mat4(1), t.localScale());
}

float volumeOf(const ShapeParams& p) {
  constexpr float pi = math::kPi;
  switch (p.kind) {
    case Collider::Kind::Box: return 8 * p.dims.x * p.dims.y * p.dims.z;
    case Collider::Kind::Sphere: return 4.0f / 3.0f * pi * p.dims.x * p.dims.x * p.dims.x;
    case Collider::Kind::Capsule: {
      float r = p.dims.x;
      return pi * r * r * 2 * p.dims.y + 4.0f / 3.0f * pi * r * r * r;
    }
    case Collider::Kind::Terrain: return 0;
  }
  return 0;
}

// `scale` is the collider object's lossy scale.
ShapeParams paramsOf(const Collider& c, const Vec3& scale) {
  ShapeParams p;
  p.kind = c.kind();
  p.trigger = c.isTrigger;
  Vec3 s = glm::abs(scale);
  switch (p.kind) {
    case Collider::Kind::Box: {
      const auto& box = static_cast<const BoxCollider&>(c);
      p.dims = glm::max(glm::abs(box.size) * s * 0.5f, Vec3(kMinExtent));
      break;
    }
    case Collider::Kind::Sphere: {
      const auto& sphere = static_cast<const SphereCollider&>(c);
      p.dims = Vec3(std::max(std::abs(sphere.radius) * std::max({s.x, s.y, s.z}), kMinExtent), 0, 0);
      break;
    }
    case Collider::Kind::Capsule: {
      const auto& cap = static_cast<const CapsuleCollider&>(c);
      int axis = cap.direction;
      if (axis < 0 || axis > 2) {
        logErrorOnce("CapsuleCollider on " + c.object()->path() + ": direction " +
                     std::to_string(axis) + " is not 0, 1 or 2; using 1");
        axis = 1;
      }
      float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
      float r = std::max(std::abs(cap.radius) * across, kMinExtent);
      float half = std::abs(cap.height) * s[axis] * 0.5f;
      p.dims = Vec3(r, std::max(0.0f, half - r), static_cast<float>(axis));
      break;
    }
    case Collider::Kind::Terrain: {
      const Terrain* t = c.object()->getComponent<Terrain>();
      p.terrain = t ? &t->field() : &TerrainField::standard();
      break;
    }
  }
  return p;
}

// One Bullet field per height field, reading its heights in place; never freed, as worlds may
// still hold them at exit.
btHeightfieldTerrainShape* heightfieldOf(const TerrainField& f) {
  static auto* shapes = new std::map<const TerrainField*, btHeightfieldTerrainShape*>();
  auto& shape = (*shapes)[&f];
  if (!shape) {
    const int n = f.cells() + 1;
    shape = new btHeightfieldTerrainShape(n, n, f.heights().data(), 1, f.low(), f.high(), 1, PHY_FLOAT,
                                          /*flipQuadEdges=*/true);
    shape->setLocalScaling(btVector3(f.cell(), 1, f.cell()));
  }
  return shape;
}

std::unique_ptr<btCollisionShape> makeShape(const ShapeParams& p) {
  switch (p.kind) {
    case Collider::Kind::Box: {
      auto box = std::make_unique<btBoxShape>(toBt(p.dims));
      // The margin is inside the box; keep it small against thin boxes.
      float smallest = std::min({p.dims.x, p.dims.y, p.dims.z});
      box->setMargin(std::min(0.04f, 0.2f * smallest));
      return box;
    }
    case Collider::Kind::Sphere: return std::make_unique<btSphereShape>(p.dims.x);
    case Collider::Kind::Capsule: {
      float r = p.dims.x, h = 2 * p.dims.y;
      if (h <= 0) return std::make_unique<btSphereShape>(r);
      switch (static_cast<int>(p.dims.z)) {
        case 0: return std::make_unique<btCapsuleShapeX>(r, h);
        case 2: return std::make_unique<btCapsuleShapeZ>(r, h);
        default: return std::make_unique<btCapsuleShape>(r, h);
      }
    }
    case Collider::Kind::Terrain: {
      // Bullet centres a height field on the middle of its height range; the compound puts it
      // back so that the heights are the object's own y.
      const TerrainField& f = *p.terrain;
      auto compound = std::make_unique<btCompoundShape>(false, 1);
      btTransform offset = btTransform::getIdentity();
      offset.setOrigin(btVector3(0, (f.low() + f.high()) / 2, 0));
      compound->addChildShape(offset, heightfieldOf(f));
      return compound;
    }
  }
  return nullptr;
}

}  // namespace

std::shared_ptr<btCollisionShape> PhysicsWorld::shapeFor(const ShapeParams& p) {
  if (p.kind == Collider::Kind::Terrain) return makeShape(p);
  const std::array<std::uint32_t, 4> key{static_cast<std::uint32_t>(p.kind), std::bit_cast<std::uint32_t>(p.dims.x),
                                         std::bit_cast<std::uint32_t>(p.dims.y),
                                         std::bit_cast<std::uint32_t>(p.dims.z)};
  std::weak_ptr<btCollisionShape>& slot = shapes_[key];
  if (std::shared_ptr<btCollisionShape> shape = slot.lock()) return shape;
  std::shared_ptr<btCollisionShape> shape = makeShape(p);
  slot = shape;
  // Sizes that change every frame leave a trail of expired entries: swept once it doubles.
  if (shapes_.size() > 2 * shapesSwept_ + 16) {
    std::erase_if(shapes_, [](const auto& entry) { return entry.second.expired(); });
    shapesSwept_ = shapes_.size();
  }
  return shape;
}

namespace {

class Dispatcher : public btCollisionDispatcher {
 public:
  Dispatcher(btCollisionConfiguration* config, const PhysicsWorld& world)
      : btCollisionDispatcher(config), world_(world) {}
  bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
    // Bullet's own test first: it turns down pairs of two sleeping objects cheaply.
    return btCollisionDispatcher::needsCollision(a, b) && world_.pairAllowed(a, b);
  }

 private:
  const PhysicsWorld& world_;
};

class PairFilter : public btOverlapFilterCallback {
 public:
  explicit PairFilter(const PhysicsWorld& world) : world_(world) {}
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    return world_.pairAllowed(static_cast<btCollisionObject*>(p0->m_clientObject),
                              static_cast<btCollisionObject*>(p1->m_clientObject));
  }

 private:
  const PhysicsWorld& world_;
};

}  // namespace

// ---- set-up -------------------------------------------------------------------------------

// User index 2 of a body: how this step's prediction went.
enum : int { kPredictedMoving = 0, kPredictedStill = 1, kLeftAsPredicted = 2 };
// User index 3 of an object: bit 0 set from entering the world until its first box update;
// the bits above, its part in pairs, from which pairAllowed decides without fetching records
// (it runs for every pair every step).
constexpr int kFresh = 1;
namespace {
enum PairRole : int { kNoPairs, kStaticSolid, kStaticTrigger, kDynamicBody, kKinematicBody, kBodyTrigger };
// The roles each role may touch: two static sides never, nor two kinematic bodies or a
// kinematic body and a static solid; a trigger meets every other side.
constexpr unsigned kMeets[] = {
    0,
    1u << kDynamicBody | 1u << kBodyTrigger,
    1u << kDynamicBody | 1u << kKinematicBody | 1u << kBodyTrigger,
    1u << kStaticSolid | 1u << kStaticTrigger | 1u << kDynamicBody | 1u << kKinematicBody | 1u << kBodyTrigger,
    1u << kStaticTrigger | 1u << kDynamicBody | 1u << kBodyTrigger,
    1u << kStaticSolid | 1u << kStaticTrigger | 1u << kDynamicBody | 1u << kKinematicBody | 1u << kBodyTrigger,
};

int pairRoleOf(const btCollisionObject* o) {
  const int kind = o->getUserIndex();
  return kind == kBodyObject || kind == kColliderObject ? o->getUserIndex3() >> 1 : kNoPairs;
}

void setPairRole(btCollisionObject& o, PairRole role) { o.setUserIndex3((o.getUserIndex3() & kFresh) | role << 1); }

// After a body's solids or kinematic flag changed.
void solidsChanged(BodyEntry& e) {
  e.single = e.solids.size() == 1 ? e.solids[0] : nullptr;
  setPairRole(*e.body, e.solids.empty() ? kNoPairs : e.appliedKinematic ? kKinematicBody : kDynamicBody);
}
}  // namespace

void DynamicsWorld::predictUnconstraintMotion(btScalar timeStep) {
  predicted_.resize(0);
  const btVector3 zero(0, 0, 0);
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    const bool still = body->getActivationState() == ISLAND_SLEEPING && body->getLinearVelocity() == zero &&
                       body->getAngularVelocity() == zero;
    if (still && body->getUserIndex2() != kPredictedMoving) {
      body->setUserIndex2(kLeftAsPredicted);
      continue;
    }
    body->setUserIndex2(still ? kPredictedStill : kPredictedMoving);
    predicted_.push_back(body);
  }
  // Bullet's own prediction over those bodies only.
  if (predicted_.size() == m_nonStaticRigidBodies.size()) {
    btDiscreteDynamicsWorld::predictUnconstraintMotion(timeStep);
    return;
  }
  all_.copyFromArray(m_nonStaticRigidBodies);
  m_nonStaticRigidBodies.copyFromArray(predicted_);
  btDiscreteDynamicsWorld::predictUnconstraintMotion(timeStep);
  m_nonStaticRigidBodies.copyFromArray(all_);
}

// Only active objects get a new box each step, as Bullet does without its forced update; a
// body asleep keeps its box and settles into the broadphase's fixed tree. Two more get one: an
// object just added (Bullet's box at adding leaves out the contact margin), and a body asleep
// whose prediction was made again (it fell asleep last step: its predicted pose is now its
// resting one). A static object, posed only by sync (which updates its box), is handed its box
// again so that it stays in the moving tree: rays are culled by that tree's padded leaves, and
// the wheels' rays, which end just above the ground, have always met the ground through them.
void DynamicsWorld::updateAabbs() {
  for (int i = 0; i < m_collisionObjects.size(); ++i) {
    btCollisionObject* o = m_collisionObjects[i];
    if (o->isStaticObject() && !(o->getUserIndex3() & kFresh)) {
      btBroadphaseProxy* proxy = o->getBroadphaseHandle();
      const btVector3 min = proxy->m_aabbMin, max = proxy->m_aabbMax;
      m_broadphasePairCache->setAabb(proxy, min, max, m_dispatcher1);
      continue;
    }
    const bool repredicted =
        o->getInternalType() == btCollisionObject::CO_RIGID_BODY && o->getUserIndex2() != kLeftAsPredicted;
    if ((o->getUserIndex3() & kFresh) || repredicted || o->isActive()) {
      o->setUserIndex3(o->getUserIndex3() & ~kFresh);
      updateSingleAabb(o);
    }
  }
}

void DynamicsWorld::addCollisionObject(btCollisionObject* o, int group, int mask) {
  o->setUserIndex3(o->getUserIndex3() | kFresh);
  btDiscreteDynamicsWorld::addCollisionObject(o, group, mask);
}

void DynamicsWorld::addRigidBody(btRigidBody* body) {
  body->setUserIndex3(body->getUserIndex3() | kFresh);
  btDiscreteDynamicsWorld::addRigidBody(body);
}

void DynamicsWorld::addRigidBody(btRigidBody* body, int group, int mask) {
  body->setUserIndex3(body->getUserIndex3() | kFresh);
  btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
}

PhysicsWorld& PhysicsWorld::get() {
  static PhysicsWorld world;
  return world;
}

PhysicsWorld::PhysicsWorld() {
  createWorld();
  Engine::get().addService(this, ServiceSlot::Physics);
}

PhysicsWorld::~PhysicsWorld() {
  // Process exit: components may already be gone, so only Bullet objects are touched.
  destroyWorld();
  joints_.clear();
  colliders_.clear();
  bodies_.clear();
  rigid_.clear();
  actors_.clear();
  bodyOf_.clear();
}

void PhysicsWorld::createWorld() {
  config_ = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher_ = std::make_unique<Dispatcher>(config_.get(), *this);
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  world_ = std::make_unique<DynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
  filter_ = std::make_unique<PairFilter>(*this);
  world_->getPairCache()->setOverlapFilterCallback(filter_.get());
  world_->setGravity(toBt(gravity_));
  // Actions (vehicles) run before the solver rather than after integration, so their
  // impulses and gravity settle in the same step: a parked car reads zero velocity.
  world_->setInternalTickCallback(
      [](btDynamicsWorld* w, btScalar dt) {
        auto* self = static_cast<PhysicsWorld*>(w->getWorldUserInfo());
        for (BodyEntry* b : self->actors_)
          if (b->inWorld)
            for (btActionInterface* a : b->actions) a->updateAction(self->world_.get(), dt);
      },
      this, true);
}

// Takes everything out of the Bullet world and deletes it; the records stay and are rebuilt
// by the next sync.
void PhysicsWorld::destroyWorld() {
  if (!world_) return;
  for (auto& j : joints_)
    if (j->inWorld) {
      world_->removeConstraint(j->constraint.get());
      j->inWorld = false;
    }
  for (auto& b : bodies_) {
    if (b->inWorld) world_->removeRigidBody(b->body.get());
    b->inWorld = false;
    b->shapeDirty = true;
    b->hasPose = false;
  }
  for (auto& c : colliders_) {
    if (c->objectInWorld) world_->removeCollisionObject(c->object.get());
    c->objectInWorld = false;
    c->object.reset();
    if (c->shape) graveyard_.push_back(std::move(c->shape));
    c->live = false;
    c->owner = nullptr;
    c->posed = false;
  }
  for (auto& b : bodies_) {
    b->solids.clear();
    solidsChanged(*b);
    b->triggers.clear();
    if (b->body) b->body->setCollisionShape(b->placeholder.get());
    if (b->compound) compoundGraveyard_.push_back(std::move(b->compound));
  }
  ++edits_;
  world_.reset();
  filter_.reset();
  solver_.reset();
  broadphase_.reset();
  dispatcher_.reset();
  config_.reset();
  compoundGraveyard_.clear();
  graveyard_.clear();
  settleContacts();
  undelivered_ = false;
  posesAt_ = 0;
}

void PhysicsWorld::sceneLoaded(Scene&) {
  // A fresh world for the new scene; what survived the load is rebuilt into it.
  destroyWorld();
  createWorld();
  settleContacts();
  std::erase_if(contacts_, [](const Contact& c) { return !c.a || !c.b; });
  contactsChanged();
}

void PhysicsWorld::reset() {
  destroyWorld();
  joints_.clear();
  // Every component has unregistered by now (the engine destroyed all objects first);
  // anything left is dropped without touching the component.
  colliders_.clear();
  bodies_.clear();
  rigid_.clear();
  actors_.clear();
  bodyOf_.clear();
  contacts_.clear();
  entered_.clear();
  best_.clear();
  unsettled_ = undelivered_ = false;
  contactsChanged();
  gravity_ = Vec3(0, -9.81f, 0);
  createWorld();
}

void PhysicsWorld::setGravity(const Vec3& g) {
  gravity_ = g;
  world_->setGravity(toBt(g));
  for (auto& b : bodies_) {
    b->appliedMass = -1;  // gravity is re-applied with the mass
    if (b->body) b->body->activate(true);
  }
}

// ---- registration -------------------------------------------------------------------------

void PhysicsWorld::addBody(Rigidbody& rb) {
  if (rb.entry_) return;
  auto e = std::make_unique<BodyEntry>();
  e->rb = &rb;
  e->ref = &rb;
  e->transform = rb.transform();
  e->placeholder = std::make_unique<btSphereShape>(0.01f);
  btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, e->placeholder.get(), btVector3(1, 1, 1));
  info.m_friction = kFriction;
  info.m_restitution = 0;
  info.m_linearSleepingThreshold = kSleepLinear;
  info.m_angularSleepingThreshold = kSleepAngular;
  e->body = std::make_unique<btRigidBody>(info);
  e->body->setFlags(e->body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  e->body->setUserIndex(kBodyObject);
  e->body->setUserPointer(e.get());
  e->body->setUserIndex3(0);
  solidsChanged(*e);
  Transform* t = rb.transform();
  e->body->setCenterOfMassTransform(toBt(t->position(), t->rotation()));
  rb.entry_ = e.get();
  bodyOf_.try_emplace(rb.object(), e.get());
  ++bodyStamp_;
  rigid_.push_back(e->body.get());
  bodies_.push_back(std::move(e));
  // Mass, gravity and kinematic flag at once, so forces added before the first step count.
  syncBodyFields(*bodies_.back());
}

void PhysicsWorld::removeBody(Rigidbody& rb) {
  BodyEntry* e = entryOf(rb);
  if (!e) return;
  ++edits_;
  if (e->inWorld) removeBodyFromWorld(*e);
  std::erase_if(joints_, [e](const std::unique_ptr<Joint>& j) { return j->a == e || j->b == e; });
  // Its colliders are those it holds, detached in the colliders list's order.
  std::vector<ColliderEntry*> owned(e->solids);
  owned.insert(owned.end(), e->triggers.begin(), e->triggers.end());
  std::sort(owned.begin(), owned.end(), [](const ColliderEntry* x, const ColliderEntry* y) { return x->seq < y->seq; });
  for (ColliderEntry* c : owned) detachCollider(*c);
  rb.entry_ = nullptr;
  ++bodyStamp_;
  if (auto it = bodyOf_.find(rb.object()); it != bodyOf_.end() && it->second == e) {
    bodyOf_.erase(it);
    // A second body on the same object (a scene mistake) takes over; one going is no longer
    // among the object's components.
    if (!rb.object()->getComponents<Rigidbody>().empty())
      for (auto& other : bodies_)
        if (other.get() != e && other->rb->object() == rb.object()) {
          bodyOf_.emplace(rb.object(), other.get());
          break;
        }
  }
  std::erase(rigid_, e->body.get());
  std::erase(actors_, e);
  std::erase_if(bodies_, [e](const std::unique_ptr<BodyEntry>& b) { return b.get() == e; });
  flushGraveyard();
}

void PhysicsWorld::addCollider(Collider& c) {
  if (c.entry_) return;
  auto e = std::make_unique<ColliderEntry>();
  e->collider = &c;
  e->ref = &c;
  e->id = (static_cast<std::uint64_t>(c.slot()) << 32) | c.generation();
  e->seq = nextCollider_++;
  c.entry_ = e.get();
  colliders_.push_back(std::move(e));
}

void PhysicsWorld::removeCollider(Collider& c) {
  auto* entry = static_cast<ColliderEntry*>(c.entry_);
  if (!entry) return;
  c.entry_ = nullptr;
  // The list is in registration order: the record is found by halving.
  auto it = std::lower_bound(colliders_.begin(), colliders_.end(), entry->seq,
                             [](const auto& e, std::uint64_t seq) { return e->seq < seq; });
  if (it == colliders_.end() || it->get() != entry) return;
  ++edits_;
  ColliderEntry& e = **it;
  BodyEntry* owner = e.owner;
  detachCollider(e);
  // Rebuild the owner's shape before the collider's shape is freed.
  if (owner && !stepping_) syncBodyFields(*owner);
  if (delivering_) retired_.push_back(std::move(*it));
  colliders_.erase(it);
  if (!stepping_) flushGraveyard();
}

// ---- world membership ---------------------------------------------------------------------

void PhysicsWorld::addBodyToWorld(BodyEntry& e) {
  btRigidBody* body = e.body.get();
  world_->addRigidBody(body, 1, -1);
  e.inWorld = true;
  if (e.appliedKinematic || e.keepAwake)
    body->forceActivationState(DISABLE_DEACTIVATION);
  else
    body->forceActivationState(ACTIVE_TAG);
  body->setDeactivationTime(0);
  for (ColliderEntry* t : e.triggers) setColliderObject(*t, true);
}

void PhysicsWorld::removeBodyFromWorld(BodyEntry& e) {
  ++edits_;
  for (auto& j : joints_)
    if (j->inWorld && (j->a == &e || j->b == &e)) {
      world_->removeConstraint(j->constraint.get());
      j->inWorld = false;
    }
  for (ColliderEntry* t : e.triggers) setColliderObject(*t, false);
  wakeNeighbours(e.body.get());
  world_->removeRigidBody(e.body.get());
  e.inWorld = false;
}

// A collider's own Bullet object (static collider or trigger) in or out of the world.
void PhysicsWorld::setColliderObject(ColliderEntry& c, bool wanted) {
  if (!c.object || c.objectInWorld == wanted) return;
  ++edits_;
  if (wanted) {
    world_->addCollisionObject(c.object.get(), 1, -1);
    if (c.owner) {
      c.object->forceActivationState(DISABLE_DEACTIVATION);
    } else {
      c.object->forceActivationState(ISLAND_SLEEPING);
    }
  } else {
    wakeNeighbours(c.object.get());
    world_->removeCollisionObject(c.object.get());
  }
  c.objectInWorld = wanted;
}

void PhysicsWorld::detachCollider(ColliderEntry& c) {
  if (!c.live) return;
  ++edits_;
  if (c.object) {
    setColliderObject(c, false);
    c.object.reset();
  }
  if (BodyEntry* owner = c.owner) {
    std::erase(owner->triggers, &c);
    if (std::find(owner->solids.begin(), owner->solids.end(), &c) != owner->solids.end()) {
      std::erase(owner->solids, &c);
      solidsChanged(*owner);
      owner->shapeDirty = true;
    }
  }
  if (c.shape) graveyard_.push_back(std::move(c.shape));
  c.owner = nullptr;
  c.live = false;
  c.posed = false;
}

void PhysicsWorld::wakeNeighbours(btCollisionObject* object) {
  btBroadphaseProxy* proxy = object ? object->getBroadphaseHandle() : nullptr;
  if (!proxy) return;
  btBroadphasePairArray& pairs = world_->getPairCache()->getOverlappingPairArray();
  for (int i = 0; i < pairs.size(); ++i) {
    btBroadphaseProxy* other = pairs[i].m_pProxy0 == proxy   ? pairs[i].m_pProxy1
                               : pairs[i].m_pProxy1 == proxy ? pairs[i].m_pProxy0
                                                             : nullptr;
    if (other) static_cast<btCollisionObject*>(other->m_clientObject)->activate();
  }
}

void PhysicsWorld::flushGraveyard() {
  compoundGraveyard_.clear();
  graveyard_.clear();
}

// ---- sync: code-written state into the world ----------------------------------------------

void PhysicsWorld::sync() {
  if (stepping_) return;
  // No transform written (nor parent changed) since the world last matched them all: the
  // walks up the parents would find what they found before.
  const bool moved = Transform::globalVersion() != posesAt_;
  // Most of these walks only compare: the records and components ahead are fetched while one
  // is compared, as they lie all over the heap.
  const std::size_t colliders = colliders_.size(), bodies = bodies_.size();
  for (std::size_t i = 0; i < colliders; ++i) {
    if (i + 8 < colliders) __builtin_prefetch(colliders_[i + 8].get());
    if (i + 4 < colliders) __builtin_prefetch(colliders_[i + 4]->collider);
    syncCollider(*colliders_[i], moved);
  }
  for (std::size_t i = 0; i < bodies; ++i) {
    if (i + 8 < bodies) __builtin_prefetch(bodies_[i + 8].get());
    if (i + 4 < bodies) __builtin_prefetch(bodies_[i + 4]->rb);
    if (i + 2 < bodies) __builtin_prefetch(bodies_[i + 2]->rb->object());
    syncBodyFields(*bodies_[i]);
  }
  for (std::size_t i = 0; i < bodies; ++i) {
    if (i + 8 < bodies) __builtin_prefetch(bodies_[i + 8].get());
    syncBodyPose(*bodies_[i], moved);
  }
  if (moved) {
    nested_ = false;
    for (auto& b : bodies_)
      for (Object* o = b->rb->object()->parent(); o && !nested_; o = o->parent()) nested_ = bodyOf_.contains(o);
  }
  flushGraveyard();
  updateJoints();
  posesAt_ = Transform::globalVersion();
}

namespace {
ColliderFields fieldsOf(const Collider& c) {
  ColliderFields f;
  f.center = c.center;
  f.trigger = c.isTrigger;
  switch (c.kind()) {
    case Collider::Kind::Box: f.size = static_cast<const BoxCollider&>(c).size; break;
    case Collider::Kind::Sphere: f.size.x = static_cast<const SphereCollider&>(c).radius; break;
    case Collider::Kind::Capsule: {
      const auto& cap = static_cast<const CapsuleCollider&>(c);
      f.size = Vec3(cap.radius, cap.height, static_cast<float>(cap.direction));
      break;
    }
    case Collider::Kind::Terrain: break;
  }
  return f;
}
}  // namespace

void PhysicsWorld::syncCollider(ColliderEntry& c, bool moved) {
  Collider& col = *c.collider;
  if (!col.isActiveAndEnabled()) {
    detachCollider(c);
    return;
  }
  const ColliderFields fields = fieldsOf(col);
  // Nothing it depends on changed (a terrain's field may, so it is always looked at).
  if (!moved && c.live && c.posed && c.ownerStamp == bodyStamp_ && fields == c.fields &&
      c.params.kind != Collider::Kind::Terrain) {
    // A solid moving with a body has no object of its own: its body's record is not fetched.
    if (c.object) setColliderObject(c, !c.owner || c.owner->inWorld);
    return;
  }
  std::uint64_t version = c.chainVersion;
  const bool walk = moved || !c.posed || c.ownerStamp != bodyStamp_;
  if (walk) {
    // One walk up: the owning body, the newest transform write and the lossy scale.
    version = 0;
    std::uint64_t ancestry = 1469598103934665603ull;
    Vec3 scale(1);
    for (Object* o = col.object(); o; o = o->parent()) {
      Transform* t = o->transform();
      version = std::max(version, t->version());
      scale *= t->localScale();
      ancestry = (ancestry ^ reinterpret_cast<std::uintptr_t>(o)) * 1099511628211ull;
    }
    c.scale = scale;
    if (c.ownerStamp != bodyStamp_ || c.ancestry != ancestry) {
      c.ownerSeen = nullptr;
      for (Object* o = col.object(); o && !c.ownerSeen; o = o->parent())
        if (auto it = bodyOf_.find(o); it != bodyOf_.end()) c.ownerSeen = it->second;
      c.ownerStamp = bodyStamp_;
      c.ancestry = ancestry;
    }
  }
  const Vec3 scale = c.scale;
  BodyEntry* owner = c.ownerSeen;
  // A collider moving with a body keeps its place in the body's frame whatever the body does:
  // only the objects below the body and the body's scale count.
  Vec3 bodyScale = c.bodyScale;
  if (owner && walk) {
    Object* bodyObject = owner->rb->object();
    version = 0;
    for (Object* o = col.object(); o && o != bodyObject; o = o->parent())
      version = std::max(version, o->transform()->version());
    bodyScale = bodyObject->transform()->lossyScale();
  }
  if (owner && col.kind() == Collider::Kind::Terrain) {
    logErrorOnce("TerrainCollider on " + col.object()->path() + " is under a Rigidbody; it takes no part");
    detachCollider(c);
    return;
  }
  // Size fields change without a transform write; they are cheap to compare every time.
  ShapeParams params = paramsOf(col, scale);

  if (!c.live || owner != c.owner || !(params == c.params)) {
    detachCollider(c);
    c.owner = owner;
    c.params = params;
    c.shape = shapeFor(params);
    c.live = true;
    c.posed = false;
    if (!owner || params.trigger) {
      c.object = std::make_unique<btCollisionObject>();
      c.object->setCollisionShape(c.shape.get());
      c.object->setUserIndex(kColliderObject);
      c.object->setUserPointer(&c);
      c.object->setUserIndex3(0);
      setPairRole(*c.object, owner ? kBodyTrigger : params.trigger ? kStaticTrigger : kStaticSolid);
      c.object->setFriction(kFriction);
      int flags = owner ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
      if (params.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
      c.object->setCollisionFlags(flags);
      if (owner) owner->triggers.push_back(&c);
    } else {
      owner->solids.push_back(&c);
      solidsChanged(*owner);
      owner->shapeDirty = true;
    }
  }

  if (!c.posed || version != c.chainVersion || col.center != c.center || bodyScale != c.bodyScale) {
    btTransform pose;
    Transform* tx = col.transform();
    if (!owner) {
      pose = toBt(tx->transformPoint(col.center), tx->rotation());
    } else {
      // Pose in the body's frame from the local chain, so a moving body never shifts it.
      Object* bodyObject = owner->rb->object();
      Mat4 m(1);
      Quat q(1, 0, 0, 0);
      for (Object* o = col.object(); o && o != bodyObject; o = o->parent()) {
        m = localMatrix(*o->transform()) * m;
        q = o->transform()->localRotation() * q;
      }
      Vec3 p = bodyScale * Vec3(m * Vec4(col.center, 1));
      pose = toBt(p, glm::normalize(q));
    }
    bool moved = !c.posed || !(pose == c.local);
    c.local = pose;
    c.posed = true;
    c.chainVersion = version;
    c.center = col.center;
    c.bodyScale = bodyScale;
    if (moved) {
      if (owner && !params.trigger) {
        owner->shapeDirty = true;
      } else if (!owner) {
        c.object->setWorldTransform(pose);
        c.object->setInterpolationWorldTransform(pose);
        if (c.objectInWorld) {
          world_->updateSingleAabb(c.object.get());
          wakeNeighbours(c.object.get());
        }
      }
    }
  }
  c.fields = fields;
  setColliderObject(c, !owner || owner->inWorld);
}

namespace {
// Inertia about the body origin: every solid's own inertia moved there, mass split by volume.
btVector3 inertiaOf(const BodyEntry& e, float mass) {
  float total = 0;
  for (const ColliderEntry* c : e.solids) total += volumeOf(c->params);
  if (e.solids.empty() || total <= 0) return btVector3(mass, mass, mass) / 6;
  btMatrix3x3 sum(0, 0, 0, 0, 0, 0, 0, 0, 0);
  for (const ColliderEntry* c : e.solids) {
    float m = mass * volumeOf(c->params) / total;
    btVector3 own;
    c->shape->calculateLocalInertia(m, own);
    const btMatrix3x3& r = c->local.getBasis();
    btMatrix3x3 diag(own.x(), 0, 0, 0, own.y(), 0, 0, 0, own.z());
    btMatrix3x3 rotated = r * diag * r.transpose();
    const btVector3& d = c->local.getOrigin();
    btMatrix3x3 shift(d.dot(d) - d.x() * d.x(), -d.x() * d.y(), -d.x() * d.z(),
                      -d.y() * d.x(), d.dot(d) - d.y() * d.y(), -d.y() * d.z(),
                      -d.z() * d.x(), -d.z() * d.y(), d.dot(d) - d.z() * d.z());
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) sum[i][j] += rotated[i][j] + m * shift[i][j];
  }
  return btVector3(sum[0][0], sum[1][1], sum[2][2]);
}
}  // namespace

void PhysicsWorld::syncBodyFields(BodyEntry& e) {
  Rigidbody& rb = *e.rb;
  btRigidBody* body = e.body.get();
  bool live = rb.object()->activeInHierarchy();
  bool kinematic = rb.isKinematic;
  float mass = std::max(std::isfinite(rb.mass) ? rb.mass : 1.0f, kMinMass);
  bool rebuild = e.shapeDirty;
  bool readd = live && (!e.inWorld || rebuild || kinematic != e.appliedKinematic);
  if (e.inWorld && (!live || readd)) removeBodyFromWorld(e);

  if (rebuild) {
    if (e.compound) compoundGraveyard_.push_back(std::move(e.compound));
    btCollisionShape* shape = e.placeholder.get();
    if (e.solids.size() == 1 && e.solids[0]->local == btTransform::getIdentity()) {
      // One collider at the body's origin needs no compound: Bullet's direct pair algorithms
      // (box-box above all) are several times cheaper than going through a compound.
      shape = e.solids[0]->shape.get();
    } else if (!e.solids.empty()) {
      e.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(e.solids.size()));
      for (ColliderEntry* c : e.solids) e.compound->addChildShape(c->local, c->shape.get());
      shape = e.compound.get();
    }
    body->setCollisionShape(shape);
    e.shapeDirty = false;
  }

  if (rebuild || kinematic != e.appliedKinematic || mass != e.appliedMass ||
      rb.useGravity != e.appliedGravity) {
    if (kinematic) {
      body->setMassProps(0, btVector3(0, 0, 0));
      body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
      if (!e.appliedKinematic) {
        body->setLinearVelocity(btVector3(0, 0, 0));
        body->setAngularVelocity(btVector3(0, 0, 0));
      }
    } else {
      body->setCollisionFlags(body->getCollisionFlags() &
                              ~(btCollisionObject::CF_KINEMATIC_OBJECT |
                                btCollisionObject::CF_STATIC_OBJECT));
      body->setMassProps(mass, inertiaOf(e, mass));
    }
    body->updateInertiaTensor();
    body->setGravity(rb.useGravity && !kinematic ? toBt(gravity_) : btVector3(0, 0, 0));
    e.appliedKinematic = kinematic;
    solidsChanged(e);
    e.appliedMass = mass;
    e.appliedGravity = rb.useGravity;
    if (e.inWorld) body->activate(true);
  }

  e.drag = rb.drag;
  e.angularDrag = rb.angularDrag;
  int constraints = rb.constraints();
  if (constraints != e.appliedConstraints) {
    auto factor = [constraints](int first) {
      return btVector3(constraints & first ? 0 : 1, constraints & (first << 1) ? 0 : 1,
                       constraints & (first << 2) ? 0 : 1);
    };
    btVector3 lin = factor(Rigidbody::kFreezePositionX);
    btVector3 ang = factor(Rigidbody::kFreezeRotationX);
    body->setLinearFactor(lin);
    body->setAngularFactor(ang);
    body->setLinearVelocity(body->getLinearVelocity() * lin);
    body->setAngularVelocity(body->getAngularVelocity() * ang);
    e.appliedConstraints = constraints;
    body->activate(true);
  }

  if (readd) addBodyToWorld(e);
}

void PhysicsWorld::syncBodyPose(BodyEntry& e, bool moved) {
  if (!e.inWorld) {
    e.walkPending = e.walkPending || moved;  // looked at once it is back
    return;
  }
  btRigidBody* body = e.body.get();
  Object* o = e.rb->object();
  std::uint64_t version = moved || !e.hasPose || e.walkPending ? chainVersion(o) : e.syncedVersion;
  e.walkPending = false;
  if (!e.hasPose || version != e.syncedVersion) {
    Transform* t = o->transform();
    body->setCenterOfMassTransform(toBt(t->position(), t->rotation()));
    body->activate(true);
    world_->updateSingleAabb(body);
    e.syncedVersion = version;
    e.hasPose = true;
  }
  if (e.hasMovePos || e.hasMoveRot) {
    btTransform target = body->getWorldTransform();
    if (e.hasMovePos) target.setOrigin(toBt(e.movePos));
    if (e.hasMoveRot) target.setRotation(toBt(glm::normalize(e.moveRot)));
    if (e.appliedKinematic) {
      // The interpolation pose stays behind, so Bullet gives the body the sweep's velocity.
      body->setWorldTransform(target);
    } else {
      body->setCenterOfMassTransform(target);
    }
    body->activate(true);
    world_->updateSingleAabb(body);
    e.hasMovePos = e.hasMoveRot = false;
    e.movedThisStep = true;
  }
  for (ColliderEntry* t : e.triggers) {
    btTransform pose = body->getWorldTransform() * t->local;
    t->object->setWorldTransform(pose);
    t->object->setInterpolationWorldTransform(pose);
    if (t->objectInWorld) world_->updateSingleAabb(t->object.get());
  }
}

void PhysicsWorld::refreshBody(Rigidbody& rb) {
  if (BodyEntry* e = entryOf(rb); e && !stepping_) syncBodyFields(*e);
}

void PhysicsWorld::updateJoints() {
  for (auto& j : joints_) {
    bool wanted = j->a->inWorld && j->b->inWorld;
    if (wanted == j->inWorld) continue;
    if (wanted)
      world_->addConstraint(j->constraint.get(), true);
    else
      world_->removeConstraint(j->constraint.get());
    j->inWorld = wanted;
  }
}

// ---- the step -----------------------------------------------------------------------------

void PhysicsWorld::applyDrag(float dt) {
  ++step_;
  // Runs right after sync, so the drags it read stand.
  const std::size_t bodies = rigid_.size();
  for (std::size_t i = 0; i < bodies; ++i) {
    if (i + 8 < bodies) __builtin_prefetch(rigid_[i + 8]);
    if (i + 4 < bodies) __builtin_prefetch(rigid_[i + 4]->getUserPointer());
    btRigidBody* body = rigid_[i];
    const bool active = body->isActive();
    auto* e = static_cast<BodyEntry*>(body->getUserPointer());
    if (!active && e->recordedAsleep) continue;
    if (active && e->inWorld && !e->appliedKinematic) {
      if (e->drag > 0) body->setLinearVelocity(body->getLinearVelocity() / (1 + e->drag * dt));
      if (e->angularDrag > 0) body->setAngularVelocity(body->getAngularVelocity() / (1 + e->angularDrag * dt));
    }
    e->preTransform = body->getWorldTransform();
    e->preVelocity = body->getLinearVelocity();
    e->preAngular = body->getAngularVelocity();
    e->recordStep = step_;
    e->recordedAsleep = !active;
  }
}

void PhysicsWorld::physicsStep(float dt) {
  sync();
  applyDrag(dt);
  stepping_ = true;
  world_->stepSimulation(dt, 0, dt);
  stepping_ = false;
  writeBack();
  collectContacts();
}

void PhysicsWorld::writeBack() {
  // The world matched every transform before: it still does after these writes, unless a body
  // sits under another (a parent's write moves it).
  const bool matched = posesAt_ == Transform::globalVersion() && !nested_;
  for (btRigidBody* body : rigid_) {
    // Asleep bodies were not moved; kinematic ones never sleep.
    if (!body->isActive()) continue;
    auto* e = static_cast<BodyEntry*>(body->getUserPointer());
    e->recordedAsleep = false;
    if (!e->inWorld) continue;
    Object* o = e->transform->object();
    if (e->appliedKinematic) {
      if (!e->movedThisStep) continue;
    } else {
      if (!body->isActive()) continue;
      // Frozen axes hold exactly, whatever the solver's round-off did.
      int frozen = e->appliedConstraints;
      btTransform t = body->getWorldTransform();
      bool fix = false;
      for (int axis = 0; axis < 3; ++axis)
        if (frozen & (Rigidbody::kFreezePositionX << axis)) {
          t.getOrigin()[axis] = e->preTransform.getOrigin()[axis];
          fix = true;
        }
      if ((frozen & Rigidbody::kFreezeRotation) == Rigidbody::kFreezeRotation) {
        t.setBasis(e->preTransform.getBasis());
        fix = true;
      }
      if (fix) {
        body->setWorldTransform(t);
        body->setInterpolationWorldTransform(t);
      }
    }
    e->movedThisStep = false;
    const btTransform& t = body->getWorldTransform();
    e->transform->setPosition(toVec(t.getOrigin()));
    e->transform->setRotation(toQuat(t.getRotation()));
    e->syncedVersion = chainVersion(o);
    e->hasPose = true;
  }
  if (matched) posesAt_ = Transform::globalVersion();
}

// ---- joints and actions (vehicle module) --------------------------------------------------

btRigidBody* PhysicsWorld::bulletBody(Rigidbody& rb) {
  BodyEntry* e = entryOf(rb);
  return e ? e->body.get() : nullptr;
}

void PhysicsWorld::setKeepAwake(Rigidbody& rb, bool on) {
  BodyEntry* e = entryOf(rb);
  if (!e) return;
  e->keepAwake = on;
  if (e->inWorld && !e->appliedKinematic)
    e->body->forceActivationState(on ? DISABLE_DEACTIVATION : ACTIVE_TAG);
}

void PhysicsWorld::addAction(Rigidbody& rb, btActionInterface* action) {
  BodyEntry* e = entryOf(rb);
  if (!e || !action || hasAction(action)) return;
  e->actions.push_back(action);
  if (e->actions.size() == 1) {
    actors_.clear();
    for (auto& b : bodies_)
      if (!b->actions.empty()) actors_.push_back(b.get());
  }
}

void PhysicsWorld::removeAction(btActionInterface* action) {
  for (auto& e : bodies_) {
    auto it = std::find(e->actions.begin(), e->actions.end(), action);
    if (it == e->actions.end()) continue;
    e->actions.erase(it);
    if (e->actions.empty()) std::erase(actors_, e.get());
    return;
  }
}

bool PhysicsWorld::hasAction(btActionInterface* action) const {
  for (auto& e : bodies_)
    if (std::find(e->actions.begin(), e->actions.end(), action) != e->actions.end()) return true;
  return false;
}

std::uint64_t PhysicsWorld::addJoint(Rigidbody& a, Rigidbody& b,
                                     std::unique_ptr<btTypedConstraint> constraint) {
  BodyEntry* ea = entryOf(a);
  BodyEntry* eb = entryOf(b);
  if (!ea || !eb || ea == eb || !constraint) return 0;
  auto j = std::make_unique<Joint>();
  j->id = nextJoint_++;
  j->a = ea;
  j->b = eb;
  j->constraint = std::move(constraint);
  std::uint64_t id = j->id;
  joints_.push_back(std::move(j));
  ea->body->activate(true);
  eb->body->activate(true);
  updateJoints();
  return id;
}

void PhysicsWorld::removeJoint(std::uint64_t id) {
  auto it = std::find_if(joints_.begin(), joints_.end(), [id](auto& j) { return j->id == id; });
  if (it == joints_.end()) return;
  if ((*it)->inWorld) world_->removeConstraint((*it)->constraint.get());
  (*it)->a->body->activate(true);
  (*it)->b->body->activate(true);
  joints_.erase(it);
}

bool PhysicsWorld::hasJoint(std::uint64_t id) const {
  return id && std::any_of(joints_.begin(), joints_.end(), [id](auto& j) { return j->id == id; });
}

// ---- pair rules ---------------------------------------------------------------------------

ColliderEntry* PhysicsWorld::colliderAt(const btCollisionObject* object, int childIndex) const {
  if (!object) return nullptr;
  switch (object->getUserIndex()) {
    case kBodyObject: {
      auto* e = static_cast<BodyEntry*>(object->getUserPointer());
      if (childIndex >= 0 && childIndex < static_cast<int>(e->solids.size()))
        return e->solids[childIndex];
      return e->single;
    }
    case kColliderObject: return static_cast<ColliderEntry*>(object->getUserPointer());
    default: return nullptr;
  }
}

bool PhysicsWorld::pairAllowed(const btCollisionObject* a, const btCollisionObject* b) const {
  const int ra = pairRoleOf(a), rb = pairRoleOf(b);
  if (!(kMeets[ra] >> rb & 1)) return false;
  if (ra != kBodyTrigger && rb != kBodyTrigger) return true;
  // A trigger moving with a body meets everything but the objects of its own body.
  auto owner = [](const btCollisionObject* o) -> const BodyEntry* {
    if (o->getUserIndex() == kBodyObject) return static_cast<const BodyEntry*>(o->getUserPointer());
    return static_cast<const ColliderEntry*>(o->getUserPointer())->owner;
  };
  return owner(a) != owner(b);
}

}  // namespace aero
