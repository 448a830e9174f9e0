// Trigger areas and collisions: collected during the step, delivered after it once per pair
// and phase to both sides, with the other side's collider, object and body.
#include "physics2d/fixture2d.h"

namespace aero::test {
namespace {

using Contacts = Physics2DTest;

// Drives 2D bodies and bare colliders into trigger areas and solid walls, then reads from contact
// logs on both sides what was delivered. The logs are components attached before the steps run;
// they record phases with the other side's data, and phases() folds a run of equal events into one
// word. The first part crosses kinds of mover with kinds of area, the middle covers disabled
// colliders, and the last destroys things from inside the callbacks. Handles of type Ref are used
// there because the objects they name may be gone when the test looks again.
enum class Mover {
  KinematicByTransform,  // the drive-out: the transform is written every frame
  KinematicByMove,
  DynamicByVelocity,
  DynamicByMove,
  NoBodyByTransform  // a bare collider: no body on either side
};
// StaticCollider is a collider with no body at all, while StaticBody carries a body of the static
// type. Neither makes a pair with a bare mover, as the last two rows of the table show.
enum class Area { StaticCollider, KinematicBody, StaticBody, DynamicBody };

struct DriveCase {
  const char* name;
  Mover mover;
  Area area;
  // When false, neither side may hear anything, collisions included.
  bool fires;
};

class DriveThroughArea : public Physics2DTest, public ::testing::WithParamInterface<DriveCase> {};

TEST_P(DriveThroughArea, EnterOnceStayWhileInsideExitOnce) {
  const DriveCase& c = GetParam();
  // The area spans x 4..6; the mover (x -0.5..0.5 at the start) drives right at 5 units/s.
  Component* area = nullptr;
  if (c.area == Area::StaticCollider) {
    area = staticBox("zone", Vec2(5, 0), Vec2(2, 2), true);
  } else {
    BodyType2D type = c.area == Area::KinematicBody ? BodyType2D::Kinematic
                      : c.area == Area::StaticBody  ? BodyType2D::Static
                                                    : BodyType2D::Dynamic;
    Rigidbody2D* rb = box("zone", Vec2(5, 0), Vec2(2, 2), type);
    // The helper makes a box with a collider, which is turned into an area here, before the first
    // step.
    rb->getComponent<BoxCollider2D>()->isTrigger = true;
    area = rb;
  }
  Object* car = nullptr;
  // Stays null for the bare collider, whose case below moves the transform and leaves this alone.
  Rigidbody2D* rb = nullptr;
  if (c.mover == Mover::NoBodyByTransform) {
    car = staticBox("car", Vec2(0, 0))->object();
  } else {
    bool kinematic = c.mover == Mover::KinematicByTransform || c.mover == Mover::KinematicByMove;
    rb = box("car", Vec2(0, 0), Vec2(1, 1), kinematic ? BodyType2D::Kinematic : BodyType2D::Dynamic);
    car = rb->object();
  }
  ContactLog2D* carLog = log(car);
  ContactLog2D* areaLog = log(area);

  const float speed = 5;
  for (int frame = 0; frame < 150; ++frame) {  // 2.5 s: x 0 .. 12.5
    float dt = static_cast<float>(kFrame);
    // Read afresh in each frame. When a frame has no physics step, a movePosition target is
    // computed again from the same place, so that frame's travel is lost; a written transform
    // keeps it.
    Vec3 p = car->transform()->position();
    switch (c.mover) {
      case Mover::KinematicByTransform:
      case Mover::NoBodyByTransform: car->transform()->translate(Vec3(speed * dt, 0, 0)); break;
      case Mover::KinematicByMove:
      case Mover::DynamicByMove: rb->movePosition(Vec2(p.x + speed * dt, p.y)); break;
      case Mover::DynamicByVelocity: rb->setVelocity(Vec2(speed, 0)); break;
    }
    step(1, kFrame);
  }
  // The car's left face clears the area at x = 6.5. Without this check, a missing exit could just
  // mean that the car had not got through.
  ASSERT_GT(car->transform()->position().x, 7) << "the mover left the area";

  if (!c.fires) {
    EXPECT_TRUE(carLog->events.empty());
    EXPECT_TRUE(areaLog->events.empty());
    return;
  }
  EXPECT_EQ(carLog->count("trigger-enter", "zone"), 1);
  EXPECT_EQ(areaLog->count("trigger-enter", "car"), 1);
  EXPECT_EQ(carLog->count("trigger-exit", "zone"), 1);
  EXPECT_EQ(areaLog->count("trigger-exit", "car"), 1);
  // Some thirty stays appear as the single word here; their number is checked separately below.
  EXPECT_EQ(areaLog->phases("trigger"), "enter stay exit");
  EXPECT_EQ(carLog->phases("trigger"), "enter stay exit");
  EXPECT_EQ(carLog->count("collision-enter"), 0) << "a trigger never collides";
  // Inside for (2 + 1) / 5 = 0.6 s: about 30 steps of stay (a move-to-position mover loses
  // the frames without a step, and takes a sixth longer).
  EXPECT_GE(areaLog->count("trigger-stay"), 27);
  // A mover that loses one frame in six travels at about 4.17 units/s and needs 0.72 s for the 3
  // units, or 36 steps, which the upper bound has to allow.
  EXPECT_LE(areaLog->count("trigger-stay"), 38);
  // The enter comes in the first step after the shapes begin to overlap (the car's right
  // face past 4); up to two frames of travel can come between steps.
  float carAtEnter = carLog->first("trigger-enter")->selfPosition.x;
  EXPECT_GT(carAtEnter + 0.5f, 4.0f);
  // Two frames of travel are 2 * 5 / 60, about 0.17, so the right face must be between 4 and about
  // 4.17 at the enter.
  EXPECT_LT(carAtEnter + 0.5f, 4.0f + 2 * speed * static_cast<float>(kFrame) + 1e-3f);
  EXPECT_EQ(carLog->first("trigger-enter")->otherCollider, area->getComponent<Collider2D>());
  EXPECT_EQ(areaLog->first("trigger-enter")->otherCollider, car->getComponent<Collider2D>());
}

// The two rows that stay silent have no kinematic or dynamic body on either side. A bare collider
// does fire against a kinematic area, because the area's body is enough for the pair.
INSTANTIATE_TEST_SUITE_P(
    Movers, DriveThroughArea,
    ::testing::Values(
        DriveCase{"KinematicByTransformIntoStatic", Mover::KinematicByTransform, Area::StaticCollider, true},
        DriveCase{"KinematicByMoveIntoStatic", Mover::KinematicByMove, Area::StaticCollider, true},
        DriveCase{"DynamicByVelocityIntoStatic", Mover::DynamicByVelocity, Area::StaticCollider, true},
        DriveCase{"DynamicByMoveIntoStatic", Mover::DynamicByMove, Area::StaticCollider, true},
        DriveCase{"KinematicIntoKinematicArea", Mover::KinematicByTransform, Area::KinematicBody, true},
        DriveCase{"KinematicIntoStaticBodyArea", Mover::KinematicByMove, Area::StaticBody, true},
        DriveCase{"BareColliderIntoMovingArea", Mover::NoBodyByTransform, Area::KinematicBody, true},
        DriveCase{"DynamicIntoDynamicArea", Mover::DynamicByVelocity, Area::DynamicBody, true},
        DriveCase{"BareColliderIntoStaticArea", Mover::NoBodyByTransform, Area::StaticCollider, false},
        DriveCase{"BareColliderIntoStaticBodyArea", Mover::NoBodyByTransform, Area::StaticBody, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Contacts, LyingFlushAgainstAnAreaIsNotInsideIt) {
  staticBox("zone", Vec2(5, 0), Vec2(2, 2), true);
  // The car's right face is at 3.5 + 0.5 = 4, exactly where the area begins, so they touch without
  // overlapping. The later move to 3.51 makes an overlap of 0.01, which is enough to enter.
  Rigidbody2D* car = box("car", Vec2(3.5f, 0), Vec2(1, 1), BodyType2D::Kinematic);
  ContactLog2D* l = log(car);
  steps(5);
  EXPECT_TRUE(l->events.empty());
  car->transform()->setPosition(Vec3(3.51f, 0, 0));
  steps(1);
  EXPECT_EQ(l->count("trigger-enter", "zone"), 1);
}

TEST_F(Contacts, AreaOverlappingAtTheStartEntersOnTheFirstStep) {
  staticBox("zone", Vec2(0, 0), Vec2(4, 4), true);
  Rigidbody2D* car = box("car", Vec2(0, 0), Vec2(1, 1), BodyType2D::Kinematic);
  ContactLog2D* l = log(car);
  steps(1);
  EXPECT_EQ(l->phases("trigger"), "enter");
  // The first step gave the enter without a stay, so three more steps give exactly three stays.
  steps(3);
  EXPECT_EQ(l->count("trigger-enter"), 1);
  EXPECT_EQ(l->count("trigger-stay"), 3);
}

TEST_F(Contacts, CollisionEnterAndExitOnBothSidesWithTheOtherSide) {
  Rigidbody2D* car = box("car", Vec2(0, 0));
  Rigidbody2D* blocker = box("blocker", Vec2(3, 0), Vec2(1, 1), BodyType2D::Kinematic);
  BoxCollider2D* wall = staticBox("wall", Vec2(-3, 0));
  ContactLog2D* carLog = log(car);
  ContactLog2D* blockerLog = log(blocker);
  ContactLog2D* wallLog = log(wall);

  // The blocker's left face is at 2.5, so the car is held near x = 2 while its target goes on to
  // 5. The log shows no collision stay for the time it presses.
  drag(car, Vec2(0, 0), Vec2(5, 0), 30, 30);  // pressed against the blocker for a while
  EXPECT_EQ(carLog->phases("collision"), "enter");
  EXPECT_EQ(carLog->count("collision-enter"), 1) << "once, however long it presses";
  EXPECT_EQ(blockerLog->count("collision-enter"), 1);
  const Contact2DEvent* mine = carLog->first("collision-enter");
  EXPECT_EQ(mine->collision.collider, blocker->getComponent<Collider2D>());
  EXPECT_EQ(mine->collision.object, blocker->object());
  EXPECT_EQ(mine->collision.rigidbody, blocker);
  EXPECT_LT(mine->collision.relativeVelocity.x, -1) << "the blocker's velocity minus the car's";
  const Contact2DEvent* theirs = blockerLog->first("collision-enter");
  EXPECT_EQ(theirs->collision.collider, car->getComponent<Collider2D>());
  EXPECT_EQ(theirs->collision.rigidbody, car);
  // Each side sees the other's velocity minus its own, so the two values are opposite.
  EXPECT_FLOAT_EQ(theirs->collision.relativeVelocity.x, -mine->collision.relativeVelocity.x);

  // Starts from where the car really stopped, not from the earlier target it could not reach. The
  // wall's right face at -2.5 then stops it near x = -2.
  drag(car, pos(car), Vec2(-5, 0), 60, 30);  // back off, across, into the wall
  EXPECT_EQ(carLog->phases("collision"), "enter exit enter");
  EXPECT_EQ(blockerLog->phases("collision"), "enter exit");
  EXPECT_EQ(wallLog->phases("collision"), "enter");
  EXPECT_EQ(carLog->events.back().collision.rigidbody, nullptr) << "the wall has no body";
  EXPECT_EQ(carLog->events.back().collision.object, wall->object());
}

TEST_F(Contacts, NoCollisionWithoutADynamicBody) {
  Rigidbody2D* a = box("a", Vec2(0, 0), Vec2(1, 1), BodyType2D::Kinematic);
  // The boxes overlap from the start, and the static one overlaps both. Ten moves of 0.05 bring
  // the first right onto the second, still without a contact.
  Rigidbody2D* b = box("b", Vec2(0.5f, 0), Vec2(1, 1), BodyType2D::Kinematic);
  staticBox("c", Vec2(0, 0.5f));
  ContactLog2D* la = log(a);
  ContactLog2D* lb = log(b);
  for (int i = 0; i < 10; ++i) {
    a->movePosition(pos(a) + Vec2(0.05f, 0));
    steps(1);
  }
  EXPECT_TRUE(la->events.empty());
  EXPECT_TRUE(lb->events.empty());
  EXPECT_EQ(pos(b), Vec2(0.5f, 0)) << "kinematic bodies pass through each other";
}

TEST_F(Contacts, FallingBodyEntersOnceAndRests) {
  BoxCollider2D* ground = staticBox("ground", Vec2(0, 0), Vec2(20, 1));
  Rigidbody2D* crate = box("crate", Vec2(0, 3), Vec2(1, 1), BodyType2D::Dynamic, 1);
  ContactLog2D* l = log(crate);
  ContactLog2D* g = log(ground);
  steps(150);
  // The ground's top at 0.5 plus half the crate's height gives a centre of 1.
  EXPECT_NEAR(pos(crate).y, 1.0f, 0.02f);
  EXPECT_EQ(l->phases("collision"), "enter");
  EXPECT_EQ(l->count("collision-enter"), 1);
  EXPECT_EQ(g->count("collision-enter", "crate"), 1);
  // Positive because the ground's velocity, zero, has the crate's downward velocity subtracted
  // from it.
  EXPECT_GT(l->first("collision-enter")->collision.relativeVelocity.y, 3) << "falling at ~-5.5";
}

TEST_F(Contacts, CallbacksReachTheBodysObjectForAChildCollider) {
  Object* carObj = make("car");
  auto* rb = carObj->addComponent<Rigidbody2D>();
  // Leaves the drag as the one thing that moves the car, which has no collider of its own.
  rb->gravityScale = 0;
  Object* bumper = make("bumper", carObj);
  bumper->transform()->setLocalPosition(Vec3(0, 1, 0));
  bumper->addComponent<BoxCollider2D>()->isTrigger = true;
  staticBox("zone", Vec2(0, 3), Vec2(1, 1), true);  // only the bumper reaches it
  box("post", Vec2(0, 3), Vec2(0.2f, 0.2f), BodyType2D::Kinematic);
  ContactLog2D* carLog = log(carObj);
  ContactLog2D* bumperLog = log(bumper);
  // At the end the bumper's centre is at 1.8 + 1 = 2.8, inside the area's span of 2.5 to 3.5.
  drag(rb, Vec2(0, 0), Vec2(0, 1.8f), 20);
  EXPECT_EQ(carLog->count("trigger-enter", "zone"), 1);
  EXPECT_EQ(bumperLog->count("trigger-enter", "zone"), 1);
  EXPECT_EQ(carLog->count("trigger-enter", "post"), 1) << "a trigger meets a body's collider too";
  // The child has to be carried along with the body, keeping its local offset of 1.
  EXPECT_FLOAT_EQ(pos(rb).y, pos(bumper->transform()).y - 1);
}

TEST_F(Contacts, DisabledBehavioursGetNothingEnabledOnesGetEverything) {
  Rigidbody2D* car = box("car", Vec2(0, 0), Vec2(1, 1), BodyType2D::Kinematic);
  staticBox("zone", Vec2(0, 0), Vec2(4, 4), true);
  // Two listeners sit on one object, so the enabled flag of the listener is the single difference
  // between them.
  ContactLog2D* on = log(car);
  ContactLog2D* off = log(car);
  off->setEnabled(false);
  steps(2);
  EXPECT_EQ(on->phases("trigger"), "enter stay");
  EXPECT_TRUE(off->events.empty());
}

// ---- disabled colliders ---------------------------------------------------------------------

enum class Disable { ColliderFlag, ObjectInactive, ParentInactive };

// Runs the tests once for each way of taking a collider out of the world. Objects to be switched
// must come from holder(), because in the ParentInactive row set() works through the parent, and
// holder() is what supplies one.
class DisabledCollider : public Physics2DTest, public ::testing::WithParamInterface<Disable> {
 protected:
  // The collider of `o` out of the world the way the row says; back in with `on`.
  static void set(Object* o, bool on) {
    switch (GetParam()) {
      case Disable::ColliderFlag: o->getComponent<Collider2D>()->setEnabled(on); break;
      case Disable::ObjectInactive: o->setActive(on); break;
      case Disable::ParentInactive: o->parent()->setActive(on); break;
    }
  }
  Object* holder(const std::string& name) {
    Object* o = make(name);
    // Returns the child, named with "-part", in the parent row and the object itself otherwise.
    // Tests therefore compare pointers rather than names.
    return GetParam() == Disable::ParentInactive ? make(name + "-part", o) : o;
  }
};

TEST_P(DisabledCollider, IsIgnoredByQueries) {
  Object* front = holder("front");
  front->transform()->setPosition(Vec3(0, 0, -1));
  front->addComponent<BoxCollider2D>()->size = Vec2(2, 2);
  Object* back = make("back");
  back->addComponent<BoxCollider2D>()->size = Vec2(4, 4);
  Object* below = make("below");
  below->transform()->setPosition(Vec3(0, -5, 0));
  below->addComponent<BoxCollider2D>();

  // Both boxes cover the origin; the front one, at z = -1, is the answer.
  EXPECT_EQ(Physics2D::overlapPoint(Vec2(0, 0))->object(), front);
  set(front, false);
  EXPECT_EQ(Physics2D::overlapPoint(Vec2(0, 0))->object(), back) << "at once, without a step";
  // With the front box out, the ray down from y = 3 meets the top of the back box at y = 2.
  auto hit = Physics2D::raycast(Vec2(0, 3), Vec2(0, -1));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object, back);
  // Switched off by its own flag whatever the row, since it was not made by holder(). Nothing is
  // left at the origin then, and the ray goes on to the box below.
  back->getComponent<Collider2D>()->setEnabled(false);
  hit = Physics2D::raycast(Vec2(0, 3), Vec2(0, -1));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object, below);
  EXPECT_EQ(Physics2D::overlapPoint(Vec2(0, 0)), nullptr);
  set(front, true);
  EXPECT_EQ(Physics2D::overlapPoint(Vec2(0, 0))->object(), front);
  EXPECT_EQ(Physics2D::raycast(Vec2(0, 3), Vec2(0, -1))->object, front);
}

TEST_P(DisabledCollider, IsIgnoredByContactsAndEndsTheOnesItHad) {
  Object* zone = holder("zone");
  zone->transform()->setPosition(Vec3(0, 0, 0));
  auto* area = zone->addComponent<BoxCollider2D>();
  area->size = Vec2(4, 4);
  area->isTrigger = true;
  Rigidbody2D* car = box("car", Vec2(0, 0), Vec2(1, 1), BodyType2D::Kinematic);
  ContactLog2D* l = log(car);
  set(zone, false);
  steps(3);
  EXPECT_TRUE(l->events.empty()) << "a disabled area is not entered";
  set(zone, true);
  // Coming back counts as a new meeting: an enter in the first step, then a stay.
  steps(2);
  EXPECT_EQ(l->phases("trigger"), "enter stay");
  set(zone, false);
  // The exit is delivered by the next step although the collider is already out of the world, and
  // the steps after it must not repeat it.
  steps(1);
  EXPECT_EQ(l->phases("trigger"), "enter stay exit") << "leaving the world ends the overlap";
  EXPECT_EQ(l->count("trigger-exit"), 1);
  steps(3);
  EXPECT_EQ(l->count("trigger-exit"), 1);

  // A disabled floor lets a body fall through.
  Object* floor = holder("floor");
  floor->transform()->setPosition(Vec3(10, 0, 0));
  floor->addComponent<BoxCollider2D>()->size = Vec2(4, 1);
  Rigidbody2D* ball = circle("ball", Vec2(10, 2), 0.5f, BodyType2D::Dynamic, 1);
  ContactLog2D* bl = log(ball);
  set(floor, false);
  // Fifty steps are one second, in which the ball falls about 4.9 from y = 2. It ends near -2.9,
  // well past the floor's top at 0.5.
  steps(50);
  EXPECT_LT(pos(ball).y, -2);
  EXPECT_EQ(bl->count("collision-enter"), 0);
}

INSTANTIATE_TEST_SUITE_P(Ways, DisabledCollider,
                         ::testing::Values(Disable::ColliderFlag, Disable::ObjectInactive,
                                           Disable::ParentInactive),
                         [](const auto& info) {
                           // The printed name of a test comes from here, so a new value of the
                           // enum needs a case of its own; otherwise it gets the "?" below, which
                           // GoogleTest does not accept as a name.
                           switch (info.param) {
                             case Disable::ColliderFlag: return std::string("ColliderFlag");
                             case Disable::ObjectInactive: return std::string("ObjectInactive");
                             case Disable::ParentInactive: return std::string("ParentInactive");
                           }
                           return std::string("?");
                         });

// ---- destroying things from callbacks -------------------------------------------------------

// Destroys what its trigger or collision callbacks name: the other object, its own object,
// the other collider or the other body.
class Wrecker : public Behaviour {
 public:
  // Declares the choices and the member holding the choice in one go. The tests set it right after
  // adding the component, before the first step.
  enum What { Other, Self, OtherCollider, OtherBody, DisableOther } what = Other;
  int calls = 0;
  void hit(Collider2D& other) {
    ++calls;
    switch (what) {
      case Other: engine().destroy(other.object()); break;
      case Self: engine().destroy(object()); break;
      case OtherCollider: engine().destroy(&other); break;
      case OtherBody:
        // The other side may be a bare collider, for which there is no body to destroy.
        if (auto* rb = other.attachedRigidbody()) engine().destroy(rb);
        break;
      case DisableOther: other.setEnabled(false); break;
    }
  }
  // Both kinds of enter lead to the same action, so one table can cover areas and walls.
  void onTriggerEnter2D(Collider2D& other) override { hit(other); }
  void onCollisionEnter2D(const Collision2D& c) override { hit(*c.collider); }
};

}  // namespace
}  // namespace aero::test

