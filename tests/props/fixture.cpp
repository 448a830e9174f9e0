/*
 * Builds the objects the prop tests measure and moves bodies into trigger volumes. turned places
 * an object at kStart and turnedBy compares its later rotation with kStart times the expected
 * turn, so the two belong together. visitor places a body 10 m away, and enter glides it to the
 * origin, where triggerBox leaves its volume.
 */
#include "props/fixture.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/engine.h"

namespace aero::test {

void PropsTest::SetUp() {
  EngineTest::SetUp();
  setTagList({"Untagged", "Player", "Finish", "confeti"});
}

Object* PropsTest::turned(const std::string& name) {
  Object* o = make(name);
  o->transform()->setLocalEulerAngles(kStart);
  return o;
}

float PropsTest::degreesBetween(const Quat& a, const Quat& b) {
  // Abs because q and -q are one rotation; min because acos of more than 1 is NaN.
  const float d = std::min(1.0f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))));
  return 2 * std::acos(d) * math::kRad2Deg;
}

bool PropsTest::turnedBy(const Object* o, const Quat& turn) {
  return degreesBetween(o->transform()->localRotation(), math::euler(kStart) * turn) < 1e-2f;
}

bool PropsTest::turnedBy(const Object* o, const Vec3& euler) {
  return turnedBy(o, math::euler(euler));
}

Object* PropsTest::triggerBox(const std::string& name) {
  Object* o = make(name);
  auto* box = o->addComponent<BoxCollider>();
  box->size = Vec3(2);
  box->isTrigger = true;
  return o;
}

Object* PropsTest::visitor(const std::string& tag, const std::string& name) {
  Object* o = make(name);
  o->setTag(tag);
  o->transform()->setPosition(Vec3(0, 0, -10));
  auto* rb = o->addComponent<Rigidbody>();
  // Kinematic, so that enter alone decides where the body is.
  rb->isKinematic = true;
  rb->useGravity = false;
  o->addComponent<BoxCollider>();
  return o;
}

void PropsTest::enter(Object* who) {
  const Vec3 from = who->transform()->position();
  for (int i = 1; i <= 10; ++i) {
    // From z = -10 the stops are -9, -8 and so on to exactly 0, each with a frame of physics.
    who->transform()->setPosition(from * (1 - i / 10.0f));
    frames(1);
  }
  frames(2);
}

}  // namespace aero::test
