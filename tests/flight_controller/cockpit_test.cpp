// The yoke and the steering visual that follow the stick, and the control reveal volume.
#include "flight/aircraft_handle.h"
#include "flight/joy_btns_on.h"
#include "flight/staring_rotation.h"
#include "flight/yoke.h"
#include "platform/physics/physics.h"
#include "support/harness.h"

namespace aero::test {
namespace {

// Feeds known stick positions to the yoke and the steering visual, and moves a body into the
// reveal volume, then compares local poses and active flags. The stick is the static
// Aircraft_Handle::position, which the tests write directly before stepping or steering. In the
// yoke and reveal tests the components are set up on inactive objects, so they start with their
// final fields and pose.
class FlightCockpit : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    setTagList({"Untagged", "Player", "Water"});
  }
};

// A quaternion and its negative are the same rotation, hence the absolute value. The tolerance
// lets through a difference of about 0.16 degrees.
bool sameRotation(const Quat& a, const Quat& b) { return std::abs(glm::dot(a, b)) > 1 - 1e-6f; }

TEST_F(FlightCockpit, YokeSlidesAndTurnsAfterTheStick) {
  Object* o = make("Yoke");
  o->setActive(false);
  // The yoke moves relative to this pose, so a pose other than zero shows that its offsets are
  // added and do not replace it.
  o->transform()->setLocalPosition({1, 2, 3});
  o->transform()->setLocalEulerAngles({10, 20, 0});
  auto* yoke = o->addComponent<Yoke>();
  o->setActive(true);
  const Quat initial = o->transform()->localRotation();
  Aircraft_Handle::position = {0.5f, 1};
  step(1, 0.1);
  // pitch = Lerp(0, 1 x 0.3, 0.1); roll = Lerp(0, -0.5 x 30, 0.1).
  EXPECT_TRUE(math::same(o->transform()->localPosition(), Vec3(1, 2 + 0.03f, 3)));
  EXPECT_TRUE(sameRotation(o->transform()->localRotation(), initial * math::angleAxis(-1.5f, {0, 0, 1})));
  step(1, 0.1);
  // The second frame covers a tenth of what is left: 0.03 + (0.3 - 0.03) x 0.1 = 0.057.
  EXPECT_NEAR(o->transform()->localPosition().y, 2 + 0.03f + 0.27f * 0.1f, 1e-5f);
  EXPECT_FLOAT_EQ(yoke->PitchAxis.y, 1) << "normalised before the first frame";

  Aircraft_Handle::position = {0, 0};
  // Each frame keeps 0.9 of the offset, so after 200 frames less than a billionth of it remains.
  step(200, 0.1);
  EXPECT_TRUE(math::same(o->transform()->localPosition(), Vec3(1, 2, 3)));
  EXPECT_TRUE(sameRotation(o->transform()->localRotation(), initial));
}

TEST_F(FlightCockpit, YokeAxesComeFromTheScene) {
  Object* o = make("Yoke");
  o->setActive(false);
  auto* yoke = o->addComponent<Yoke>();
  // The axes are not unit length on purpose: without normalising, the slide would be 0.5 instead
  // of 1 x 1 x 0.25 = 0.25.
  yoke->PitchAxis = {0, 0, 2};
  yoke->RollAxis = {0, 3, 0};
  yoke->MaxPitchTranslationMeters = 1;
  yoke->MaxRollDeflectionDegrees = 10;
  o->setActive(true);
  Aircraft_Handle::position = {-1, 1};
  step(1, 0.25);
  EXPECT_TRUE(math::same(o->transform()->localPosition(), Vec3(0, 0, 0.25f)));
  EXPECT_TRUE(sameRotation(o->transform()->localRotation(), math::angleAxis(2.5f, {0, 1, 0})));
}

TEST_F(FlightCockpit, SteeringVisualTurnsAndSlidesByTheStick) {
  Object* o = make("Wheel");
  auto* steer = o->addComponent<staring_rotation>();
  Aircraft_Handle::position = {10, 2};
  steer->steer();
  EXPECT_TRUE(math::same(o->transform()->localPosition(), Vec3(0, 0, 2)));
  EXPECT_NEAR(o->transform()->localEulerAngles().z, 350, 1e-3f);
  // Steering adds to the current pose: z goes from 2 to 4 and the angle from 350 to 340.
  o->sendMessage("steer");  // the scene event reaches it by name
  EXPECT_TRUE(math::same(o->transform()->localPosition(), Vec3(0, 0, 4)));
  EXPECT_NEAR(o->transform()->localEulerAngles().z, 340, 1e-3f);
}

TEST_F(FlightCockpit, ControlsAppearWhenThePlayerReachesTheVolume) {
  for (bool player : {true, false}) {
    SCOPED_TRACE(player ? "player" : "other body");
    // Called by hand for a fresh scene in each round, on top of the pair the test framework runs
    // around the whole test.
    SetUp();
    Object* zone = make("Reveal");
    zone->setActive(false);
    auto* box = zone->addComponent<BoxCollider>();
    // The box reaches 2 from its centre, so the body starting at z = -10 is well outside.
    box->size = {4, 4, 4};
    box->isTrigger = true;
    auto* reveal = zone->addComponent<JoyBtns_On>();
    Object* b1 = make("Btn1");
    Object* b2 = make("Btn2");
    b1->setActive(false);
    b2->setActive(false);
    reveal->JoyBtns = {b1, b2};
    zone->setActive(true);
    Object* aircraft = make("Aircraft");
    aircraft->setActive(false);
    if (player) aircraft->setTag("Player");
    aircraft->transform()->setPosition({0, 0, -10});
    aircraft->addComponent<Rigidbody>()->useGravity = false;
    aircraft->addComponent<BoxCollider>();
    aircraft->setActive(true);
    step(2, 0.02);
    EXPECT_FALSE(b1->activeSelf());
    aircraft->transform()->setPosition({0, 0, 0});
    step(2, 0.02);
    // The two rounds differ only in the tag, so the tag decides whether the buttons appear.
    EXPECT_EQ(b1->activeSelf(), player);
    EXPECT_EQ(b2->activeSelf(), player);
    TearDown();
  }
}

}  // namespace
}  // namespace aero::test
