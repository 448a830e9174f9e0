#pragma once
// The Bullet side of 3D physics: one dynamics world, the records that tie components to Bullet
// objects, the per-step sync, contact bookkeeping and queries. Engine-layer only (the vehicle
// module uses it); game code goes through physics.h.

#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <unordered_map>
#include <memory>
#include <vector>

#include "platform/core/engine.h"
#include "platform/physics/physics.h"
#include "platform/terrain/terrain.h"

namespace aero {

namespace physics_detail {

struct BodyEntry;

// Bullet object kinds, in the user index.
inline constexpr int kBodyObject = 1;      // a Rigidbody: compound of its solid colliders
inline constexpr int kColliderObject = 2;  // one collider: static, or a trigger moving with a body

// What a collider's shape was built from; a change means a rebuild.
struct ShapeParams {
  Collider::Kind kind = Collider::Kind::Box;
  Vec3 dims{0, 0, 0};  // box half extents; sphere (r, 0, 0); capsule (r, half cylinder, axis);
                       // terrain: unused
  const TerrainField* terrain = nullptr;  // the terrain's height field
  bool trigger = false;
  bool operator==(const ShapeParams&) const = default;
};

// A collider's own fields as last read: equal fields, an unchanged scale and pose give the
// same shape and place.
struct ColliderFields {
  Vec3 center{0, 0, 0};
  Vec3 size{0, 0, 0};  // box size; sphere and capsule (radius, height, direction)
  bool trigger = false;
  bool operator==(const ColliderFields&) const = default;
};

struct ColliderEntry {
  Collider* collider = nullptr;
  Ref<Collider> ref;
  std::uint64_t id = 0;  // slot and generation: orders the sides of a contact pair
  std::uint64_t seq = 0;  // registration order, the order of the colliders list
  // The contact callbacks some behaviour of its object or of its body's object may handle,
  // as gathered at a components version for that body.
  unsigned listeners = 0;
  std::uint64_t listenersAt = 0;
  const Rigidbody* listenersBody = nullptr;
  BodyEntry* owner = nullptr;  // the body it moves with; nullptr when static
  bool live = false;           // in the world (directly or as part of the owner's shape)
  ShapeParams params;
  std::shared_ptr<btCollisionShape> shape;  // shared with every collider of the same shape
  btTransform local = btTransform::getIdentity();  // pose in the owner's frame, or in the world
  std::uint64_t chainVersion = 0;  // of the objects `local` depends on
  Vec3 bodyScale{1, 1, 1};         // the owner's lossy scale `local` was computed with
  Vec3 center{0, 0, 0};  // the collider's centre `local` was computed from
  bool posed = false;    // `local` computed at least once
  Vec3 scale{1, 1, 1};   // lossy scale found on the last walk up
  ColliderFields fields;  // valid while `posed`
  // The owner found on the last walk up, valid while the ancestors and the set of bodies
  // are the same.
  BodyEntry* ownerSeen = nullptr;
  std::uint64_t ancestry = 0;
  std::uint64_t ownerStamp = 0;
  // Static colliders and triggers are Bullet objects of their own; solid colliders of a body
  // are children of the body's compound shape.
  std::unique_ptr<btCollisionObject> object;
  bool objectInWorld = false;
};

struct BodyEntry {
  Rigidbody* rb = nullptr;
  Transform* transform = nullptr;  // of the body's object, which it never leaves
  Ref<Rigidbody> ref;
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btSphereShape> placeholder;  // shape of a body without solid colliders
  std::vector<ColliderEntry*> solids;          // compound children, in child order
  ColliderEntry* single = nullptr;             // the one solid of a body that has one
  std::vector<ColliderEntry*> triggers;
  bool inWorld = false;
  bool shapeDirty = true;
  // Field values last given to Bullet.
  float appliedMass = -1;
  bool appliedKinematic = false;
  bool appliedGravity = true;
  int appliedConstraints = -1;
  float drag = 0, angularDrag = 0;  // the body's drags as sync last read them
  bool kinematicInWorld = false;
  bool keepAwake = false;
  std::uint64_t syncedVersion = 0;
  bool hasPose = false;
  bool hasMovePos = false, hasMoveRot = false;
  Vec3 movePos{0, 0, 0};
  Quat moveRot{1, 0, 0, 0};
  bool movedThisStep = false;
  // Before the step: pose and velocities (contact speeds, frozen axes).
  btTransform preTransform = btTransform::getIdentity();
  btVector3 preVelocity{0, 0, 0}, preAngular{0, 0, 0};
  std::vector<btActionInterface*> actions;
  // The step whose pre-step state was last recorded; while asleep the state recorded as it
  // fell asleep stands (it cannot change without waking it).
  std::uint64_t recordStep = 0;
  bool recordedAsleep = false;
  bool walkPending = false;  // transforms were written while it was out of the world
};

// A joint between two bodies, in the world while both are.
struct Joint {
  std::uint64_t id = 0;
  BodyEntry* a = nullptr;
  BodyEntry* b = nullptr;
  std::unique_ptr<btTypedConstraint> constraint;
  bool inWorld = false;
};

struct PairKey {
  std::uint64_t a = 0, b = 0;
  bool trigger = false;
  auto operator<=>(const PairKey&) const = default;
};

// One remembered contact between two colliders, oriented for `a` (the lower id).
struct Contact {
  PairKey key;
  Ref<Collider> a, b;
  ColliderEntry* ea = nullptr;  // their records; valid while a and b are
  ColliderEntry* eb = nullptr;
  Ref<Rigidbody> ra, rb;
  Rigidbody* bodyA = nullptr;  // ra and rb as they were; only compared, never followed
  Rigidbody* bodyB = nullptr;
  bool trigger = false;
  Vec3 point{0, 0, 0};
  Vec3 normal{0, 0, 0};    // towards a
  Vec3 relative{0, 0, 0};  // b's velocity relative to a's
  float depth = 0;
  std::uint64_t computedAt = 0;  // the step its data was read in
  // The contact callbacks either side's objects may handle, as the records knew them at a
  // components version (0: not known), so that delivery passes over a deaf pair without
  // fetching its records.
  unsigned listeners = 0;
  std::uint64_t listenersAt = 0;
};

enum class ContactPhase { Enter, Stay, Exit };

// Where each pair of the last step sits in its sorted contact list: open addressing, rebuilt
// only when a pair comes or goes, so a step of steady contacts looks pairs up without sorting.
class PairIndex {
 public:
  void rebuild(const std::vector<Contact>& contacts);
  // The position of `key` in `contacts` (the list last rebuilt from), or -1.
  int find(const PairKey& key, const std::vector<Contact>& contacts) const;

