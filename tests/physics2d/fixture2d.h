#pragma once
// Shared set-up for the 2D physics tests: bodies and colliders built in code on the real Box2D
// world, a behaviour that records every 2D contact callback, and a finger drag that moves a
// body with movePosition frame by frame as the puzzle's drag does.

#include <string>
#include <vector>

#include "platform/physics2d/physics2d.h"
#include "support/harness.h"

namespace aero::test {

struct Contact2DEvent {
  std::string what;   // "collision-enter", "trigger-stay", ...
  std::string other;  // name of the other collider's object
  Collision2D collision;
  Collider2D* otherCollider = nullptr;
  Vec3 selfPosition{0, 0, 0};  // this object's position when the callback ran
};

class ContactLog2D : public Behaviour {
 public:
  std::vector<Contact2DEvent> events;
  void onCollisionEnter2D(const Collision2D& c) override { add("collision-enter", c); }
  void onCollisionExit2D(const Collision2D& c) override { add("collision-exit", c); }
  void onTriggerEnter2D(Collider2D& c) override { add("trigger-enter", c); }
  void onTriggerStay2D(Collider2D& c) override { add("trigger-stay", c); }
  void onTriggerExit2D(Collider2D& c) override { add("trigger-exit", c); }

  int count(const std::string& what, const std::string& other = {}) const;
  // The phases in order with repeats of the same phase folded: "enter stay exit".
  std::string phases(const std::string& kind) const;
  const Contact2DEvent* first(const std::string& what) const;

 private:
  void add(const std::string& what, const Collision2D& c);
  void add(const std::string& what, Collider2D& c);
};

class Physics2DTest : public EngineTest {
 protected:
  static constexpr double kStep = 0.02;       // one fixed step per frame
  static constexpr double kFrame = 1.0 / 60;  // a display frame: some have no step
  void steps(int n) { step(n, kStep); }

  // A body with one box (or circle) collider; gravity off unless asked, as on the apron.
  Rigidbody2D* box(const std::string& name, Vec2 pos, Vec2 size = Vec2(1, 1),
                   BodyType2D type = BodyType2D::Dynamic, float gravityScale = 0);
  Rigidbody2D* circle(const std::string& name, Vec2 pos, float radius = 0.5f,
                      BodyType2D type = BodyType2D::Dynamic, float gravityScale = 0);
  // A box collider without a body.
  BoxCollider2D* staticBox(const std::string& name, Vec2 pos, Vec2 size = Vec2(1, 1),
                           bool trigger = false);
  ContactLog2D* log(Object* o) { return o->addComponent<ContactLog2D>(); }
  ContactLog2D* log(Component* c) { return log(c->object()); }

  // The finger goes from `from` to `to` in `frames` display frames and stays there for `hold`
  // more; every frame the body is moved toward the finger (grab offset `grab`).
  void drag(Rigidbody2D* rb, Vec2 from, Vec2 to, int frames, int hold = 20, Vec2 grab = Vec2(0));

  static Vec2 pos(const Component* c) {
    Vec3 p = c->transform()->position();
    return Vec2(p.x, p.y);
  }
};

}  // namespace aero::test
