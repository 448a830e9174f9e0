// The world itself: body fields, transforms in and out, rebuilds on scene change and reset,
// scene data, and determinism.
#include <cstring>

#include "physics2d/fixture2d.h"
#include "platform/scene/scene_file.h"

namespace aero::test {
namespace {

using World = Physics2DTest;

TEST_F(World, ResetLeavesAnEmptyWorldWithDefaultSettings) {
  // Both settings are moved off their defaults so that the checks after the reset can tell a
  // restored value from an untouched one.
  Physics2D::setGravity(Vec2(0, -1));
  Physics2D::setQueriesHitTriggers(false);
  staticBox("zone", Vec2(0, 0), Vec2(4, 4), true);
  Rigidbody2D* old = box("old", Vec2(0, 0), Vec2(1, 1), BodyType2D::Kinematic);
  ContactLog2D* oldLog = log(old);
  steps(3);
  // The trigger phases arrive although queries ignore triggers here: that setting governs queries,
  // not contact callbacks.
  EXPECT_EQ(oldLog->phases("trigger"), "enter stay");

  // The pointers old and oldLog belong to the world before the reset and are not used past this
  // line.
  eng().reset();
  EXPECT_EQ(Physics2D::overlapPoint(Vec2(0, 0)), nullptr);
  EXPECT_FALSE(Physics2D::raycast(Vec2(0, 5), Vec2(0, -1)));
  EXPECT_EQ(Physics2D::gravity(), Vec2(0, -9.81f));
  EXPECT_TRUE(Physics2D::queriesHitTriggers());

  // The same layout again starts afresh: a new enter, the default gravity.
  staticBox("zone", Vec2(0, 0), Vec2(4, 4), true);
  Rigidbody2D* car = box("car", Vec2(0, 0), Vec2(1, 1), BodyType2D::Kinematic);
  Rigidbody2D* ball = circle("ball", Vec2(10, 10), 0.5f, BodyType2D::Dynamic, 1);
  ContactLog2D* l = log(car);
  steps(1);
  EXPECT_EQ(l->phases("trigger"), "enter");
  // One step of 0.02 s under the default gravity gives -0.1962. The earlier gravity of -1 would
  // have given -0.02.
  EXPECT_FLOAT_EQ(ball->velocity().y, -9.81f * 0.02f);
  // Zone and car both cover this point at the same z, and zone was made first. If triggers were
  // still ignored, the answer would be the car.
  EXPECT_EQ(Physics2D::overlapPoint(Vec2(0, 0))->object()->name(), "zone") << "triggers count again";
}

// Two scenes are loaded in turn. The first checks that fields written in scene data reach the
// components, the second that its colliders replace the old ones while a body marked to survive
// goes on simulating.
TEST_F(World, SceneChangeRebuildsTheWorldAndKeepsWhatSurvives) {
  loadScene(R"({"objects": [
    {"name": "Car", "position": [1, 2, 0], "components": [
      {"class": "Rigidbody2D", "bodyType": "Kinematic", "gravityScale": 0, "freezePositionX": true,
       "linearDrag": 0.5},
      {"class": "BoxCollider2D", "size": [1, 2], "offset": [0, 0.5]}]},
    {"name": "Truck", "position": [4, 0, 0], "components": [
      {"class": "Rigidbody2D", "bodyType": 2, "mass": 3},
      {"class": "CircleCollider2D", "radius": 0.25, "isTrigger": true}]}
  ]})", "One", 0);
  Object* car = eng().find("Car");
  ASSERT_NE(car, nullptr);
  auto* rb = car->getComponent<Rigidbody2D>();
  EXPECT_EQ(rb->bodyType, BodyType2D::Kinematic);
  EXPECT_TRUE(rb->freezePositionX);
  EXPECT_FLOAT_EQ(rb->linearDrag, 0.5f);
  EXPECT_EQ(eng().find("Truck")->getComponent<Rigidbody2D>()->bodyType, BodyType2D::Static);
  EXPECT_FLOAT_EQ(eng().find("Truck")->getComponent<Rigidbody2D>()->mass, 3);
  // The box is 2 high and centred at y 2.5, so it reaches y 3.5. Without the offset it would end
  // at y 3 and miss this point.
  EXPECT_EQ(Physics2D::overlapPoint(Vec2(1, 3.4f))->object(), car) << "offset (0, 0.5)";
  EXPECT_EQ(Physics2D::overlapPoint(Vec2(4.2f, 0))->object()->name(), "Truck");

