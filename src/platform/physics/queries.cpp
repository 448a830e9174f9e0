// Ray casts against the world as code left it: the world is synced first.
#include <algorithm>
#include <cmath>

#include "platform/physics/bullet_math.h"
#include "platform/physics/world.h"

namespace aero {

using namespace physics_detail;

namespace {

// `local` is in the shape's own frame. The comparisons are strict, so a point exactly on the
// surface counts as outside.
bool containsPoint(const ShapeParams& p, const btVector3& local) {
  switch (p.kind) {
    case Collider::Kind::Box:
      return std::abs(local.x()) < p.dims.x && std::abs(local.y()) < p.dims.y &&
             std::abs(local.z()) < p.dims.z;
    case Collider::Kind::Sphere: return local.length2() < p.dims.x * p.dims.x;
    case Collider::Kind::Capsule: {
      int axis = static_cast<int>(p.dims.z);
      btVector3 onAxis(0, 0, 0);
      // dims.y is half the segment between the cap centres, dims.x the radius. With both 0.5 along
      // y, (0, 0.8, 0) clamps to (0, 0.5, 0), 0.3 away and so inside; (0, 1.1, 0) is 0.6 away and
      // outside.
      onAxis[axis] = std::clamp(static_cast<float>(local[axis]), -p.dims.y, p.dims.y);
      return (local - onAxis).length2() < p.dims.x * p.dims.x;
    }
    case Collider::Kind::Terrain:
      // Any depth under the surface counts as inside, so a game ray starting below the ground does
      // not report the terrain.
      return p.terrain->contains(local.x(), local.z()) && local.y() < p.terrain->heightAt(local.x(), local.z());
  }
  return false;
}

struct RayHit {
  btScalar fraction;
  ColliderEntry* collider;
  btVector3 normal;
};

// Collects hits on colliders; optional filters for the game's queries and the vehicle's
// wheels.
class RayCollector : public btCollisionWorld::RayResultCallback {
 public:
  RayCollector(const PhysicsWorld& world, const btVector3& from, bool all)
      : world_(world), from_(from), all_(all) {}
  int layerMask = ~0;
  bool solidOnly = false;
  bool skipContaining = true;
  const void* ignoreBody = nullptr;  // BodyEntry whose colliders are skipped
  std::vector<RayHit> hits;

  // Replaces Bullet's own group and mask test; layers wait for accept(), which reads them from the
  // collider's object.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return o->getUserIndex() != 0;
  }

  // The return value tells Bullet how far to keep looking. A rejected hit, or any hit when all are
  // wanted, leaves the fraction as it was, so farther colliders are still tested; otherwise the
  // ray is cut to this hit.
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
    int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    ColliderEntry* c = world_.colliderAt(r.m_collisionObject, child);
    if (!accept(c)) return m_closestHitFraction;
    btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    if (n.length2() > 0) n.normalize();
    hits.push_back({r.m_hitFraction, c, n});
    if (all_) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    return r.m_hitFraction;
  }

 private:
  bool accept(ColliderEntry* c) const {
    if (!c || !c->live) return false;
    if (solidOnly && c->params.trigger) return false;
    if (ignoreBody && c->owner == ignoreBody) return false;
    int layer = c->collider->object()->layer();
    // The range check comes first because a shift by a negative count or by more than 31 is
    // undefined. Layer 2 under kDefaultRaycastLayers finds its bit clear and is rejected.
    if (layer < 0 || layer > 31 || !((layerMask >> layer) & 1)) return false;
    if (skipContaining) {
      // A body's solid collider is placed by its offset within the body; for a trigger or a static
      // collider the pose comes from its own collision object.
      btTransform pose = c->owner && !c->params.trigger
                             ? c->owner->body->getWorldTransform() * c->local
                             : c->object->getWorldTransform();
      if (containsPoint(c->params, pose.invXform(from_))) return false;
    }
    return true;
  }

  const PhysicsWorld& world_;
  btVector3 from_;
  bool all_;
};

}  // namespace