 private:
  static std::uint64_t hashOf(const PairKey& key);
  struct Slot {
    std::uint32_t tag = 0;  // high bits of the hash: most misses end here
    int at = -1;            // position in the contact list, -1 empty
  };
  std::vector<Slot> slots_;
  std::size_t mask_ = 0;
};

// One manifold point that may become a pair's contact this step.
struct ContactCandidate {
  PairKey key;
  float depth = 0;
  std::uint32_t order = 0;  // in the order Bullet reported it: the first deepest point wins
  const btManifoldPoint* point = nullptr;
  ColliderEntry* a = nullptr;  // oriented as the pair: a has the lower id
  ColliderEntry* b = nullptr;
  bool swapped = false;  // a is Bullet's body 1
};

// Bullet's world, predicting only the motion that can differ from the last prediction (a body
// asleep at zero velocity, already predicted so, would get the same pose again: nothing moves a
// sleeping body without waking it), and computing only the boxes that can differ.
class DynamicsWorld : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
  void updateAabbs() override;
  void addCollisionObject(btCollisionObject* o, int group, int mask) override;
  void addRigidBody(btRigidBody* body) override;
  void addRigidBody(btRigidBody* body, int group, int mask) override;

 protected:
  void predictUnconstraintMotion(btScalar timeStep) override;

 private:
  btAlignedObjectArray<btRigidBody*> predicted_, all_;
};

}  // namespace physics_detail

class PhysicsWorld : public EngineService {
 public:
  // The world; adds itself to the engine's services on first use.
  static PhysicsWorld& get();
  ~PhysicsWorld() override;

  // ---- EngineService ----
  void physicsStep(float dt) override;
  void physicsContacts() override;
  void sceneLoaded(Scene&) override;
  void reset() override;

  // ---- components ----
  void addBody(Rigidbody& rb);
  void removeBody(Rigidbody& rb);
  void addCollider(Collider& c);
  void removeCollider(Collider& c);
  physics_detail::BodyEntry* entryOf(const Rigidbody& rb) const {
    return static_cast<physics_detail::BodyEntry*>(rb.entry_);
  }
  // Brings the body up to date with its fields (and into the world when live).
  void refreshBody(Rigidbody& rb);

  // Moves everything written by code into the world; runs before each step and each query.
  void sync();

  // ---- for the vehicle module ----
  btDiscreteDynamicsWorld& bullet() { return *world_; }
  // The Bullet body of a registered Rigidbody (nullptr when not registered).
  btRigidBody* bulletBody(Rigidbody& rb);
  // Never sleeps (vehicles).
  void setKeepAwake(Rigidbody& rb, bool on);
  // An action that runs each step, before the solver, while the body is in the world; not
  // owned.
  void addAction(Rigidbody& rb, btActionInterface* action);
  void removeAction(btActionInterface* action);
  bool hasAction(btActionInterface* action) const;
  // A joint owned by the world; gone when either body goes. Returns its id (never 0).
  std::uint64_t addJoint(Rigidbody& a, Rigidbody& b, std::unique_ptr<btTypedConstraint> c);
  void removeJoint(std::uint64_t id);
  bool hasJoint(std::uint64_t id) const;
  // Closest solid (non-trigger) hit, skipping everything attached to `ignore`.
  bool castSolidRay(const btVector3& from, const btVector3& to, const btRigidBody* ignore,
                    btVector3& point, btVector3& normal, btScalar& fraction);