  Rigidbody2D* keeper = box("Keeper", Vec2(20, 5), Vec2(1, 1), BodyType2D::Dynamic, 1);
  // The mark has to be set before the second load, which would otherwise remove the keeper with
  // the rest of the scene.
  eng().markSurvivesLoads(keeper->object());
  steps(2);

  loadScene(R"({"objects": [
    {"name": "Floor", "position": [20, 0, 0], "components": [
      {"class": "BoxCollider2D", "size": [10, 1]}]}
  ]})", "Two", 1);
  EXPECT_EQ(Physics2D::overlapPoint(Vec2(1, 2)), nullptr) << "the old scene's colliders are gone";
  EXPECT_EQ(Physics2D::overlapPoint(Vec2(4, 0)), nullptr);
  ContactLog2D* l = log(keeper);
  steps(120);
  // The floor's upper side is at y 0.5 and the keeper's half height is 0.5, so it comes to rest at
  // y 1. The 120 steps are 2.4 s, while a fall of about 4 units takes roughly 0.9 s.
  EXPECT_NEAR(pos(keeper).y, 1.0f, 0.02f) << "the surviving body rests on the new floor";
  EXPECT_EQ(l->count("collision-enter", "Floor"), 1);
  EXPECT_EQ(Physics2D::overlapPoint(pos(keeper))->attachedRigidbody(), keeper);
}

// Whole numbers 0 to 2 and exact names are accepted. Names are case sensitive, so "kinematic" is
// refused, as are fractions, booleans and numbers out of range.
TEST_F(World, BodyTypeInSceneDataIsANumberOrAName) {
  struct Row {
    const char* value;
    bool ok;
  } rows[] = {{"0", true}, {"1", true}, {"2", true}, {"\"Dynamic\"", true}, {"\"Static\"", true},
              {"3", false}, {"-1", false}, {"\"kinematic\"", false}, {"1.5", false}, {"true", false}};
  for (const Row& r : rows) {
    std::string json = std::string(R"({"objects": [{"name": "Car", "components": [)") +
                       R"({"class": "Rigidbody2D", "bodyType": )" + r.value + "}]}]}";
    auto result = buildSceneText(json, "t.json", "T", 0);
    EXPECT_EQ(result.ok(), r.ok) << r.value;
    // The check for an empty list keeps front() from being called on nothing. The error must name
    // the field and also mention a valid name, so that whoever wrote the scene can correct it.
    if (!r.ok && !result.errors.empty()) {
      EXPECT_NE(result.errors.front().find("bodyType"), std::string::npos) << result.errors.front();
      EXPECT_NE(result.errors.front().find("Kinematic"), std::string::npos) << result.errors.front();
    }
  }
}

// Three fields are spoiled before the first step, so the body has to be built from fallbacks: a
// dynamic type and a unit box, whose half size of 0.5 contains (0.4, 0.4).
TEST_F(World, BadFieldValuesAreLoggedAndDoNotBreakTheWorld) {
  Rigidbody2D* rb = box("car", Vec2(0, 0));
  rb->bodyType = static_cast<BodyType2D>(7);
  rb->getComponent<BoxCollider2D>()->size = Vec2(NAN, 1);
  rb->mass = NAN;
  steps(2);
  EXPECT_FALSE(loggedErrors().empty());
  EXPECT_NE(Physics2D::overlapPoint(Vec2(0.4f, 0.4f)), nullptr) << "falls back to a unit box";
  rb->setVelocity(Vec2(1, 0));
  steps(5);
  // Five steps of 0.02 s at speed 1 cover 0.1, which shows that the body still moves with a usable
  // mass.
  EXPECT_NEAR(pos(rb).x, 0.1f, 1e-4) << "treated as dynamic";
}

class GravityScale : public Physics2DTest, public ::testing::WithParamInterface<float> {};

