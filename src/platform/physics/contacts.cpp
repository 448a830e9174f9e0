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

// Stands for the point of a pair kept as it was.
const btManifoldPoint kKept;

// A solid side that did not move and whose manifolds Bullet left alone: a static collider, or
// a body asleep before and after this step and the one before (its pre-step record stands, and
// no manifold of two such sides was refreshed or met its first point since the pair was read).
bool restingBody(const BodyEntry& e, std::uint64_t step) {
  return e.inWorld && e.recordedAsleep && e.recordStep < step;
}
bool restingSide(const ColliderEntry& c, std::uint64_t step) {
  if (!c.owner) return c.live && c.objectInWorld;
  return !c.params.trigger && restingBody(*c.owner, step);
}
bool restingObject(const btCollisionObject* o, std::uint64_t step) {
  switch (o->getUserIndex()) {
    case kBodyObject: return restingBody(*static_cast<const BodyEntry*>(o->getUserPointer()), step);
    case kColliderObject: return !static_cast<const ColliderEntry*>(o->getUserPointer())->owner;
    default: return false;
  }
}

btVector3 velocityAt(const BodyEntry* e, const btVector3& point) {
  if (!e) return btVector3(0, 0, 0);
  if (e->appliedKinematic) return e->body->getVelocityInLocalPoint(point - e->body->getWorldTransform().getOrigin());
  return e->preVelocity + e->preAngular.cross(point - e->preTransform.getOrigin());
}

}  // namespace

// ---- pair index ---------------------------------------------------------------------------

std::uint64_t PairIndex::hashOf(const PairKey& key) {
  std::uint64_t h = key.a * 0x9e3779b97f4a7c15ull ^ (key.b + (key.trigger ? 0x632be59bd9b4e019ull : 0));
  h ^= h >> 29;
  h *= 0xbf58476d1ce4e5b9ull;
  return h ^ (h >> 32);
}

void PairIndex::rebuild(const std::vector<Contact>& contacts) {
  std::size_t size = 16;
  while (size < 2 * contacts.size()) size *= 2;
  mask_ = size - 1;
  slots_.assign(size, Slot{});
  for (std::size_t i = 0; i < contacts.size(); ++i) {
    const std::uint64_t h = hashOf(contacts[i].key);
    std::size_t at = h & mask_;
    while (slots_[at].at >= 0) at = (at + 1) & mask_;
    slots_[at] = Slot{static_cast<std::uint32_t>(h >> 32), static_cast<int>(i)};
  }
}

int PairIndex::find(const PairKey& key, const std::vector<Contact>& contacts) const {
  if (slots_.empty()) return -1;
  const std::uint64_t h = hashOf(key);
  const auto tag = static_cast<std::uint32_t>(h >> 32);
  for (std::size_t at = h & mask_;; at = (at + 1) & mask_) {
    const Slot& s = slots_[at];
    if (s.at < 0) return -1;
    if (s.tag == tag && contacts[static_cast<std::size_t>(s.at)].key == key) return s.at;
  }
}

// ---- collection ---------------------------------------------------------------------------

