#pragma once
// Shared set-up for the physics tests: one fixed step per frame, objects built in code, and a
// behaviour that records every contact callback it receives.

#include <string>
#include <vector>

#include "platform/physics/physics.h"
#include "support/harness.h"

namespace aero::test {

struct ContactEvent {
  std::string what;   // "collision-enter", "trigger-stay", ...
  std::string other;  // name of the other collider's object
  Collision collision;
  Collider* otherCollider = nullptr;
};

class ContactLog : public Behaviour {
 public:
  std::vector<ContactEvent> events;
  void onCollisionEnter(const Collision& c) override { add("collision-enter", c); }
  void onCollisionStay(const Collision& c) override { add("collision-stay", c); }
  void onCollisionExit(const Collision& c) override { add("collision-exit", c); }
  void onTriggerEnter(Collider& c) override { add("trigger-enter", c); }
  void onTriggerStay(Collider& c) override { add("trigger-stay", c); }
  void onTriggerExit(Collider& c) override { add("trigger-exit", c); }

  int count(const std::string& what, const std::string& other = {}) const;
  // The phases in order with repeats of the same phase folded: "enter stay exit".
  std::string phases(const std::string& kind) const;
  const ContactEvent* first(const std::string& what) const;

 private:
  void add(const std::string& what, const Collision& c) {
    events.push_back({what, c.object ? c.object->name() : "?", c, c.collider});
  }
  void add(const std::string& what, Collider& c) {
    events.push_back({what, c.object()->name(), {}, &c});
  }
};

class PhysicsTest : public EngineTest {
 protected:
  static constexpr double kStep = 0.02;  // one fixed step per frame
  void steps(int n) { step(n, kStep); }

  // A static box (no body).
  BoxCollider* staticBox(const std::string& name, const Vec3& pos, const Vec3& size,
                         bool trigger = false);
  // A body with one box or sphere collider.
  Rigidbody* boxBody(const std::string& name, const Vec3& pos, const Vec3& size = Vec3(1),
                     bool kinematic = false);
  Rigidbody* sphereBody(const std::string& name, const Vec3& pos, float radius = 0.5f,
                        bool kinematic = false);
  ContactLog* log(Object* o) { return o->addComponent<ContactLog>(); }
  ContactLog* log(Component* c) { return log(c->object()); }
};

}  // namespace aero::test
