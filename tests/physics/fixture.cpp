#include "physics/fixture.h"

#include <algorithm>

namespace aero::test {

int ContactLog::count(const std::string& what, const std::string& other) const {
  return static_cast<int>(std::count_if(events.begin(), events.end(), [&](const ContactEvent& e) {
    return e.what == what && (other.empty() || e.other == other);
  }));
}

std::string ContactLog::phases(const std::string& kind) const {
  std::string out, last;
  for (const auto& e : events) {
    if (e.what.rfind(kind + "-", 0) != 0) continue;
    std::string phase = e.what.substr(kind.size() + 1);
    if (phase == last) continue;
    if (!out.empty()) out += ' ';
    out += phase;
    last = phase;
  }
  return out;
}

const ContactEvent* ContactLog::first(const std::string& what) const {
  for (const auto& e : events)
    if (e.what == what) return &e;
  return nullptr;
}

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