namespace {

// Takes the sides' listeners into the pair while both records know them for the bodies the
// pair has now.
void noteListeners(Contact& c) {
  const std::uint64_t version = Object::componentsVersion();
  auto known = [version](const ColliderEntry& e, const Rigidbody* body) {
    return e.listenersAt == version && e.listenersBody == body;
  };
  if (known(*c.ea, c.bodyA) && known(*c.eb, c.bodyB)) {
    c.listeners = c.ea->listeners | c.eb->listeners;
    c.listenersAt = version;
  } else {
    c.listenersAt = 0;
  }
}

// The candidate that stands for its pair: the deepest point, the first of equals. True when
// `c` took the place.
bool keepDeepest(ContactCandidate& best, const ContactCandidate& c) {
  if (best.point && !(c.depth > best.depth)) return false;
  best = c;
  return true;
}

Contact contactOf(const ContactCandidate& c) {
  const btManifoldPoint& pt = *c.point;
  Contact out;
  out.key = c.key;
  // The handles are copied from the records: making them from the components would fetch
  // four components from all over the heap.
  out.a = c.a->ref;
  out.b = c.b->ref;
  out.ea = c.a;
  out.eb = c.b;
  out.bodyA = c.a->owner ? c.a->owner->rb : nullptr;
  out.bodyB = c.b->owner ? c.b->owner->rb : nullptr;
  out.ra = c.a->owner ? c.a->owner->ref : nullptr;
  out.rb = c.b->owner ? c.b->owner->ref : nullptr;
  out.trigger = c.key.trigger;
  out.depth = c.depth;
  btVector3 point = (pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f;
  out.point = toVec(point);
  // Bullet's normal points from body 1 towards body 0.
  out.normal = toVec(c.swapped ? -pt.m_normalWorldOnB : pt.m_normalWorldOnB);
  out.relative = toVec(velocityAt(c.b->owner, point) - velocityAt(c.a->owner, point));
  noteListeners(out);
  return out;
}

}  // namespace

// Pairs already touching are found through the index and keep their place in the sorted list;
// only pairs that begin are sorted. Events come as enters, then stays, then exits, each in pair
// order.
void PhysicsWorld::collectContacts() {
  settleContacts();
  // Pairs of two resting sides keep their data; after a side went or a collider changed, every
  // pair is read again.
  const bool resting = edits_ == editsSeen_;
  editsSeen_ = edits_;
  const std::size_t known = contacts_.size();
  best_.assign(known, ContactCandidate{});
  entering_.clear();
  std::uint32_t order = 0;
  auto add = [&](ColliderEntry* c0, ColliderEntry* c1, const btManifoldPoint& pt) {
    if (!c0 || !c1 || c0 == c1 || !c0->live || !c1->live) return;
    BodyEntry* b0 = c0->owner;
    BodyEntry* b1 = c1->owner;
    if (b0 && b0 == b1) return;
    bool trigger = c0->params.trigger || c1->params.trigger;
    if (trigger) {
      if (!b0 && !b1) return;
    } else if (!(b0 && !b0->appliedKinematic) && !(b1 && !b1->appliedKinematic)) {
      return;
    }
    bool swap = c1->id < c0->id;
    ContactCandidate c{PairKey{std::min(c0->id, c1->id), std::max(c0->id, c1->id), trigger}, -pt.getDistance(),
                       order++, &pt, swap ? c1 : c0, swap ? c0 : c1, swap};
    if (int at = pairIndex_.find(c.key, contacts_); at >= 0) {
      // A pair that stays is read at once, while its point and records are at hand.
      const auto i = static_cast<std::size_t>(at);
      if (keepDeepest(best_[i], c)) contacts_[i] = contactOf(c);
    } else if (!entering_.empty() && entering_.back().key == c.key) {
      keepDeepest(entering_.back(), c);  // the usual case: a manifold's points in a row
    } else {
      entering_.push_back(c);
    }
  };
  // Only a body of several colliders tells its colliders apart by the point's child index.
  auto severalColliders = [](const btCollisionObject* o) {
    return o->getUserIndex() == kBodyObject && static_cast<const BodyEntry*>(o->getUserPointer())->solids.size() > 1;
  };
  int manifolds = dispatcher_->getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    if (i + 8 < manifolds) __builtin_prefetch(dispatcher_->getManifoldByIndexInternal(i + 8));
    btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    const int points = m->getNumContacts();
    if (points == 0) continue;
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    if (resting && restingObject(o0, step_) && restingObject(o1, step_)) continue;
    if (severalColliders(o0) || severalColliders(o1)) {
      for (int k = 0; k < points; ++k) {
        const btManifoldPoint& pt = m->getContactPoint(k);
        if (pt.getDistance() > kContactSlop) continue;
        add(colliderAt(o0, pt.m_index0), colliderAt(o1, pt.m_index1), pt);
      }
      continue;
    }
    // One pair for the whole manifold: only its first deepest point matters.
    const btManifoldPoint* deepest = nullptr;
    for (int k = 0; k < points; ++k) {
      const btManifoldPoint& pt = m->getContactPoint(k);
      if (pt.getDistance() <= kContactSlop && (!deepest || pt.getDistance() < deepest->getDistance())) deepest = &pt;
    }
    if (deepest) add(colliderAt(o0, -1), colliderAt(o1, -1), *deepest);
  }
  std::sort(entering_.begin(), entering_.end(), [](const ContactCandidate& x, const ContactCandidate& y) {
    return x.key != y.key ? x.key < y.key : x.order < y.order;
  });
  // One candidate per entering pair: the first of the deepest.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < entering_.size(); ++i) {
    if (kept && entering_[kept - 1].key == entering_[i].key) {
      if (entering_[i].depth > entering_[kept - 1].depth) entering_[kept - 1] = entering_[i];
    } else {
      entering_[kept++] = entering_[i];
    }
  }
  entering_.resize(kept);

  for (const ContactCandidate& c : entering_) entered_.push_back(contactOf(c));
  for (std::size_t i = 0; i < known; ++i) {
    if (i + 4 < known) {
      __builtin_prefetch(contacts_[i + 4].ea);
      __builtin_prefetch(contacts_[i + 4].eb);
    }
    if (!best_[i].point && resting && restingSide(*contacts_[i].ea, step_) && restingSide(*contacts_[i].eb, step_))
      best_[i].point = &kKept;
  }
  unsettled_ = undelivered_ = true;
}

void PhysicsWorld::settleContacts() {
  if (!unsettled_) return;
  unsettled_ = false;
  const bool ended = std::any_of(best_.begin(), best_.end(), [](const ContactCandidate& c) { return !c.point; });
  if (!ended && entered_.empty()) return;
  // The stays merged with the enters, in pair order.
  next_.clear();
  std::size_t e = 0;
  for (std::size_t i = 0; i < contacts_.size(); ++i) {
    if (!best_[i].point) continue;
    for (; e < entered_.size() && entered_[e].key < contacts_[i].key; ++e) next_.push_back(entered_[e]);
    next_.push_back(contacts_[i]);
  }
  for (; e < entered_.size(); ++e) next_.push_back(entered_[e]);
  contacts_.swap(next_);
  entered_.clear();
  contactsChanged();
}

