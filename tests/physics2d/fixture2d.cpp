/*
 * Records contact callbacks as a list of events for tests to query, and builds the bodies they
 * use. Both add overloads append in callback order, with the logging object's position at that
 * moment. A drag only sets move targets; the body moves when the frame is stepped.
 */
#include "physics2d/fixture2d.h"

#include "support/contact_events.h"

namespace aero::test {

void ContactLog2D::add(const std::string& what, const Collision2D& c) {
  // A collision without an object is logged as "?" instead of being dereferenced.
  events.push_back({what, c.object ? c.object->name() : "?", c, c.collider,
                    transform()->position()});
}

void ContactLog2D::add(const std::string& what, Collider2D& c) {
  events.push_back({what, c.object()->name(), {}, &c, transform()->position()});
}

int ContactLog2D::count(const std::string& what, const std::string& other) const {
  return countEvents(events, what, other);
}

std::string ContactLog2D::phases(const std::string& kind) const { return eventPhases(events, kind); }

const Contact2DEvent* ContactLog2D::first(const std::string& what) const { return firstEvent(events, what); }

Rigidbody2D* Physics2DTest::box(const std::string& name, Vec2 pos, Vec2 size, BodyType2D type,
                                float gravityScale) {
  Object* o = make(name);
  o->transform()->setPosition(Vec3(pos, 0));
  auto* rb = o->addComponent<Rigidbody2D>();
  rb->bodyType = type;
  rb->gravityScale = gravityScale;
  o->addComponent<BoxCollider2D>()->size = size;
  return rb;
}

Rigidbody2D* Physics2DTest::circle(const std::string& name, Vec2 pos, float radius,
                                   BodyType2D type, float gravityScale) {
  Object* o = make(name);
  o->transform()->setPosition(Vec3(pos, 0));
  auto* rb = o->addComponent<Rigidbody2D>();
  rb->bodyType = type;
  rb->gravityScale = gravityScale;
  o->addComponent<CircleCollider2D>()->radius = radius;
  return rb;
}

BoxCollider2D* Physics2DTest::staticBox(const std::string& name, Vec2 pos, Vec2 size,
                                        bool trigger) {
  return box2D(name, pos, size, trigger);
}

void Physics2DTest::drag(Rigidbody2D* rb, Vec2 from, Vec2 to, int frames, int hold, Vec2 grab) {
  for (int i = 1; i <= frames + hold; ++i) {
    // The cap keeps the finger at `to` while holding: with 30 frames, t is 0.5 at i 15 and 1 from
    // i 30 on. The max avoids dividing by zero when frames is 0.
    float t = std::min(1.0f, static_cast<float>(i) / static_cast<float>(std::max(frames, 1)));
    Vec2 finger = from + (to - from) * t;
    // The target ignores where the body is, so a blocked body is still pulled toward the finger.
    rb->movePosition(finger - grab);
    step(1, kFrame);
  }
}

}  // namespace aero::test

using aero::test::ContactLog2D;
AERO_REGISTER(ContactLog2D, Behaviour) {}
