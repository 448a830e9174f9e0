// Contact and trigger callbacks: collected per step, delivered after it as enter, stay and
// exit, once per collider pair and phase, to both sides.
#include <algorithm>
#include <tuple>

#include "physics/fixture.h"

namespace aero::test {
namespace {

using Contacts = PhysicsTest;

// A ball with gravity off flying through a static trigger box.
struct FlyThrough {
  // The body is kept rather than its collider because the tests steer the ball through it and read
  // its velocity back. The collider is fetched from its object where it is needed.
  Rigidbody* ball;
  BoxCollider* gate;
  ContactLog* ballLog;
  ContactLog* gateLog;
};

class Triggers : public PhysicsTest {
 protected:
  // Both logs are attached before the first step, so they see the pair from its enter onwards. The
  // gate reaches from x = -1 to 1 and the ball has radius 0.25, so the ball starts 1.75 m short of
  // contact.
  FlyThrough flyThrough() {
    FlyThrough f;
    f.gate = staticBox("gate", Vec3(0), Vec3(2), true);
    f.ball = sphereBody("ball", Vec3(-3, 0, 0), 0.25f);
    f.ball->useGravity = false;
    // At 0.02 s a step this is 0.1 m per step, so 60 steps carry the ball 6 m, well out of the far
    // side.
    f.ball->setVelocity(Vec3(5, 0, 0));
    f.ballLog = log(f.ball);
    f.gateLog = log(f.gate);
    return f;
  }
};

TEST_F(Triggers, EnterOnceStayThenExitOnBothSides) {
  FlyThrough f = flyThrough();
  steps(60);  // 1.2 s: from x = -3 to x = 3
  for (ContactLog* l : {f.ballLog, f.gateLog}) {
    EXPECT_EQ(l->phases("trigger"), "enter stay exit");
    EXPECT_EQ(l->count("trigger-enter"), 1);
    EXPECT_EQ(l->count("trigger-exit"), 1);
    // Overlapping while |x| < 1.25: 2.5 m at 5 m/s is 25 steps.
    EXPECT_NEAR(l->count("trigger-stay"), 24, 2);
    // A trigger pair must not be reported as a collision as well.
    EXPECT_EQ(l->count("collision-enter"), 0);
  }
  EXPECT_EQ(f.ballLog->first("trigger-enter")->other, "gate");
  EXPECT_EQ(f.gateLog->first("trigger-enter")->other, "ball");
  // The callback has to hand over the ball's own collider, not just one on an object with the
  // right name.
  EXPECT_EQ(f.gateLog->first("trigger-enter")->otherCollider,
            f.ball->object()->getComponent<Collider>());
  // The trigger let the ball through untouched.
  EXPECT_NEAR(f.ball->velocity().x, 5, 1e-4);
}

// The cart has no velocity of its own: the test shifts it 0.1 m before each step, 60 times, from x
// = -3 to x = 3. Its half width is 0.25, so it overlaps the gate while |x| < 1.25, like the ball
// above.
TEST_F(Triggers, KinematicBodyMovedByItsTransformFiresThem) {
  BoxCollider* gate = staticBox("gate", Vec3(0), Vec3(2), true);
  ContactLog* gateLog = log(gate);
  Rigidbody* cart = boxBody("cart", Vec3(-3, 0, 0), Vec3(0.5f), true);
  ContactLog* cartLog = log(cart);
  for (int i = 0; i < 60; ++i) {
    cart->transform()->translate(Vec3(0.1f, 0, 0), false);
    steps(1);
  }
  EXPECT_EQ(gateLog->phases("trigger"), "enter stay exit");
  EXPECT_EQ(cartLog->phases("trigger"), "enter stay exit");
  EXPECT_EQ(gateLog->first("trigger-enter")->other, "cart");
}

// The wall takes the same path through the gate as the cart above, but neither object has a
// Rigidbody. Two bodiless colliders make no pair, even when one is a trigger and the other is
// moved by hand.
TEST_F(Triggers, NeedARigidBodyOnOneSide) {
  staticBox("gate", Vec3(0), Vec3(2), true);
  ContactLog* gateLog = log(eng().find("gate"));
  BoxCollider* wall = staticBox("wall", Vec3(-3, 0, 0), Vec3(0.5f));
  ContactLog* wallLog = log(wall);
  for (int i = 0; i < 60; ++i) {
    wall->transform()->translate(Vec3(0.1f, 0, 0), false);
    steps(1);
  }
  EXPECT_TRUE(gateLog->events.empty());
  EXPECT_TRUE(wallLog->events.empty());
}

// Here the trigger flag is on the moving side and the solid collider is the static one. The post
// must not stop the probe: 60 steps of 0.1 m still bring it from x = -3 to x = 3.
TEST_F(Triggers, TriggerOnAMovingBodyMeetsStaticColliders) {
  staticBox("post", Vec3(0), Vec3(1));
  ContactLog* postLog = log(eng().find("post"));
  Rigidbody* probe = sphereBody("probe", Vec3(-3, 0, 0), 0.25f);
  probe->object()->getComponent<SphereCollider>()->isTrigger = true;
  probe->useGravity = false;
  probe->setVelocity(Vec3(5, 0, 0));
  steps(60);
  EXPECT_EQ(postLog->phases("trigger"), "enter stay exit");
  EXPECT_EQ(postLog->count("collision-enter"), 0);
  EXPECT_NEAR(probe->transform()->position().x, 3, 0.01f);
}

// The ball rests in the middle of the gate with no gravity and no velocity, so only the switching
// of the gate can end or start the pair. Re-enabling must give a fresh enter, not resume with
// stays.
TEST_F(Triggers, DisablingTheTriggerEndsThePairAndEnablingStartsItAgain) {
  BoxCollider* gate = staticBox("gate", Vec3(0), Vec3(2), true);
  Rigidbody* ball = sphereBody("ball", Vec3(0), 0.25f);
  ball->useGravity = false;
  ContactLog* ballLog = log(ball);
  steps(3);
  gate->setEnabled(false);
  steps(3);
  gate->setEnabled(true);
  steps(3);
  EXPECT_EQ(ballLog->phases("trigger"), "enter stay exit enter stay");
  EXPECT_EQ(ballLog->count("trigger-exit"), 1);
}

// The two sides are treated differently: the gate, still active, hears the exit, while the ball's
// log hears nothing once its object is inactive.
TEST_F(Triggers, DeactivatedObjectEndsThePairAndGetsNoCallbacks) {
  BoxCollider* gate = staticBox("gate", Vec3(0), Vec3(2), true);
  ContactLog* gateLog = log(gate);
  Rigidbody* ball = sphereBody("ball", Vec3(0), 0.25f);
  ball->useGravity = false;
  ContactLog* ballLog = log(ball);
  steps(3);
  ball->object()->setActive(false);
  steps(3);
  EXPECT_EQ(gateLog->phases("trigger"), "enter stay exit");
  // Taken after three steps of inactivity, so this catches late deliveries. The exit count of 0
  // below covers the steps in which the pair ended.
  std::size_t seen = ballLog->events.size();
  steps(3);
  EXPECT_EQ(ballLog->events.size(), seen);
  EXPECT_EQ(ballLog->count("trigger-exit"), 0);
}

TEST_F(Triggers, TogglingIsTriggerSwitchesTheKindOfContact) {
  staticBox("ground", Vec3(0), Vec3(20, 1, 20));
  ContactLog* groundLog = log(eng().find("ground"));
  // The ground's top is at y = 0.5, so a ball of radius 0.5 rests at y = 1. Starting at 0.99 makes
  // it overlap by 1 cm from the first step.
  Rigidbody* ball = sphereBody("ball", Vec3(0, 0.99f, 0), 0.5f);
  auto* sphere = ball->object()->getComponent<SphereCollider>();
  sphere->isTrigger = true;
  steps(10);  // falls into the ground as a trigger
  EXPECT_EQ(groundLog->phases("trigger"), "enter stay");
  // Ten steps of falling leave the ball about 0.2 m deep and moving at about 2 m/s. Without the
  // reset of speed and height it would turn solid inside the ground, and the final height check
  // would measure how it is pushed out.
  ball->setVelocity(Vec3(0));
  ball->transform()->setPosition(Vec3(0, 1.0f, 0));
  sphere->setTrigger(false);
  steps(10);
  // The change of kind closes the trigger pair with an exit and opens a collision pair with its
  // own enter.
  EXPECT_EQ(groundLog->phases("trigger"), "enter stay exit");
  EXPECT_EQ(groundLog->count("collision-enter"), 1);
  EXPECT_NEAR(ball->transform()->position().y, 1.0f, 0.02f);
}

// The gate first ends at x = 0.5 and the ball's near side is at x = 1.75, so they are apart. At
// size 5 the gate reaches x = 2.5, past the ball's centre, although neither object has moved.
TEST_F(Triggers, ResizingAColliderAtRunTimeTakesEffect) {
  BoxCollider* gate = staticBox("gate", Vec3(0), Vec3(1), true);
  ContactLog* gateLog = log(gate);
  Rigidbody* ball = sphereBody("ball", Vec3(2, 0, 0), 0.25f);
  ball->useGravity = false;
  steps(3);
  EXPECT_TRUE(gateLog->events.empty());
  gate->size = Vec3(5);
  steps(3);
  EXPECT_EQ(gateLog->phases("trigger"), "enter stay");
}

// ---- collisions -----------------------------------------------------------------------------

enum class Kind { Static, Kinematic, Dynamic };

// One row of the table: the kinds of two overlapping objects and the callbacks they should get.
// Only side a can be a trigger; side b is always solid.
struct PairCase {
  const char* name;
  Kind a, b;
  bool triggerA;
  bool collides;  // collision callbacks expected
  bool triggers;  // trigger callbacks expected
};

class PairRules : public PhysicsTest, public ::testing::WithParamInterface<PairCase> {
 protected:
  // A static side gets no Rigidbody at all. Gravity is off so that dynamic sides do not fall out
  // of the overlap. The box keeps its default size, which has to be large enough for two boxes 0.5
  // m apart to overlap.
  ContactLog* side(const std::string& name, Kind kind, const Vec3& pos, bool trigger) {
    Object* o = make(name);
    o->transform()->setPosition(pos);
    if (kind != Kind::Static) {
      auto* rb = o->addComponent<Rigidbody>();
      rb->isKinematic = kind == Kind::Kinematic;
      rb->useGravity = false;
    }
    auto* box = o->addComponent<BoxCollider>();
    box->isTrigger = trigger;
    return log(o);
  }
};

TEST_P(PairRules, DecideWhichCallbacksRun) {
  const PairCase& c = GetParam();
  ContactLog* a = side("a", c.a, Vec3(0), c.triggerA);
  ContactLog* b = side("b", c.b, Vec3(0.5f, 0, 0), false);
  steps(3);
  for (ContactLog* l : {a, b}) {
    EXPECT_EQ(l->count("collision-enter"), c.collides ? 1 : 0);
    EXPECT_EQ(l->count("trigger-enter"), c.triggers ? 1 : 0);
  }
  // first() is dereferenced here, so it is asked only in rows where an enter is expected.
  if (c.collides) {
    EXPECT_EQ(a->first("collision-enter")->other, "b");
    EXPECT_EQ(b->first("collision-enter")->other, "a");
  }
}

// The rows come down to two rules. Solid pairs collide only if at least one side is dynamic, so
// kinematic against static gives nothing. Pairs with a trigger fire if at least one side has a
// body, kinematic or dynamic. The row's name becomes part of the test's name, so it must be unique
// and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Table, PairRules,
    ::testing::Values(PairCase{"DynamicStatic", Kind::Dynamic, Kind::Static, false, true, false},
                      PairCase{"DynamicKinematic", Kind::Dynamic, Kind::Kinematic, false, true, false},
                      PairCase{"DynamicDynamic", Kind::Dynamic, Kind::Dynamic, false, true, false},
                      PairCase{"KinematicKinematic", Kind::Kinematic, Kind::Kinematic, false, false, false},
                      PairCase{"KinematicStatic", Kind::Kinematic, Kind::Static, false, false, false},
                      PairCase{"StaticStatic", Kind::Static, Kind::Static, false, false, false},
                      PairCase{"TriggerStaticWithStatic", Kind::Static, Kind::Static, true, false, false},
                      PairCase{"TriggerStaticWithKinematic", Kind::Static, Kind::Kinematic, true, false, true},
                      PairCase{"TriggerStaticWithDynamic", Kind::Static, Kind::Dynamic, true, false, true},
                      PairCase{"TriggerKinematicWithStatic", Kind::Kinematic, Kind::Static, true, false, true},
                      PairCase{"TriggerKinematicWithKinematic", Kind::Kinematic, Kind::Kinematic, true, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Contacts, LandingReportsTheOtherSideToBoth) {
  BoxCollider* ground = staticBox("ground", Vec3(0), Vec3(20, 1, 20));
  ContactLog* groundLog = log(ground);
  Rigidbody* ball = sphereBody("ball", Vec3(0, 2, 0), 0.5f);  // falls 1 m
  ContactLog* ballLog = log(ball);
  // The 1 m fall takes about 0.45 s, or 23 steps, which leaves over 30 steps of contact for the
  // stays.
  steps(60);
  // Asserted rather than expected because the collisions are read through first() below.
  ASSERT_EQ(ballLog->count("collision-enter"), 1);
  ASSERT_EQ(groundLog->count("collision-enter"), 1);
  EXPECT_GT(ballLog->count("collision-stay"), 10);
  EXPECT_EQ(ballLog->count("collision-exit"), 0);

  const Collision& onBall = ballLog->first("collision-enter")->collision;
  EXPECT_EQ(onBall.collider, ground);
  EXPECT_EQ(onBall.object, ground->object());
  // The ground has no body, so its side is identified by collider and object alone.
  EXPECT_EQ(onBall.rigidbody, nullptr);
  EXPECT_GT(onBall.normal.y, 0.99f);                 // from the ground towards the ball
  EXPECT_NEAR(onBall.point.y, 0.5f, 0.05f);
  // Impact speed of a 1 m fall, seen from the ball: the ground rushes up.
  EXPECT_NEAR(onBall.relativeVelocity.y, std::sqrt(2 * 9.81f * 1.0f), 0.4f);

  // The same contact from the ground's side: the normal and the relative velocity change sign, and
  // the body is now filled in.
  const Collision& onGround = groundLog->first("collision-enter")->collision;
  EXPECT_EQ(onGround.collider, ball->object()->getComponent<SphereCollider>());
  EXPECT_EQ(onGround.rigidbody, ball);
  EXPECT_LT(onGround.normal.y, -0.99f);
  EXPECT_LT(onGround.relativeVelocity.y, -3);
}

// The ball starts exactly at its resting height, so contact begins at once. Pushed up at 5 m/s it
// is about 0.8 m higher after the ten steps and has not come down again, so no second enter
// follows the exit.
TEST_F(Contacts, BouncingApartEndsWithExit) {
  staticBox("ground", Vec3(0), Vec3(20, 1, 20));
  Rigidbody* ball = sphereBody("ball", Vec3(0, 1.0f, 0), 0.5f);
  ContactLog* ballLog = log(ball);
  steps(5);
  ball->addForce(Vec3(0, 5, 0), ForceMode::VelocityChange);
  steps(10);
  EXPECT_EQ(ballLog->phases("collision"), "enter stay exit");
}

// The cart has the body but no collider, and its child has the collider but no body. Both objects
// hear the landing, while the ground is told of the child as collider and object and of the cart's
// body as rigidbody.
TEST_F(Contacts, ChildColliderReportsToItsObjectAndToTheBodysObject) {
  staticBox("ground", Vec3(0), Vec3(20, 1, 20));
  ContactLog* groundLog = log(eng().find("ground"));
  Object* cart = make("cart");
  cart->transform()->setPosition(Vec3(0, 2, 0));
  auto* rb = cart->addComponent<Rigidbody>();
  ContactLog* cartLog = log(cart);
  Object* skid = make("skid", cart);
  auto* skidBox = skid->addComponent<BoxCollider>();
  ContactLog* skidLog = log(skid);
  steps(60);
  EXPECT_EQ(cartLog->count("collision-enter", "ground"), 1);
  EXPECT_EQ(skidLog->count("collision-enter", "ground"), 1);
  const Collision& onGround = groundLog->first("collision-enter")->collision;
  EXPECT_EQ(onGround.collider, skidBox);
  EXPECT_EQ(onGround.object, skid);
  EXPECT_EQ(onGround.rigidbody, rb);
}

TEST_F(Contacts, DisabledColliderDoesNotCollide) {
  BoxCollider* ground = staticBox("ground", Vec3(0), Vec3(20, 1, 20));
  ground->setEnabled(false);
  Rigidbody* ball = sphereBody("ball", Vec3(0, 2, 0));
  ContactLog* ballLog = log(ball);
  steps(50);
  // Fifty steps are 1 s of free fall, about 4.9 m, so an unhindered ball ends near y = -2.9. One
  // held by the ground would stay above 0.
  EXPECT_LT(ball->transform()->position().y, -1);
  EXPECT_TRUE(ballLog->events.empty());
  // Nor does a disabled collider on a body.
  ground->setEnabled(true);
  // The ground is solid again and spans x = -10 to 10, so only the crate's own disabled collider
  // can let it through.
  Rigidbody* crate = boxBody("crate", Vec3(5, 2, 0));
  crate->object()->getComponent<BoxCollider>()->setEnabled(false);
  steps(50);
  EXPECT_LT(crate->transform()->position().y, -1);
}

// Hears only the end of a collision.
class ExitOnly : public Behaviour {
 public:
  int exits = 0;
  void onCollisionExit(const Collision&) override { ++exits; }
};

TEST_F(Contacts, ABehaviourAddedDuringAContactHearsItsStays) {
  staticBox("ground", Vec3(0), Vec3(20, 1, 20));
  Rigidbody* crate = boxBody("crate", Vec3(0, 1.0f, 0));
  steps(150);  // resting, asleep, and nobody listening
  ContactLog* late = log(crate);
  steps(3);
  // One stay per step, even though the body is asleep. No enter is made up for the late listener,
  // because the pair had already begun.
  EXPECT_EQ(late->count("collision-stay", "ground"), 3);
  EXPECT_EQ(late->count("collision-enter"), 0);
}

TEST_F(Contacts, ABehaviourHandlingOnlyTheExitGetsItAfterManyStays) {
  staticBox("ground", Vec3(0), Vec3(20, 1, 20));
  Rigidbody* crate = boxBody("crate", Vec3(0, 1.0f, 0));
  auto* exitOnly = crate->object()->addComponent<ExitOnly>();
  steps(150);
  EXPECT_EQ(exitOnly->exits, 0);
  // Moving the crate 4 m up breaks the contact without any force, and the next step must report
  // the exit.
  crate->transform()->setPosition(Vec3(0, 5, 0));
  steps(1);
  EXPECT_EQ(exitOnly->exits, 1);
  // It lands again: the enter and the stays are not its business, the next exit is.
  steps(100);
  // The 4 m fall takes about 0.9 s, or 45 steps, so the crate has been down for about half of the
  // 100 steps.
  crate->transform()->setPosition(Vec3(0, 5, 0));
  steps(1);
  EXPECT_EQ(exitOnly->exits, 2);
}

// Every delivery of a step, as (phase, lower collider id, higher collider id, receiving side).
struct Delivery {
  // 0 is enter, 1 stay and 2 exit, numbered in delivery order so that records can be compared
  // directly.
  int phase;
  std::uint64_t low, high;
  bool lowSide;
};
// Callbacks append to the last entry, so a test must add an entry before it runs each step. With
// an empty list, back() would be undefined.
std::vector<std::vector<Delivery>> g_deliveries;  // per step

// The slot fills the upper 32 bits, so ids order by slot first and by generation within a slot.
// Slot 2, generation 1 gives 0x200000001, which is above slot 1 with generation 9.
std::uint64_t idOf(const Collider& c) { return (std::uint64_t{c.slot()} << 32) | c.generation(); }

class DeliveryLog : public Behaviour {
 public:
  void onTriggerEnter(Collider& other) override { add(0, other); }
  void onTriggerStay(Collider& other) override { add(1, other); }
  void onTriggerExit(Collider& other) override { add(2, other); }

 private:
  // The receiver's id comes from the collider on its own object, so this log belongs on objects
  // with a single collider. Both sides of a pair store the same low and high and differ only in
  // lowSide.
  void add(int phase, Collider& other) {
    const std::uint64_t self = idOf(*object()->getComponent<Collider>()), them = idOf(other);
    g_deliveries.back().push_back({phase, std::min(self, them), std::max(self, them), self < them});
  }
};

TEST_F(Contacts, AStepDeliversEntersThenStaysThenExitsEachInPairOrderLowerSideFirst) {
  // The list is global and would otherwise keep the steps of an earlier run in the same process.
  g_deliveries.clear();
  // Three gates and a stream of balls through them, so that steps see several pairs begin,
  // go on and end at once.
  for (int g = 0; g < 3; ++g) staticBox("gate" + std::to_string(g), Vec3(0, 0, 3.0f * g), Vec3(2), true)
      ->object()->addComponent<DeliveryLog>();
  // Four waves of three balls, one ball per gate: i % 3 picks the gate and i / 3 the wave. Ball 4
  // starts at x = -2.8, z = 3. Waves are 0.8 m or 8 steps apart and each overlaps its gate for
  // about 25 steps, so later waves enter while earlier ones are still inside.
  for (int i = 0; i < 12; ++i) {
    Rigidbody* ball = sphereBody("ball" + std::to_string(i), Vec3(-2.0f - 0.8f * static_cast<float>(i / 3), 0, 3.0f * (i % 3)), 0.25f);
    ball->useGravity = false;
    ball->setVelocity(Vec3(5, 0, 0));
    ball->object()->addComponent<DeliveryLog>();
  }
  int busy = 0;  // steps with at least two pairs in each of two phases
  for (int s = 0; s < 80; ++s) {
    g_deliveries.emplace_back();
    steps(1);
    const std::vector<Delivery>& d = g_deliveries.back();
    // Asserted because the loop below reads records two at a time and would run past the end on an
    // odd count.
    ASSERT_EQ(d.size() % 2, 0u) << "step " << s;
    int perPhase[3] = {0, 0, 0};
    for (std::size_t i = 0; i < d.size(); i += 2) {
      // Both sides of a pair, one after the other, the lower id first.
      EXPECT_EQ(d[i].phase, d[i + 1].phase);
      EXPECT_EQ(d[i].low, d[i + 1].low);
      EXPECT_EQ(d[i].high, d[i + 1].high);
      EXPECT_TRUE(d[i].lowSide && !d[i + 1].lowSide) << "step " << s;
      ++perPhase[d[i].phase];
      if (i == 0) continue;
      // Two records back is the same side of the previous pair.
      const Delivery& prev = d[i - 2];
      // Tuples compare by phase first, then low, then high: (0, 5, 9) may come before (1, 2, 3).
      // The strict comparison also rejects a pair delivered twice in one phase.
      EXPECT_TRUE(std::tie(prev.phase, prev.low, prev.high) < std::tie(d[i].phase, d[i].low, d[i].high))
          << "step " << s << ", pair " << i / 2;
    }
    // Adds 1 when at least two phases each had two or more pairs. Counts of {3, 3, 0} add 1 and
    // {3, 0, 0} add 0.
    busy += std::count_if(perPhase, perPhase + 3, [](int n) { return n >= 2; }) >= 2;
  }
  EXPECT_GE(busy, 3);  // the order above was tested where it matters
}

// Destroys objects from inside callbacks.
class Destroyer : public Behaviour {
 public:
  // True destroys the object on the far side of the contact, false the one this behaviour sits on.
  bool destroyOther = true;
  int enters = 0;
  void onTriggerEnter(Collider& other) override {
    // Counted before the destroy call, which may be aimed at this behaviour's own object.
    ++enters;
    Engine::get().destroy(destroyOther ? other.object() : object());
  }
  void onCollisionEnter(const Collision& c) override {
    ++enters;
    Engine::get().destroy(destroyOther ? c.object : object());
  }
};

TEST_F(Contacts, DestroyingTheOtherObjectInACallbackIsSafe) {
  BoxCollider* gate = staticBox("gate", Vec3(0), Vec3(2), true);
  auto* destroyer = gate->object()->addComponent<Destroyer>();
  ContactLog* gateLog = log(gate);
  Rigidbody* ball = sphereBody("ball", Vec3(0), 0.25f);
  ball->useGravity = false;
  // Tells whether the object still exists, which the raw ball pointer cannot do after the step.
  Ref<Object> ballRef(ball->object());
  // Gives the destroyed side a listener too, so there is a receiver whose object goes away around
  // its own delivery.
  log(ball);
  steps(1);
  EXPECT_EQ(destroyer->enters, 1);
  EXPECT_FALSE(ballRef);
  steps(5);
  // The pair ended with the ball; nothing more was delivered about it.
  EXPECT_EQ(gateLog->phases("trigger"), "enter");
  EXPECT_TRUE(loggedErrors().empty());
  // The gate still works for the next visitor.
  Rigidbody* next = sphereBody("next", Vec3(0), 0.25f);
  next->useGravity = false;
  steps(1);
  EXPECT_EQ(destroyer->enters, 2);
}

TEST_F(Contacts, DestroyingBothSidesInTheSameStepIsSafe) {
  staticBox("ground", Vec3(0), Vec3(20, 1, 20));
  // Two balls land together; each destroys itself and the ground on impact.
  for (float x : {-1.0f, 1.0f}) {
    Rigidbody* ball = sphereBody(x < 0 ? "left" : "right", Vec3(x, 1.2f, 0), 0.5f);
    // Each ball carries two Destroyers. This one takes the ball itself, and the next keeps the
    // default and takes the ground.
    ball->object()->addComponent<Destroyer>()->destroyOther = false;
    ball->object()->addComponent<Destroyer>();
  }
  auto* groundDestroyer = eng().find("ground")->addComponent<Destroyer>();
  // The ground also destroys itself, so in one step it can be asked to go by its own behaviour and
  // by both balls.
  groundDestroyer->destroyOther = false;
  steps(30);
  EXPECT_EQ(eng().find("ground"), nullptr);
  EXPECT_EQ(eng().find("left"), nullptr);
  EXPECT_EQ(eng().find("right"), nullptr);
  // Further steps with all three objects gone, to bring out errors from anything still referring
  // to them.
  steps(5);
  EXPECT_TRUE(loggedErrors().empty());
}

}  // namespace
}  // namespace aero::test

using aero::test::Destroyer;
// The macro is used at global scope with the bare class name, so the using line above has to bring
// the name there first.
AERO_REGISTER(Destroyer, Behaviour) {}
using aero::test::ExitOnly;
AERO_REGISTER(ExitOnly, Behaviour) {}
using aero::test::DeliveryLog;
AERO_REGISTER(DeliveryLog, Behaviour) {}