  // ---- queries ----
  std::vector<RaycastHit> raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                  int layerMask, bool all);
  Vec3 gravity() const { return gravity_; }
  void setGravity(const Vec3& g);

  // Resolves a Bullet object (and compound child index) to its collider record.
  physics_detail::ColliderEntry* colliderAt(const btCollisionObject* object, int childIndex) const;
  // Whether two Bullet objects may touch at all (filters broadphase and narrowphase).
  bool pairAllowed(const btCollisionObject* a, const btCollisionObject* b) const;

 private:
  PhysicsWorld();
  void createWorld();
  void destroyWorld();
  // Sync helpers.
  void syncBodyFields(physics_detail::BodyEntry& e);
  void syncBodyPose(physics_detail::BodyEntry& e, bool moved);
  void syncCollider(physics_detail::ColliderEntry& c, bool moved);
  void addBodyToWorld(physics_detail::BodyEntry& e);
  void removeBodyFromWorld(physics_detail::BodyEntry& e);
  void detachCollider(physics_detail::ColliderEntry& c);
  void setColliderObject(physics_detail::ColliderEntry& c, bool wanted);
  void updateJoints();
  void wakeNeighbours(btCollisionObject* object);
  void flushGraveyard();
  void applyDrag(float dt);
  void writeBack();
  void collectContacts();

  // Bullet objects, in creation order (destroyed in reverse).
  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<physics_detail::DynamicsWorld> world_;
  std::unique_ptr<btOverlapFilterCallback> filter_;

  Vec3 gravity_{0, -9.81f, 0};
  std::vector<std::unique_ptr<physics_detail::BodyEntry>> bodies_;
  std::vector<btRigidBody*> rigid_;  // bodies_' Bullet bodies, for walks that mostly skip
  std::vector<physics_detail::BodyEntry*> actors_;  // the bodies with actions, in bodies_ order
  // The transform count when the world last matched every transform: unchanged, no pose
  // needs looking at.
  std::uint64_t posesAt_ = 0;
  bool nested_ = false;     // some body sits under another body
  std::uint64_t step_ = 0;  // steps taken
  // The body on each object, so finding a collider's owner needs no component search.
  std::unordered_map<const Object*, physics_detail::BodyEntry*> bodyOf_;
  std::uint64_t bodyStamp_ = 1;  // bumped whenever a body comes or goes
  std::vector<std::unique_ptr<physics_detail::ColliderEntry>> colliders_;
  std::vector<std::unique_ptr<physics_detail::Joint>> joints_;
  std::uint64_t nextJoint_ = 1;
  std::uint64_t nextCollider_ = 1;
  std::vector<std::shared_ptr<btCollisionShape>> graveyard_;  // shapes let go after a rebuild
  // Colliders of one kind and size share one immutable Bullet shape: the narrowphase and the
  // boxes read one shape for all of them instead of one each.
  std::shared_ptr<btCollisionShape> shapeFor(const physics_detail::ShapeParams& p);
  std::map<std::array<std::uint32_t, 4>, std::weak_ptr<btCollisionShape>> shapes_;
  std::size_t shapesSwept_ = 0;  // the shape table's size at its last sweep of expired entries
  std::vector<std::unique_ptr<btCompoundShape>> compoundGraveyard_;

  // The pairs touching, sorted by pair, and where each sits. After a step `contacts_` still
  // holds the step before's pairs, those of this step updated in place and marked in `best_`;
  // the pairs that began are in `entered_`. The step's events are read from there, and the
  // lists are merged before anything else looks at them.
  std::vector<physics_detail::Contact> contacts_;
  physics_detail::PairIndex pairIndex_;
  std::vector<physics_detail::ContactCandidate> best_;  // per pair of contacts_; no point: ended
  std::vector<physics_detail::Contact> entered_;
  bool unsettled_ = false;    // entered_ and ended pairs not merged yet
  bool undelivered_ = false;  // the last step's events are still to be delivered
  void settleContacts();
  void contactsChanged() { pairIndex_.rebuild(contacts_); }
  // Per-step scratch of collectContacts, kept for its capacity.
  std::vector<physics_detail::ContactCandidate> entering_;
  std::vector<physics_detail::Contact> next_;
  bool stepping_ = false;
  // Bumped whenever a collider or body leaves the world or changes its part in it, so that a
  // step after one reads every pair afresh (no record of a side that went is followed).
  std::uint64_t edits_ = 0, editsSeen_ = 0;
  // While contacts are delivered, removed colliders' records wait here.
  bool delivering_ = false;
  std::vector<std::unique_ptr<physics_detail::ColliderEntry>> retired_;
};

}  // namespace aero