// Velocity is updated before position, so step k moves the body by k times g s dt^2, and ten steps
// add up to 1 + 2 + ... + 10 = 55 of these. With scale 2 the speed becomes -3.924 and the height
// about 9.568. A negative scale makes the crate rise.
TEST_P(GravityScale, ScalesTheWorldsGravity) {
  float s = GetParam();
  Rigidbody2D* rb = box("crate", Vec2(0, 10), Vec2(1, 1), BodyType2D::Dynamic, s);
  steps(10);
  const float dt = 0.02f, g = -9.81f;
  EXPECT_NEAR(rb->velocity().y, g * s * dt * 10, 1e-4);
  // Semi-implicit Euler from rest: drop = g dt^2 n (n + 1) / 2.
  EXPECT_NEAR(pos(rb).y, 10 + g * s * dt * dt * 55, 1e-4);
  EXPECT_EQ(pos(rb).x, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Scales, GravityScale, ::testing::Values(0.0f, 1.0f, 2.0f, -0.5f));

TEST_F(World, GravityScaleCanChangeAtRunTime) {
  Rigidbody2D* rb = box("crate", Vec2(0, 10), Vec2(1, 1), BodyType2D::Dynamic, 0);
  steps(50);  // long enough for Box2D to put a body at rest to sleep
  EXPECT_EQ(pos(rb).y, 10.0f);
  // The body may be asleep by now, so the change of scale also has to wake it. Otherwise the next
  // step would leave its velocity at zero.
  rb->setGravityScale(1);
  steps(1);
  EXPECT_NEAR(rb->velocity().y, -9.81f * 0.02f, 1e-5);
  Physics2D::setGravity(Vec2(3, 0));
  // The fall gained above is cleared, so the velocity after the next step comes from the new
  // sideways gravity alone: 3 * 0.02 = 0.06 in x and exactly 0 in y.
  rb->setVelocity(Vec2(0));
  steps(1);
  EXPECT_NEAR(rb->velocity().x, 3 * 0.02f, 1e-5);
  EXPECT_EQ(rb->velocity().y, 0.0f);
}

TEST_F(World, LinearDragSlowsByTheDampingFactorEachStep) {
  struct Row {
    float drag;
  } rows[] = {{0}, {0.5f}, {2}};
  for (const Row& r : rows) {
    Rigidbody2D* rb = box("puck", Vec2(0, 0));
    rb->linearDrag = r.drag;
    rb->setVelocity(Vec2(10, 0));
    steps(5);
    // Each step divides the speed by 1 + 0.02 * drag. With drag 0.5 that is 1.01, and five steps
    // bring 10 down to about 9.515. With drag 0 the speed stays at 10.
    EXPECT_NEAR(rb->velocity().x, 10 / std::pow(1 + 0.02f * r.drag, 5.0f), 1e-4) << r.drag;
    // The puck is removed before the next row makes another at the same spot, where the two would
    // overlap and push each other.
    engine().destroy(rb->object());
    steps(1);
  }
}

// An impulse changes speed by push / mass, so 2 / 4 = 0.5. A force acts over the step as well, so
// 10 * 0.02 / 2 = 0.1.
TEST_F(World, MassScalesForcesAndImpulses) {
  struct Row {
    float mass;
    ForceMode2D mode;
    Vec2 push;
    float expected;  // velocity x after one step
  } rows[] = {{1, ForceMode2D::Impulse, Vec2(2, 0), 2},
              {4, ForceMode2D::Impulse, Vec2(2, 0), 0.5f},
              {2, ForceMode2D::Force, Vec2(10, 0), 0.1f},
              {0.5f, ForceMode2D::Force, Vec2(10, 0), 0.4f}};
  for (const Row& r : rows) {
    // A wide box, so that the mass is not what its area would give.
    Rigidbody2D* rb = box("puck", Vec2(0, 0), Vec2(3, 0.5f));
    // The box has an area of 1.5, so each expected speed holds only if the mass set here replaces
    // one derived from the shape.
    rb->setMass(r.mass);
    rb->addForce(r.push, r.mode);
    steps(1);
    EXPECT_NEAR(rb->velocity().x, r.expected, 1e-5) << r.mass;
    steps(1);
    EXPECT_NEAR(rb->velocity().x, r.expected, 1e-5) << "a force acts for one step only";
    engine().destroy(rb->object());
    steps(1);
  }
}

TEST_F(World, HeavierBodyPushesALighterOneFurther) {
  Rigidbody2D* heavy = box("heavy", Vec2(0, 0));
  Rigidbody2D* light = box("light", Vec2(2, 0));
  heavy->setMass(9);
  light->setMass(1);
  heavy->setVelocity(Vec2(2, 0));
  // The gap of 1 closes at speed 2 in about 25 steps, which leaves some 35 for the pair to settle
  // to a common speed.
  steps(60);
  // Inelastic: they move on together at 9 * 2 / 10.
  EXPECT_NEAR(heavy->velocity().x, 1.8f, 0.05f);
  EXPECT_NEAR(light->velocity().x, 1.8f, 0.05f);
}

TEST_F(World, RotationGoesBothWaysAndCanBeFrozen) {
  Rigidbody2D* spinner = box("spinner", Vec2(0, 0));
  // Without damping the spin holds its speed, so 50 steps of 0.02 s at 90 degrees per second make
  // a quarter turn.
  spinner->angularDrag = 0;
  spinner->setAngularVelocity(90);
  steps(50);  // one second
  EXPECT_NEAR(spinner->rotation(), 90, 1e-2);
  // The simulated angle has to reach the transform too. The write to the transform further down
  // checks the other direction, with no step in between.
  EXPECT_NEAR(spinner->transform()->eulerAngles().z, 90, 1e-2);
  EXPECT_NEAR(spinner->angularVelocity(), 90, 1e-3);
  // Written by code: the body turns there.
  spinner->transform()->setEulerAngles(Vec3(0, 0, 10));
  EXPECT_NEAR(spinner->rotation(), 10, 1e-3);

  Rigidbody2D* fixed = box("fixed", Vec2(5, 0));
  fixed->freezeRotation = true;
  fixed->setAngularVelocity(90);
  steps(10);
  EXPECT_EQ(fixed->angularVelocity(), 0.0f);
  EXPECT_NEAR(fixed->transform()->eulerAngles().z, 0, 1e-4);
  // Hit off centre, it still does not turn.
  Rigidbody2D* ball = circle("ball", Vec2(3, 0.3f), 0.3f);
  ball->setVelocity(Vec2(5, 0));
  steps(30);
  EXPECT_NEAR(fixed->transform()->eulerAngles().z, 0, 1e-4);
  // The box must have been pushed along x. Without this check, a ball that missed would also leave
  // the angle at 0 and the test would prove nothing.
  EXPECT_GT(pos(fixed).x, 5.01f);
}

TEST_F(World, TransformWritesTeleportAndKeepTheOtherAxes) {
  Rigidbody2D* rb = box("car", Vec2(0, 0));
  rb->transform()->setPosition(Vec3(0, 0, 7));  // z is kept, never simulated
  rb->transform()->setEulerAngles(Vec3(0, 0, 0));
  steps(1);
  rb->transform()->setPosition(Vec3(3, 4, 7));
  EXPECT_EQ(rb->position(), Vec2(3, 4)) << "before any step";
  rb->setVelocity(Vec2(1, 0));
  steps(10);
  // Ten steps at speed 1 add 0.2 to the x of 3 that was written. The teleport is thus the starting
  // point for the motion and is not undone by the simulation.
  EXPECT_NEAR(rb->transform()->position().x, 3.2f, 1e-5);
  EXPECT_EQ(rb->transform()->position().y, 4.0f);
  EXPECT_EQ(rb->transform()->position().z, 7.0f);
  // A body under a moving parent follows the parent.
  Object* trailer = make("trailer");
  Object* hitch = make("hitch", trailer);
  hitch->transform()->setLocalPosition(Vec3(1, 0, 0));
  auto* hrb = hitch->addComponent<Rigidbody2D>();
  hrb->bodyType = BodyType2D::Kinematic;
  hitch->addComponent<CircleCollider2D>();
  // This step puts the hitch into the world at x 1 before its parent moves, so the query below has
  // to follow a change made to the parent and not to the hitch itself.
  steps(1);
  trailer->transform()->setPosition(Vec3(10, 10, 0));
  EXPECT_EQ(Physics2D::overlapPoint(Vec2(11, 10))->object(), hitch);
}

TEST_F(World, ScaleAppliesToShapes) {
  Component* wide = staticBox("wide", Vec2(0, 0));
  wide->transform()->setLocalScale(Vec3(2, 3, 1));
  Rigidbody2D* round = circle("round", Vec2(10, 0), 0.5f, BodyType2D::Kinematic);
  // Radius 0.5 times the larger scale 4 gives 2, so the circle covers x 8..12 although its x scale
  // is 1.
  round->transform()->setLocalScale(Vec3(1, 4, 1));  // the larger axis gives the radius: 2
  Object* parent = make("parent");
  parent->transform()->setLocalScale(Vec3(2, 2, 1));
  Object* child = make("child", parent);
  child->transform()->setLocalPosition(Vec3(10, 0, 0));  // at x 20 in the world
  // The parent's scale of 2 doubles the child's position, offset and size alike. The box therefore
  // covers x 21..23 and y -1..1, and x 20.9 misses.
  child->addComponent<BoxCollider2D>()->offset = Vec2(1, 0);  // centre at x 22, 2 wide
  struct Row {
    Vec2 p;
    const char* expected;
  } rows[] = {{Vec2(0.9f, 1.4f), "wide"}, {Vec2(1.1f, 0), ""},        {Vec2(0, 1.6f), ""},
              {Vec2(11.9f, 0), "round"},  {Vec2(10, -1.9f), "round"}, {Vec2(12.1f, 0), ""},
              {Vec2(22.9f, 0.9f), "child"}, {Vec2(20.9f, 0), ""}};
  for (const Row& r : rows) {
    Collider2D* c = Physics2D::overlapPoint(r.p);
    EXPECT_EQ(c ? c->object()->name() : std::string(), r.expected) << r.p.x << ", " << r.p.y;
  }
}

TEST_F(World, ColliderFollowsTheBodyAddedOrRemovedAtRunTime) {
  BoxCollider2D* crate = staticBox("crate", Vec2(0, 0));
  staticBox("floor", Vec2(0, -10), Vec2(10, 1));
  steps(2);
  auto* rb = crate->object()->addComponent<Rigidbody2D>();  // dynamic, gravity 1
  // Twenty steps of free fall drop the crate by about 0.82. Its upper side is then below y 0, so
  // the old place is empty, and it is still far above the floor.
  steps(20);
  EXPECT_LT(pos(crate).y, -0.5f);
  EXPECT_EQ(Physics2D::overlapPoint(Vec2(0, 0)), nullptr);
  EXPECT_EQ(Physics2D::overlapPoint(pos(crate)), crate);
  EXPECT_EQ(crate->attachedRigidbody(), rb);
  // Only the body component goes; the object and its collider stay. The crate is in mid fall here,
  // so standing still afterwards shows that it has become static.
  engine().destroy(rb);
  steps(1);
  Vec2 stopped = pos(crate);
  steps(20);
  EXPECT_EQ(pos(crate), stopped) << "static again without its body";
  EXPECT_EQ(Physics2D::overlapPoint(stopped), crate);
  EXPECT_EQ(crate->attachedRigidbody(), nullptr);
}

TEST_F(World, InactiveBodyLeavesTheWorldAndComesBackWhereItWas) {
  Rigidbody2D* rb = box("car", Vec2(2, 0));
  rb->setVelocity(Vec2(1, 0));
  steps(10);
  rb->object()->setActive(false);
  EXPECT_EQ(Physics2D::overlapPoint(pos(rb)), nullptr);
  // The position is noted while the object is inactive. It must hold both through the inactive
  // steps and after the return, where a kept velocity of 1 would carry the car 0.1 further in five
  // steps.
  Vec2 where = pos(rb);
  steps(10);
  EXPECT_EQ(pos(rb), where);
  rb->object()->setActive(true);
  EXPECT_NE(Physics2D::overlapPoint(where), nullptr);
  steps(5);
  EXPECT_EQ(pos(rb), where) << "it comes back at rest";
}

// The same inputs give the same state, bit for bit.
TEST_F(World, SameInputsGiveTheSameState) {
  // Builds the whole layout, runs it and returns a hash of the final state. Bodies are made and
  // hashed in a fixed order, since another order would change the result.
  auto run = [this] {
    staticBox("floor", Vec2(0, 0), Vec2(20, 1));
    staticBox("ramp", Vec2(3, 2), Vec2(4, 0.5f))->transform()->setEulerAngles(Vec3(0, 0, 20));
    std::vector<Rigidbody2D*> pile;
    for (int i = 0; i < 12; ++i) {
      float x = 0.3f * static_cast<float>(i % 3), y = 1.2f * static_cast<float>(i) + 1;
      pile.push_back(i % 2 ? box("b" + std::to_string(i), Vec2(x, y), Vec2(1, 1), BodyType2D::Dynamic, 1)
                           : circle("c" + std::to_string(i), Vec2(x, y), 0.5f, BodyType2D::Dynamic, 1));
    }
    steps(150);
    // The last body starts at y 14.2 and must end below 11.2. This guards against two runs that
    // agree only because nothing moved.
    EXPECT_LT(pile.back()->position().y, 1.2f * 11 + 1 - 3) << "the pile has fallen";
    std::uint64_t h = 1469598103934665603ull;
    // The raw bits are mixed in, not a rounded value, so a difference in the last bit of one float
    // changes what is fed to the hash.
    auto mix = [&h](float f) {
      std::uint32_t bits;
      std::memcpy(&bits, &f, sizeof bits);
      h = (h ^ bits) * 1099511628211ull;
    };
    for (Rigidbody2D* rb : pile) {
      mix(rb->position().x);
      mix(rb->position().y);
      mix(rb->rotation());
    }
    return h;
  };
  std::uint64_t first = run();
  // The second run needs an empty world, or the first pile would still lie there and take part in
  // the collisions.
  eng().reset();
  EXPECT_EQ(run(), first);
}

}  // namespace
}  // namespace aero::test