using aero::test::Wrecker;
// Stands outside the namespaces, which are closed above and opened again below; the using
// declaration lets it name the class without a prefix.
AERO_REGISTER(Wrecker, Behaviour) {}

namespace aero::test {
namespace {

// One row of the table: what the zone does to what it meets, and what must be left afterwards. The
// last three fields are not independent choices but follow from which part of the pair was
// removed.
struct WreckCase {
  const char* name;
  Wrecker::What what;
  bool trigger;      // a trigger area, or a solid wall
  bool mutual;       // the cars wreck the zone as well
  int zoneExits;     // exits the zone sees for the three cars (destroyed sides end silently)
  bool carsSurvive;
  bool carsPass;     // pushed on after the meeting, the cars end up beyond the zone
};

class DestroyInCallback : public Physics2DTest, public ::testing::WithParamInterface<WreckCase> {};

TEST_P(DestroyInCallback, DoesNotCrashAndLaterEventsSkipTheDead) {
  const WreckCase& c = GetParam();
  // Three cars reach the zone (x -1..1) in the same step; the zone wrecks what it meets.
  BoxCollider2D* zoneCollider = staticBox("zone", Vec2(0, 0), Vec2(2, 6), c.trigger);
  // A Ref tests false once its object has been destroyed, which is how the checks at the end tell
  // the dead from the living. A plain pointer would dangle.
  Ref<Object> zone = zoneCollider->object();
  zone->addComponent<Wrecker>()->what = c.what;
  Ref<ContactLog2D> zoneLog = log(zone.get());
  std::vector<Ref<Object>> cars;
  std::vector<Ref<ContactLog2D>> carLogs;
  for (int i = 0; i < 3; ++i) {
    // The cars start at y = -2, 0 and 2, within the zone's span of -3 to 3. With the same x and
    // speed they arrive in the same step, so the first callback acts while the other two are still
    // to be delivered.
    Rigidbody2D* rb = box("car" + std::to_string(i), Vec2(-3, -2.0f + 2.0f * static_cast<float>(i)));
    rb->setVelocity(Vec2(10, 0));
    if (c.mutual) rb->object()->addComponent<Wrecker>()->what = Wrecker::Other;
    carLogs.emplace_back(log(rb));
    cars.emplace_back(rb->object());
  }
  const char* kind = c.trigger ? "trigger" : "collision";
  std::string enter = std::string(kind) + "-enter", exit = std::string(kind) + "-exit";
  for (int i = 0; i < 60; ++i) {
    steps(1);
    // Everything still standing can be queried between steps.
    Physics2D::raycastAll(Vec2(-10, 0), Vec2(1, 0));
    // The results are dropped: the queries are made to show that destroyed colliders have left
    // nothing behind that a query would trip over.
    Physics2D::overlapPoint(Vec2(0, 0));
  }

  // Pushed on again: whatever lost its wall or its collider drives through now.
  for (auto& car : cars)
    if (car)
      if (auto* rb = car->getComponent<Rigidbody2D>()) rb->setVelocity(Vec2(10, 0));
  // At 10 units/s, 40 steps carry a free car 8 units. One held at the wall, at about x = -1.5,
  // ends near 6.5, well past the limit of 2 used below.
  steps(40);

  // Returns before the log is read, because the zone's log went with the zone.
  if (c.mutual) {
    EXPECT_FALSE(zone);
    for (auto& car : cars) EXPECT_FALSE(car);
    return;
  }
  // Here too the log is gone with its object, so the zone's counts are checked in the other branch
  // alone.
  if (c.what == Wrecker::Self) {
    EXPECT_FALSE(zone);
  } else {
    ASSERT_TRUE(zoneLog);
    // Destruction waits for the end of the frame, so the first callback must not cost the other
    // two cars their enter.
    EXPECT_EQ(zoneLog->count(enter), 3) << "all three in the step they arrived";
    EXPECT_EQ(zoneLog->count(exit), c.zoneExits);
  }
  for (std::size_t i = 0; i < cars.size(); ++i) {
    if (!c.carsSurvive) {
      EXPECT_FALSE(cars[i]) << "destroyed at the end of the frame it entered";
      continue;
    }
    ASSERT_TRUE(cars[i]);
    float x = cars[i]->transform()->position().x;
    // A car without its body can't be pushed on, so its collider stays where the meeting left it,
    // with its centre left of x = -1. The others kept their body and lost either the wall or their
    // own collider, so they get through.
    if (c.carsPass) {
      EXPECT_GT(x, 2) << cars[i]->name();
    } else {
      EXPECT_LT(x, -1) << cars[i]->name();
    }
    if (c.what == Wrecker::Self) {
      // They met the zone before it went; its end is silent.
      EXPECT_EQ(carLogs[i]->count(enter), 1);
      EXPECT_EQ(carLogs[i]->count(exit), 0);
    }
  }
}

// Compare OtherCollider with DisableOther: the car survives and passes in both, but a destroyed
// collider ends its pair silently with 0 exits, while a disabled one still exists and gives 3. The
// same outcomes are asked of areas and of solid walls.
INSTANTIATE_TEST_SUITE_P(
    Cases, DestroyInCallback,
    ::testing::Values(
        WreckCase{"TriggerDestroysOther", Wrecker::Other, true, false, 0, false, false},
        WreckCase{"TriggerDestroysSelf", Wrecker::Self, true, false, 0, true, true},
        WreckCase{"TriggerDestroysOtherCollider", Wrecker::OtherCollider, true, false, 0, true, true},
        // Without its body the car's collider is static: no body on either side, so it ends.
        WreckCase{"TriggerDestroysOtherBody", Wrecker::OtherBody, true, false, 3, true, false},
        WreckCase{"TriggerDisablesOther", Wrecker::DisableOther, true, false, 3, true, true},
        WreckCase{"TriggerMutual", Wrecker::Other, true, true, 0, false, false},
        WreckCase{"CollisionDestroysOther", Wrecker::Other, false, false, 0, false, false},
        WreckCase{"CollisionDestroysSelf", Wrecker::Self, false, false, 0, true, true},
        WreckCase{"CollisionDestroysOtherCollider", Wrecker::OtherCollider, false, false, 0, true, true},
        WreckCase{"CollisionDestroysOtherBody", Wrecker::OtherBody, false, false, 3, true, false},
        WreckCase{"CollisionDisablesOther", Wrecker::DisableOther, false, false, 3, true, true},
        WreckCase{"CollisionMutual", Wrecker::Other, false, true, 0, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace aero::test
