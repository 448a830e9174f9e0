// Contacts: solid ones come from Box2D's listener while it steps (or when a fixture goes away
// between steps); trigger overlaps are tested after each step, since Box2D only reports
// sensors that touch a dynamic body and a trigger here needs any body on one side. Everything
// is delivered after the step, once per pair and phase.
#include <algorithm>
#include <map>

#include <box2d/b2_distance.h>

#include "platform/physics2d/world2d.h"

namespace aero {

using namespace physics2d_detail;

namespace {

// A trigger overlap needs this much penetration on each shape, so that a collider lying flush
// against an area is not inside it.
constexpr float kTriggerSkin = 5e-4f;

std::uint64_t idOf(const Instance* i) {
  return (static_cast<std::uint64_t>(i->slot()) << 32) | i->generation();
}

ColliderEntry* colliderOf(b2Fixture* f) {
  return reinterpret_cast<ColliderEntry*>(f->GetUserData().pointer);
}

bool movable(const ColliderEntry& c) {
  return c.owner && c.owner->appliedType != BodyType2D::Static;
}

Vec2 velocityOf(const b2Fixture* f) {
  b2Vec2 v = f->GetBody()->GetLinearVelocity();
  return Vec2(v.x, v.y);
}

// The pair oriented by collider id, so that both orders of discovery give one record.
bool orient(ColliderEntry*& a, ColliderEntry*& b, PairKey& key, bool trigger) {
  Collider2D* ca = a->ref.get();
  Collider2D* cb = b->ref.get();
  if (!ca || !cb) return false;
  std::uint64_t ia = idOf(ca), ib = idOf(cb);
  if (ib < ia) {
    std::swap(a, b);
    std::swap(ia, ib);
  }
  key = PairKey{ia, ib, trigger};
  return true;
}

Contact makeContact(const ColliderEntry& a, const ColliderEntry& b, bool trigger) {
  Contact c;
  c.a = a.ref;
  c.b = b.ref;
  c.ra = a.owner ? a.owner->ref : Ref<Rigidbody2D>();
  c.rb = b.owner ? b.owner->ref : Ref<Rigidbody2D>();
  c.trigger = trigger;
  return c;
}

// A collider's shape in its body's frame, shrunk by the trigger skin.
struct Outline {
  b2Vec2 vertices[4];
  int count = 0;
  float radius = 0;
  void set(const ShapeParams& p) {
    if (p.kind == Collider2D::Kind::Circle) {
      vertices[0] = b2Vec2(p.center.x, p.center.y);
      count = 1;
      radius = std::max(0.0f, p.half.x - kTriggerSkin);
      return;
    }
    b2Rot r(p.angle);
    float hx = std::max(0.0f, p.half.x - kTriggerSkin);
    float hy = std::max(0.0f, p.half.y - kTriggerSkin);
    const b2Vec2 corners[4] = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
    for (int i = 0; i < 4; ++i) vertices[i] = b2Mul(r, corners[i]) + b2Vec2(p.center.x, p.center.y);
    count = 4;
    radius = 0;
  }
};

bool overlaps(const ColliderEntry& a, const ColliderEntry& b) {
  Outline oa, ob;
  oa.set(a.params);
  ob.set(b.params);
  b2DistanceInput in;
  in.proxyA.Set(oa.vertices, oa.count, oa.radius);
  in.proxyB.Set(ob.vertices, ob.count, ob.radius);
  in.transformA = a.fixture->GetBody()->GetTransform();
  in.transformB = b.fixture->GetBody()->GetTransform();
  in.useRadii = true;
  b2SimplexCache cache;
  cache.count = 0;
  b2DistanceOutput out;
  b2Distance(&out, &cache, &in);
  // GJK leaves round-off on shapes that overlap; the skins keep flush ones well above it.
  return out.distance < 0.2f * kTriggerSkin;
}

class FixtureList : public b2QueryCallback {
 public:
  std::vector<b2Fixture*> found;
  bool ReportFixture(b2Fixture* f) override {
    found.push_back(f);
    return true;
  }
};

}  // namespace

bool Physics2DWorld::ShouldCollide(b2Fixture* a, b2Fixture* b) {
  // Triggers never make Box2D contacts; their overlaps are tested after the step.
  if (a->IsSensor() || b->IsSensor()) return false;
  return b2ContactFilter::ShouldCollide(a, b);
}

void Physics2DWorld::BeginContact(b2Contact* contact) { solidContact(contact, Phase::Enter); }
void Physics2DWorld::EndContact(b2Contact* contact) { solidContact(contact, Phase::Exit); }

void Physics2DWorld::solidContact(b2Contact* contact, Phase phase) {
  b2Fixture* fa = contact->GetFixtureA();
  b2Fixture* fb = contact->GetFixtureB();
  ColliderEntry* a = colliderOf(fa);
  ColliderEntry* b = colliderOf(fb);
  if (!a || !b || fa->IsSensor() || fb->IsSensor()) return;
  Vec2 va = velocityOf(fa), vb = velocityOf(fb);
  PairKey key;
  ColliderEntry* first = a;
  if (!orient(a, b, key, false)) return;
  if (first != a) std::swap(va, vb);
  Contact c = makeContact(*a, *b, false);
  c.relative = vb - va;
  events_.push_back(Event{phase, key, std::move(c)});
}

void Physics2DWorld::collectTriggers() {
  std::map<PairKey, Contact> current;
  FixtureList query;
  for (auto& t : colliders_) {
    if (!t->fixture || !t->params.trigger) continue;
    query.found.clear();
    world_->QueryAABB(&query, t->fixture->GetAABB(0));
    for (b2Fixture* f : query.found) {
      if (f->GetBody() == t->fixture->GetBody()) continue;
      ColliderEntry* o = colliderOf(f);
      if (!o || !o->fixture) continue;
      if (!movable(*t) && !movable(*o)) continue;
      ColliderEntry* a = t.get();
      ColliderEntry* b = o;
      PairKey key;
      if (!orient(a, b, key, true) || current.count(key)) continue;
      if (!overlaps(*a, *b)) continue;
      current.emplace(key, makeContact(*a, *b, true));
    }
  }
  for (auto& [key, c] : current)
    if (!triggers_.count(key)) events_.push_back(Event{Phase::Enter, key, c});
  for (auto& [key, c] : current)
    if (triggers_.count(key)) events_.push_back(Event{Phase::Stay, key, c});
  // Ended: separated, or a side disabled, deactivated or destroyed. A destroyed side has no
  // collider to report, so that pair ends silently at delivery.
  for (auto& [key, c] : triggers_)
    if (!current.count(key)) events_.push_back(Event{Phase::Exit, key, c});
  triggers_ = std::move(current);
}

namespace {

void collectBehaviours(Object* o, std::vector<Ref<Behaviour>>& out) {
  if (!o) return;
  for (auto& comp : o->components())
    if (auto* b = dynamic_cast<Behaviour*>(comp.get())) out.emplace_back(b);
}

void deliverSide(Phase phase, bool trigger, const Ref<Collider2D>& selfRef,
                 const Ref<Rigidbody2D>& selfBody, const Ref<Collider2D>& otherRef,
                 const Ref<Rigidbody2D>& otherBody, const Vec2& relative) {
  Collider2D* self = selfRef.get();
  if (!self || !otherRef) return;
  // The collider's own object, and its body's when that sits higher up.
  std::vector<Ref<Behaviour>> targets;
  collectBehaviours(self->object(), targets);
  if (Rigidbody2D* rb = selfBody.get(); rb && rb->object() != self->object())
    collectBehaviours(rb->object(), targets);
  for (auto& ref : targets) {
    Behaviour* b = ref.get();
    Collider2D* other = otherRef.get();
    if (!other) return;
    if (!b || !b->isActiveAndEnabled()) continue;
    if (trigger) {
      switch (phase) {
        case Phase::Enter: b->onTriggerEnter2D(*other); break;
        case Phase::Stay: b->onTriggerStay2D(*other); break;
        case Phase::Exit: b->onTriggerExit2D(*other); break;
      }
    } else {
      Collision2D col{other, other->object(), otherBody.get(), relative};
      switch (phase) {
        case Phase::Enter: b->onCollisionEnter2D(col); break;
        case Phase::Stay: break;
        case Phase::Exit: b->onCollisionExit2D(col); break;
      }
    }
  }
}

}  // namespace

void Physics2DWorld::physicsContacts() {
  // Callbacks may add, move, disable or destroy anything; they see this step's events, and
  // what they cause is delivered after the next step.
  std::vector<Event> events;
  events.swap(events_);
  // A pair repeating the phase it is already in is the same event reported twice.
  std::map<PairKey, Phase> last;
  for (const Event& ev : events) {
    auto [it, fresh] = last.try_emplace(ev.key, ev.phase);
    if (!fresh && it->second == ev.phase) continue;
    it->second = ev.phase;
    const Contact& c = ev.contact;
    deliverSide(ev.phase, c.trigger, c.a, c.ra, c.b, c.rb, c.relative);
    deliverSide(ev.phase, c.trigger, c.b, c.rb, c.a, c.ra, -c.relative);
  }
}

}  // namespace aero
