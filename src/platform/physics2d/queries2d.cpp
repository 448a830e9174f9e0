// Point overlap and ray casts against the 2D world, brought up to date with the transforms
// and fields first.
#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/physics2d/world2d.h"

namespace aero {

using namespace physics2d_detail;

namespace {

// Gives back the record whose address syncCollider stored in the fixture's user data. The pointer
// holds only while that record is in the world's list, which is why a record's fixture is
// destroyed before the record.
ColliderEntry* colliderOf(b2Fixture* f) {
  return reinterpret_cast<ColliderEntry*>(f->GetUserData().pointer);
}

// Tests bit `layer` of the mask: layer 5 with mask 32 gives 32 >> 5 = 1, a match. The range check
// comes first because shifting a 32-bit value by a negative count or by 32 and more is undefined,
// and the unsigned cast lets masks with the top bit set shift in zeros.
bool onLayer(int layerMask, const Object& o) {
  int layer = o.layer();
  return layer >= 0 && layer < 32 && (static_cast<unsigned>(layerMask) >> layer & 1u);
}

bool finite(const Vec2& v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Gathers candidates only. Box2D reports fixtures whose enlarged broad-phase boxes meet the query
// box, so a hit here does not yet mean that the shape contains the point.
class PointQuery : public b2QueryCallback {
 public:
  std::vector<ColliderEntry*> found;
  bool ReportFixture(b2Fixture* f) override {
    if (ColliderEntry* c = colliderOf(f)) found.push_back(c);
    return true;
  }
};

struct RayHit {
  ColliderEntry* entry;
  b2Vec2 point, normal;
  float fraction;
};

// Gathers the hits in the order Box2D finds them, which is not by distance, so raycast has to
// sort. Returning `fraction` instead of 1 would shorten the ray at this hit and lose colliders
// behind one that the filters later drop.
class RayQuery : public b2RayCastCallback {
 public:
  std::vector<RayHit> hits;
  float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal,
                      float fraction) override {
    if (ColliderEntry* c = colliderOf(f)) hits.push_back({c, point, normal, fraction});
    return 1;  // keep going: the filters run afterwards
  }
};

}  // namespace

// Shared by overlapPoint and overlapPointAll. A zero-size box query finds candidates, the filters
// and the exact shape test thin them out, and the sort puts the lowest z first. A point that is
// not finite is logged and finds nothing.
std::vector<Collider2D*> Physics2DWorld::overlapPoint(const Vec2& point, int layerMask) {
  if (!finite(point)) {
    logErrorOnce("Physics2D.overlapPoint: the point is not finite");
    return {};
  }
  // Must come before the query, or colliders moved, resized or enabled since the last step would
  // be tested in their old state. The sync may also rebuild fixtures, so no fixture pointer may be
  // carried across it.
  sync();
  b2Vec2 p(point.x, point.y);
  b2AABB box;
  box.lowerBound = p;
  box.upperBound = p;
  PointQuery query;
  world_->QueryAABB(&query, box);
  std::vector<ColliderEntry*> inside;
  for (ColliderEntry* c : query.found) {
    Collider2D* col = c->ref.get();
    if (!col || !c->fixture || !onLayer(layerMask, *col->object())) continue;
    if (c->params.trigger && !queriesHitTriggers) continue;
    if (c->fixture->TestPoint(p)) inside.push_back(c);
  }
  std::sort(inside.begin(), inside.end(), [](const ColliderEntry* a, const ColliderEntry* b) {
    float za = a->collider->transform()->position().z;
    float zb = b->collider->transform()->position().z;
    // Equal z values fall back to registration order, which makes the result repeatable whatever
    // order the broad phase reports.
    return za != zb ? za < zb : a->order < b->order;
  });
  std::vector<Collider2D*> out;
  out.reserve(inside.size());
  for (ColliderEntry* c : inside) out.push_back(c->collider);
  return out;
}

// Shared by raycast and raycastAll: all hits are collected, filtered, sorted by fraction and
// converted. Bad input is rejected before the sync, so such a call leaves the world untouched.
std::vector<RaycastHit2D> Physics2DWorld::raycast(const Vec2& origin, const Vec2& direction,
                                                  float distance, int layerMask) {
  if (!finite(origin) || !finite(direction) || glm::dot(direction, direction) == 0) {
    logErrorOnce("Physics2D.raycast: the origin and direction must be finite and the direction "
                 "not zero");
    return {};
  }
  // Checked apart from the next test because NaN <= 0 is false and a NaN would pass through
  // std::min into the ray's end point. A zero or negative distance is a plain miss and is not
  // logged.
  if (std::isnan(distance)) {
    logErrorOnce("Physics2D.raycast: the distance is not a number");
    return {};
  }
  if (distance <= 0) return {};
  // An infinite distance becomes the maximum here, since Box2D needs a finite end point.
  float length = std::min(distance, Physics2D::kMaxRayDistance);
  Vec2 dir = glm::normalize(direction);
  b2Vec2 from(origin.x, origin.y);
  b2Vec2 to(origin.x + dir.x * length, origin.y + dir.y * length);
  sync();
  RayQuery query;
  world_->RayCast(&query, from, to);
  std::vector<RayHit> kept;
  for (const RayHit& h : query.hits) {
    Collider2D* col = h.entry->ref.get();
    if (!col || !h.entry->fixture || !onLayer(layerMask, *col->object())) continue;
    if (h.entry->params.trigger && !queriesHitTriggers) continue;
    // Box2D already skips shapes that contain the origin; an origin on the surface counts
    // as inside too.
    if (h.entry->fixture->TestPoint(from)) continue;
    kept.push_back(h);
  }
  std::sort(kept.begin(), kept.end(), [](const RayHit& a, const RayHit& b) {
    return a.fraction != b.fraction ? a.fraction < b.fraction : a.entry->order < b.entry->order;
  });
  std::vector<RaycastHit2D> out;
  out.reserve(kept.size());
  for (const RayHit& h : kept) {
    RaycastHit2D hit;
    hit.collider = h.entry->collider;
    hit.object = hit.collider->object();
    hit.rigidbody = h.entry->owner ? h.entry->owner->rb : nullptr;
    hit.point = Vec2(h.point.x, h.point.y);
    hit.normal = Vec2(h.normal.x, h.normal.y);
    hit.fraction = h.fraction;
    // `dir` has unit length, so the fraction scales straight to world units: a 10 unit ray hit at
    // fraction 0.25 gives 2.5. With a clamped ray, the fraction refers to the clamped length.
    hit.distance = h.fraction * length;
    out.push_back(hit);
  }
  return out;
}

namespace Physics2D {

Collider2D* overlapPoint(const Vec2& point, int layerMask) {
  auto all = Physics2DWorld::get().overlapPoint(point, layerMask);
  return all.empty() ? nullptr : all.front();
}

std::vector<Collider2D*> overlapPointAll(const Vec2& point, int layerMask) {
  return Physics2DWorld::get().overlapPoint(point, layerMask);
}

std::optional<RaycastHit2D> raycast(const Vec2& origin, const Vec2& direction, float distance,
                                    int layerMask) {
  auto all = Physics2DWorld::get().raycast(origin, direction, distance, layerMask);
  if (all.empty()) return std::nullopt;
  return all.front();
}

std::vector<RaycastHit2D> raycastAll(const Vec2& origin, const Vec2& direction, float distance,
                                     int layerMask) {
  return Physics2DWorld::get().raycast(origin, direction, distance, layerMask);
}

bool queriesHitTriggers() { return Physics2DWorld::get().queriesHitTriggers; }
void setQueriesHitTriggers(bool hit) { Physics2DWorld::get().queriesHitTriggers = hit; }

Vec2 gravity() { return Physics2DWorld::get().gravity(); }
void setGravity(const Vec2& g) { Physics2DWorld::get().setGravity(g); }

}  // namespace Physics2D

}  // namespace aero
