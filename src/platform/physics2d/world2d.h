#pragma once
// The Box2D side of 2D physics: one b2World, the records that tie components to Box2D bodies
// and fixtures, the per-step sync, contact and trigger bookkeeping and the queries.
// Engine-layer only; game code goes through physics2d.h.

#include <box2d/box2d.h>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/core/engine.h"
#include "platform/physics2d/physics2d.h"

namespace aero {

namespace physics2d_detail {

struct BodyEntry;

// What a collider's fixture was built from; any change means a new fixture.
struct ShapeParams {
  Collider2D::Kind kind = Collider2D::Kind::Box;
  Vec2 half{0, 0};    // box half extents; circle (radius, 0)
  Vec2 center{0, 0};  // in the body's frame (or the collider object's, when static)
  float angle = 0;    // radians, in that frame
  bool trigger = false;
  bool operator==(const ShapeParams&) const = default;
};

// The inputs of ShapeParams, compared every sync so that fields written directly are seen
// without recomputing the transform chain.
struct ShapeKey {
  BodyEntry* owner = nullptr;
  std::uint64_t chainVersion = 0;
  Vec2 dims{0, 0};
  Vec2 offset{0, 0};
  bool trigger = false;
  bool operator==(const ShapeKey&) const = default;
};

struct ColliderEntry {
  Collider2D* collider = nullptr;
  Ref<Collider2D> ref;
  std::uint64_t order = 0;     // registration order, for stable tie-breaks
  BodyEntry* owner = nullptr;  // the body it moves with; nullptr when static
  b2Body* ownBody = nullptr;   // the static body of a collider without a Rigidbody2D
  b2Fixture* fixture = nullptr;
  ShapeParams params;
  ShapeKey key;
  bool haveKey = false;
  std::uint64_t poseVersion = 0;  // of the own body's pose
};

struct BodyEntry {
  Rigidbody2D* rb = nullptr;
  Ref<Rigidbody2D> ref;
  b2Body* body = nullptr;  // nullptr while the object is inactive
  // Field values last given to Box2D.
  BodyType2D appliedType = BodyType2D::Dynamic;
  float appliedMass = -1;
  bool massDirty = true;
  int appliedFreeze = 0;  // bit 0 x, bit 1 y
  // The pose last exchanged with the transform: Box2D's side (radians) and the transform's
  // as read back (degrees), so that only real writes by code teleport the body.
  std::uint64_t syncedVersion = 0;
  b2Vec2 lastPos{0, 0};
  float lastAngle = 0;
  Vec2 readPos{0, 0};
  float readAngle = 0;
  // movePosition: pending target, and whether this step carries a move.
  bool hasMove = false;
  Vec2 moveTarget{0, 0};
  bool movedThisStep = false;
  b2Vec2 stepTarget{0, 0};
  // Frozen axes hold the body on a line (one axis) or a point (both) through `anchor`.
  b2Joint* freezeJoint = nullptr;
  b2Vec2 anchor{0, 0};
  bool jointDirty = true;
};

enum class Phase { Enter, Stay, Exit };

// One contact between two colliders, oriented for `a` (the lower id).
struct Contact {
  Ref<Collider2D> a, b;
  Ref<Rigidbody2D> ra, rb;
  bool trigger = false;
  Vec2 relative{0, 0};  // b's velocity minus a's
};

struct PairKey {
  std::uint64_t a = 0, b = 0;
  bool trigger = false;
  auto operator<=>(const PairKey&) const = default;
};

struct Event {
  Phase phase;
  PairKey key;
  Contact contact;
};

}  // namespace physics2d_detail

class Physics2DWorld : public EngineService, b2ContactListener, b2ContactFilter {
 public:
  // The world; adds itself to the engine's services on first use.
  static Physics2DWorld& get();
  ~Physics2DWorld() override;

  // ---- EngineService ----
  void physicsStep(float dt) override;
  void physicsContacts() override;
  void sceneLoaded(Scene&) override;
  void reset() override;

  // ---- components ----
  void addBody(Rigidbody2D& rb);
  void removeBody(Rigidbody2D& rb);
  void addCollider(Collider2D& c);
  void removeCollider(Collider2D& c);
  physics2d_detail::BodyEntry* entryOf(const Rigidbody2D& rb) const {
    return static_cast<physics2d_detail::BodyEntry*>(rb.entry_);
  }
  // The Box2D body with its fields up to date, created if the object is live; nullptr
  // otherwise. Used by the Rigidbody2D setters so that they act at once.
  b2Body* refreshBody(Rigidbody2D& rb);

  // Moves everything written by code into the world; runs before each step and each query.
  void sync();

  // ---- queries ----
  std::vector<Collider2D*> overlapPoint(const Vec2& point, int layerMask);
  std::vector<RaycastHit2D> raycast(const Vec2& origin, const Vec2& direction, float distance,
                                    int layerMask);
  bool queriesHitTriggers = true;
  Vec2 gravity() const { return gravity_; }
  void setGravity(const Vec2& g);

  b2World& box2d() { return *world_; }

 private:
  Physics2DWorld();
  void createWorld();
  void destroyWorld();

  // Sync helpers.
  void purgeDead();
  void syncBodyLife(physics2d_detail::BodyEntry& e);
  void createBody(physics2d_detail::BodyEntry& e);
  void destroyBody(physics2d_detail::BodyEntry& e);
  void syncCollider(physics2d_detail::ColliderEntry& c);
  void detachCollider(physics2d_detail::ColliderEntry& c);
  void syncBodyFields(physics2d_detail::BodyEntry& e);
  void syncBodyPose(physics2d_detail::BodyEntry& e);
  void syncFreeze(physics2d_detail::BodyEntry& e);
  void applyMoves(float dt);
  void writeBack();

  // Contacts (contacts2d.cpp).
  void BeginContact(b2Contact* contact) override;
  void EndContact(b2Contact* contact) override;
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
  void solidContact(b2Contact* contact, physics2d_detail::Phase phase);
  void collectTriggers();

  std::unique_ptr<b2World> world_;
  b2Body* ground_ = nullptr;  // fixed end of the freeze joints
  Vec2 gravity_{0, -9.81f};
  std::vector<std::unique_ptr<physics2d_detail::BodyEntry>> bodies_;
  std::vector<std::unique_ptr<physics2d_detail::ColliderEntry>> colliders_;
  std::uint64_t nextOrder_ = 1;
  bool stepping_ = false;

  // Trigger overlaps of the last step; events waiting for the next dispatch (solid contacts
  // that began or ended in a step, or ended when a fixture went away between steps).
  std::map<physics2d_detail::PairKey, physics2d_detail::Contact> triggers_;
  std::vector<physics2d_detail::Event> events_;
};

}  // namespace aero