std::vector<RaycastHit> PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction,
                                              float maxDistance, int layerMask, bool all) {
  std::vector<RaycastHit> out;
  float len = glm::length(direction);
  // The negated comparisons make NaN fail too; an infinite maxDistance passes and is cut to
  // `reach` below.
  if (!(len > 1e-12f) || !std::isfinite(len) || !(maxDistance > 0) || !std::isfinite(origin.x) ||
      !std::isfinite(origin.y) || !std::isfinite(origin.z))
    return out;
  sync();
  Vec3 dir = direction / len;
  // An endless ray ends just past the world's bounds, which keeps Bullet's sums precise.
  btVector3 lo, hi;
  broadphase_->getBroadphaseAabb(lo, hi);
  // Distance to the centre of the bounds plus half their diagonal covers every point in them. With
  // bounds of -10 to 10 on each axis and an origin 100 from the centre: 100 + 17.3 + 1 = 118.3.
  float reach = ((lo + hi) * 0.5f - toBt(origin)).length() + ((hi - lo) * 0.5f).length() + 1;
  float length = std::min(maxDistance, reach);
  btVector3 from = toBt(origin), to = toBt(origin + dir * length);
  RayCollector collector(*this, from, all);
  collector.layerMask = layerMask;
  world_->rayTest(from, to, collector);
  // Bullet visits colliders in no order of distance, so even a nearest-only cast may have gathered
  // several hits.
  std::sort(collector.hits.begin(), collector.hits.end(),
            [](const RayHit& a, const RayHit& b) { return a.fraction < b.fraction; });
  for (const RayHit& h : collector.hits) {
    RaycastHit hit;
    hit.distance = h.fraction * length;
    hit.point = origin + dir * hit.distance;
    hit.normal = toVec(h.normal);
    hit.collider = h.collider->collider;
    hit.rigidbody = h.collider->owner ? h.collider->owner->rb : nullptr;
    hit.object = hit.collider->object();
    out.push_back(hit);
    if (!all) break;
  }
  return out;
}

// Does not sync first, unlike raycast(), and writes the outputs only on a hit. A collider around
// the start point is not skipped.
bool PhysicsWorld::castSolidRay(const btVector3& from, const btVector3& to, const btRigidBody* ignore,
                                btVector3& point, btVector3& normal, btScalar& fraction) {
  RayCollector collector(*this, from, false);
  collector.solidOnly = true;
  collector.skipContaining = false;
  if (ignore && ignore->getUserIndex() == kBodyObject) collector.ignoreBody = ignore->getUserPointer();
  world_->rayTest(from, to, collector);
  if (collector.hits.empty()) return false;
  auto best = std::min_element(collector.hits.begin(), collector.hits.end(),
                               [](const RayHit& a, const RayHit& b) { return a.fraction < b.fraction; });
  fraction = best->fraction;
  point = from.lerp(to, fraction);
  normal = best->normal;
  return true;
}

namespace Physics {

// On a miss `hit` keeps its old contents.
bool raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
             int layerMask) {
  auto hits = PhysicsWorld::get().raycast(origin, direction, maxDistance, layerMask, false);
  if (hits.empty()) return false;
  hit = hits.front();
  return true;
}

std::vector<RaycastHit> raycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                   int layerMask) {
  return PhysicsWorld::get().raycast(origin, direction, maxDistance, layerMask, true);
}

Vec3 gravity() { return PhysicsWorld::get().gravity(); }
void setGravity(const Vec3& g) { PhysicsWorld::get().setGravity(g); }

}  // namespace Physics

namespace {

// Ground below a point for shadows: the solid colliders, as the terrain module answers for the
// terrains itself.
const bool kSolidGroundRegistered = [] {
  setSolidGroundProbe([](const Vec3& from, float maxDistance) -> std::optional<GroundHit> {
    // All hits are fetched because the nearest may be a trigger or a terrain; they come sorted, so
    // the first to pass is the nearest solid one.
    for (const RaycastHit& h : Physics::raycastAll(from, {0, -1, 0}, maxDistance)) {
      if (!h.collider || h.collider->isTrigger || h.collider->kind() == Collider::Kind::Terrain) continue;
      return GroundHit{h.point, h.normal, h.distance};
    }
    return std::nullopt;
  });
  return true;
}();

}  // namespace

}  // namespace aero
