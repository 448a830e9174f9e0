/*
 * Builds the objects the physics tests work on and answers their questions about recorded
 * contacts. Each builder sets position, shape and flags before it returns, so they are in place
 * before the test's next step. The log queries only pass the recorded events on to the shared
 * helpers.
 */
#include "physics/fixture.h"

#include "support/contact_events.h"

namespace aero::test {

int ContactLog::count(const std::string& what, const std::string& other) const {
  return countEvents(events, what, other);
}

std::string ContactLog::phases(const std::string& kind) const { return eventPhases(events, kind); }

const ContactEvent* ContactLog::first(const std::string& what) const { return firstEvent(events, what); }

BoxCollider* PhysicsTest::staticBox(const std::string& name, const Vec3& pos, const Vec3& size,
                                    bool trigger) {
  Object* o = make(name);
  o->transform()->setPosition(pos);
  auto* box = o->addComponent<BoxCollider>();
  box->size = size;
  box->isTrigger = trigger;
  return box;
}

Rigidbody* PhysicsTest::boxBody(const std::string& name, const Vec3& pos, const Vec3& size,
                                bool kinematic) {
  Object* o = make(name);
  o->transform()->setPosition(pos);
  auto* rb = o->addComponent<Rigidbody>();
  rb->isKinematic = kinematic;
  o->addComponent<BoxCollider>()->size = size;
  return rb;
}

// Returns the body, not the sphere. A test that needs the collider, for instance to make it a
// trigger, fetches it from the body's object.
Rigidbody* PhysicsTest::sphereBody(const std::string& name, const Vec3& pos, float radius,
                                   bool kinematic) {
  Object* o = make(name);
  o->transform()->setPosition(pos);
  auto* rb = o->addComponent<Rigidbody>();
  rb->isKinematic = kinematic;
  o->addComponent<SphereCollider>()->radius = radius;
  return rb;
}

}  // namespace aero::test

using aero::test::ContactLog;
AERO_REGISTER(ContactLog, Behaviour) {}