namespace {

using Phase = ContactPhase;

Behaviour::ContactCallback callbackOf(Phase phase, bool trigger) {
  using B = Behaviour;
  switch (phase) {
    case Phase::Enter: return trigger ? B::kTriggerEnter : B::kCollisionEnter;
    case Phase::Stay: return trigger ? B::kTriggerStay : B::kCollisionStay;
    case Phase::Exit: return trigger ? B::kTriggerExit : B::kCollisionExit;
  }
  return B::kCollisionEnter;
}

void collectBehaviours(Object* o, Behaviour::ContactCallback callback, std::vector<Ref<Behaviour>>& out) {
  if (!o) return;
  for (auto& comp : o->components())
    if (Behaviour* b = comp->asBehaviour(); b && b->handles(callback)) out.emplace_back(b);
}

unsigned handledBy(const Object* o) {
  unsigned bits = 0;
  if (o)
    for (auto& comp : o->components())
      if (const Behaviour* b = comp->asBehaviour()) bits |= b->handledContacts();
  return bits;
}

// What the side's objects may handle; most colliders have no behaviour that does, so their
// contacts are not walked to at all.
unsigned& listenersOf(ColliderEntry& e, const Collider& self, const Rigidbody* body) {
  if (e.listenersAt != Object::componentsVersion() || e.listenersBody != body) {
    e.listeners = handledBy(self.object());
    if (body && body->object() != self.object()) e.listeners |= handledBy(body->object());
    e.listenersAt = Object::componentsVersion();
    e.listenersBody = body;
  }
  return e.listeners;
}

void deliverSide(Phase phase, bool trigger, const Ref<Collider>& selfRef, ColliderEntry* selfEntry,
                 const Ref<Rigidbody>& selfBody, const Ref<Collider>& otherRef,
                 const Ref<Rigidbody>& otherBody, const Vec3& point, const Vec3& normal,
                 const Vec3& relative) {
  Collider* self = selfRef.get();
  Collider* other = otherRef.get();
  if (!self || !other) return;
  const Behaviour::ContactCallback callback = callbackOf(phase, trigger);
  Rigidbody* body = selfBody.get();
  unsigned& listeners = listenersOf(*selfEntry, *self, body);
  if (!(listeners & callback)) return;
  // Delivery never nests, so one list serves every side; a callback may add components, so
  // the targets are gathered before the first call.
  static std::vector<Ref<Behaviour>> targets;
  targets.clear();
  collectBehaviours(self->object(), callback, targets);
  if (body && body->object() != self->object()) collectBehaviours(body->object(), callback, targets);
  if (targets.empty()) listeners &= ~callback;  // every one found empty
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
  // Callbacks may add, move or destroy anything, but only the next step touches these lists.
  if (!undelivered_) return;
  undelivered_ = false;
  auto deliver = [](ContactPhase phase, const Contact& c) {
    deliverSide(phase, c.trigger, c.a, c.ea, c.ra, c.b, c.rb, c.point, c.normal, c.relative);
    deliverSide(phase, c.trigger, c.b, c.eb, c.rb, c.a, c.ra, c.point, -c.normal, -c.relative);
  };
  // The records of the pairs that begin or stay belong to colliders alive at the step, and
  // none is freed during delivery: a pair whose sides are known to have no listener is passed
  // over, from what the pair itself keeps while the components are as they were.
  auto unheard = [](ContactPhase phase, Contact& c) {
    if (c.listenersAt != Object::componentsVersion()) noteListeners(c);
    return c.listenersAt != 0 && !(c.listeners & static_cast<unsigned>(callbackOf(phase, c.trigger)));
  };
  // A delivery may refine what the records know (a behaviour found empty): the pair asks
  // them again next time.
  auto heard = [&deliver](ContactPhase phase, Contact& c) {
    deliver(phase, c);
    c.listenersAt = 0;
  };
  delivering_ = true;
  for (Contact& c : entered_)
    if (!unheard(ContactPhase::Enter, c)) heard(ContactPhase::Enter, c);
  for (std::size_t i = 0; i < contacts_.size(); ++i)
    if (best_[i].point && !unheard(ContactPhase::Stay, contacts_[i])) heard(ContactPhase::Stay, contacts_[i]);
  // Pairs that ended: separated, or a side disabled, deactivated or destroyed. A destroyed
  // side has no collider to report, so that pair ends silently.
  for (std::size_t i = 0; i < contacts_.size(); ++i)
    if (!best_[i].point) deliver(ContactPhase::Exit, contacts_[i]);
  delivering_ = false;
  retired_.clear();
}

}  // namespace aero
