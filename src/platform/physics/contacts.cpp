// Contacts: gathered from Bullet's manifolds after each step, one record per collider pair,
// then delivered as enter / stay / exit once the step is over.
#include <algorithm>

#include "platform/physics/bullet_math.h"
#include "platform/physics/world.h"

namespace aero {

using namespace physics_detail;

namespace {

// Points farther apart than this are Bullet's look-ahead, not a touch.
constexpr float kContactSlop = 0.01f;

std::uint64_t idOf(const Instance* i) {
  return (static_cast<std::uint64_t>(i->slot()) << 32) | i->generation();
}

btVector3 velocityAt(const BodyEntry* e, const btVector3& point) {
  if (!e) return btVector3(0, 0, 0);
  if (e->appliedKinematic) return e->body->getVelocityInLocalPoint(point - e->body->getWorldTransform().getOrigin());
  return e->preVelocity + e->preAngular.cross(point - e->preTransform.getOrigin());
}

}  // namespace

void PhysicsWorld::collectContacts() {
  current_.clear();
  int manifolds = dispatcher_->getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    for (int k = 0; k < m->getNumContacts(); ++k) {
      const btManifoldPoint& pt = m->getContactPoint(k);
      if (pt.getDistance() > kContactSlop) continue;
      ColliderEntry* c0 = colliderAt(o0, pt.m_index0);
      ColliderEntry* c1 = colliderAt(o1, pt.m_index1);
      if (!c0 || !c1 || c0 == c1 || !c0->live || !c1->live) continue;
      BodyEntry* b0 = c0->owner;
      BodyEntry* b1 = c1->owner;
      if (b0 && b0 == b1) continue;
      bool trigger = c0->params.trigger || c1->params.trigger;
      if (trigger) {
        if (!b0 && !b1) continue;
      } else if (!(b0 && !b0->appliedKinematic) && !(b1 && !b1->appliedKinematic)) {
        continue;
      }
      std::uint64_t id0 = idOf(c0->collider), id1 = idOf(c1->collider);
      bool swap = id1 < id0;
      PairKey key{std::min(id0, id1), std::max(id0, id1), trigger};
      auto [it, inserted] = current_.try_emplace(key);
      Contact& c = it->second;
      float depth = -pt.getDistance();
      if (!inserted && depth <= c.depth) continue;
      ColliderEntry* ca = swap ? c1 : c0;
      ColliderEntry* cb = swap ? c0 : c1;
      c.a = ca->collider;
      c.b = cb->collider;
      c.ra = ca->owner ? ca->owner->rb : nullptr;
      c.rb = cb->owner ? cb->owner->rb : nullptr;
      c.trigger = trigger;
      c.depth = depth;
      btVector3 point = (pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f;
      c.point = toVec(point);
      // Bullet's normal points from body 1 towards body 0.
      c.normal = toVec(swap ? -pt.m_normalWorldOnB : pt.m_normalWorldOnB);
      c.relative = toVec(velocityAt(cb->owner, point) - velocityAt(ca->owner, point));
    }
  }
  using Phase = ContactPhase;
  events_.clear();
  for (auto& [key, c] : current_)
    if (!previous_.count(key)) events_.push_back({Phase::Enter, c});
  for (auto& [key, c] : current_)
    if (previous_.count(key)) events_.push_back({Phase::Stay, c});
  // Pairs that ended: separated, or a side disabled, deactivated or destroyed. A destroyed
  // side has no collider to report, so that pair ends silently at delivery.
  for (auto& [key, c] : previous_)
    if (!current_.count(key)) events_.push_back({Phase::Exit, c});
  previous_ = current_;
}

namespace {

void collectBehaviours(Object* o, std::vector<Ref<Behaviour>>& out) {
  if (!o) return;
  for (auto& comp : o->components())
    if (auto* b = dynamic_cast<Behaviour*>(comp.get())) out.emplace_back(b);
}

using Phase = ContactPhase;

void deliverSide(Phase phase, bool trigger, const Ref<Collider>& selfRef,
                 const Ref<Rigidbody>& selfBody, const Ref<Collider>& otherRef,
                 const Ref<Rigidbody>& otherBody, const Vec3& point, const Vec3& normal,
                 const Vec3& relative) {
  Collider* self = selfRef.get();
  Collider* other = otherRef.get();
  if (!self || !other) return;
  std::vector<Ref<Behaviour>> targets;
  collectBehaviours(self->object(), targets);
  if (Rigidbody* rb = selfBody.get(); rb && rb->object() != self->object())
    collectBehaviours(rb->object(), targets);
  for (auto& ref : targets) {
    Behaviour* b = ref.get();
    other = otherRef.get();
    if (!other) return;
    if (!b || !b->isActiveAndEnabled()) continue;
    if (trigger) {
      switch (phase) {
        case Phase::Enter: b->onTriggerEnter(*other); break;
        case Phase::Stay: b->onTriggerStay(*other); break;
        case Phase::Exit: b->onTriggerExit(*other); break;
      }
    } else {
      Collision col{other, other->object(), otherBody.get(), relative, point, normal};
      switch (phase) {
        case Phase::Enter: b->onCollisionEnter(col); break;
        case Phase::Stay: b->onCollisionStay(col); break;
        case Phase::Exit: b->onCollisionExit(col); break;
      }
    }
  }
}

}  // namespace

void PhysicsWorld::physicsContacts() {
  // Callbacks may add, move or destroy anything; they see a copy of the step's events.
  std::vector<Event> events;
  events.swap(events_);
  for (const Event& ev : events) {
    const Contact& c = ev.contact;
    deliverSide(ev.phase, c.trigger, c.a, c.ra, c.b, c.rb, c.point, c.normal, c.relative);
    deliverSide(ev.phase, c.trigger, c.b, c.rb, c.a, c.ra, c.point, -c.normal, -c.relative);
  }
}

}  // namespace aero
