// The raycast vehicle, its chase camera and the tow hitch on the real Bullet world.
#include <cmath>

#include "platform/vehicle/vehicle.h"
#include "support/harness.h"

namespace aero::test {
namespace {

// Seconds per step, so 50 steps make one second and the common steps(100) drives for two.
constexpr double kStep = 0.02;

// Degrees about the y axis, from the forward vector seen from above: 0 faces +z, 90 faces +x, and
// the result wraps at 180. Pitch and roll have little effect while the car stays near level.
float headingOf(const Transform* t) {
  Vec3 f = t->forward();
  return std::atan2(f.x, f.z) * math::kRad2Deg;
}

// Gives each test a wide, flat floor and a way to build a settled car on it. The tests set inputs,
// run fixed steps and compare speed, position or heading with bounds, since the simulated motion
// is checked for its character and not for exact figures.
class Vehicles : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Object* ground = make("ground");
    ground->transform()->setPosition(Vec3(0, -0.5f, 0));  // top at y = 0
    ground->addComponent<BoxCollider>()->size = Vec3(400, 1, 400);
  }
  void steps(int n) { step(n, kStep); }

  // A 1000 kg car facing +z with wheel children; settled on the ground.
  VehicleController* car(const Vec3& at = Vec3(0, 0.6f, 0)) {
    Object* o = make("car");
    o->transform()->setPosition(at);
    auto* rb = o->addComponent<Rigidbody>();
    rb->mass = 1000;
    auto* box = o->addComponent<BoxCollider>();
    // Raised by its center, the box has its underside 0.4 - 0.3 = 0.1 above the origin, so the
    // wheels and not the box carry the car.
    box->size = Vec3(1.8f, 0.6f, 4);
    box->center = Vec3(0, 0.4f, 0);
    const char* names[] = {"FL", "FR", "RL", "RR"};
    // In the order of the names: negative x is the left side and positive z the front.
    const Vec3 wheels[] = {{-0.8f, 0, 1.4f}, {0.8f, 0, 1.4f}, {-0.8f, 0, -1.4f}, {0.8f, 0, -1.4f}};
    auto* vc = o->addComponent<VehicleController>();
    for (int i = 0; i < 4; ++i) {
      // Each wheel child carries the same name that goes into wheelNames, which is how the
      // controller is told of its wheels.
      make(names[i], o)->transform()->setLocalPosition(wheels[i]);
      vc->wheelNames.push_back(names[i]);
    }
    // Holding the brake then keeps a stopped car still; the test of reversing turns this on
    // itself.
    vc->brakeReverses = false;
    // One second to settle on the suspension, so that tests start from rest.
    steps(50);
    return vc;
  }
  Transform* body(VehicleController* vc) { return vc->transform(); }
};

TEST_F(Vehicles, TheCurrentControllerIsTheLastEnabledOneStillEnabled) {
  EXPECT_EQ(VehicleController::current(), nullptr);
  VehicleController* a = car(Vec3(-10, 0.6f, 0));
  VehicleController* b = car(Vec3(10, 0.6f, 0));
  EXPECT_EQ(VehicleController::current(), b);
  b->setEnabled(false);
  // The earlier controller is still enabled, so it takes over again; enabling the later one once
  // more puts it back in front.
  EXPECT_EQ(VehicleController::current(), a);
  b->setEnabled(true);
  EXPECT_EQ(VehicleController::current(), b);
  a->object()->setActive(false);  // an inactive object's controller is not current either
  b->setEnabled(false);
  EXPECT_EQ(VehicleController::current(), nullptr);
  b->setEnabled(true);
  // The destroyed controller was the current one and the other object is still inactive, so none
  // is left until that object is activated below.
  eng().destroy(b->object());
  steps(1);
  EXPECT_EQ(VehicleController::current(), nullptr);
  a->object()->setActive(true);
  EXPECT_EQ(VehicleController::current(), a);
}

TEST_F(Vehicles, StandsOnItsWheels) {
  VehicleController* vc = car();
  ASSERT_TRUE(vc->ready());
  ASSERT_EQ(vc->wheelCount(), 4);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(vc->wheelOnGround(i)) << i;
  // Wheel centres rest at the origin's height, 0.4 above the ground less the sag.
  float y = body(vc)->position().y;
  EXPECT_GT(y, 0.25f);
  EXPECT_LT(y, 0.4f);
  EXPECT_NEAR(vc->speed(), 0, 0.05f);
  // The wheel visuals follow the suspension down to the ground.
  Object* wheel = vc->object()->findChild("FL");
  // The body has sunk below 0.4 while the wheel's centre stays near 0.4 in world space, so the
  // visual must have moved up relative to the body.
  EXPECT_NEAR(wheel->transform()->position().y, 0.4f, 0.03f);
}

TEST_F(Vehicles, DrivesForwardUnderThrottle) {
  VehicleController* vc = car();
  Vec3 start = body(vc)->position();
  vc->setInputs(1, 0, 0);
  steps(100);
  Vec3 end = body(vc)->position();
  EXPECT_GT(vc->forwardSpeed(), 5);
  // Total and forward speed agree only when there is hardly any sideways or vertical motion.
  EXPECT_NEAR(vc->speed(), vc->forwardSpeed(), 0.1f);
  EXPECT_GT(end.z - start.z, 5);
  EXPECT_NEAR(end.x, start.x, 0.2f);
  EXPECT_NEAR(headingOf(body(vc)), 0, 2);
  EXPECT_GT(body(vc)->up().y, 0.95f);
  // The wheels spin as it rolls.
  EXPECT_GT(glm::angle(vc->object()->findChild("RL")->transform()->localRotation()), 0.01f);
}

TEST_F(Vehicles, ReverseThrottleBacksUpAndSpeedsAreCapped) {
  VehicleController* vc = car();
  vc->maxReverseSpeed = 3;
  vc->setInputs(-1, 0, 0);
  // Five seconds, enough to get near the limit of 3; the bounds leave room for a small overshoot.
  steps(250);
  EXPECT_LT(vc->forwardSpeed(), -2);
  EXPECT_GT(vc->forwardSpeed(), -3.5f);
  // The car is still rolling backwards here, so the six seconds below cover stopping, turning
  // round to forward drive and reaching the new cap.
  vc->maxSpeed = 5;
  vc->setInputs(1, 0, 0);
  steps(300);
  EXPECT_GT(vc->forwardSpeed(), 4);
  EXPECT_LT(vc->forwardSpeed(), 5.5f);
}

struct SteerCase {
  const char* name;
  float steer;
  float sign;  // of the heading change and of the sideways drift
};

class Steering : public Vehicles, public ::testing::WithParamInterface<SteerCase> {};

TEST_P(Steering, HeadingFollowsTheSteerSign) {
  VehicleController* vc = car();
  vc->setInputs(0.6f, 0, GetParam().steer);
  steps(100);
  float heading = headingOf(body(vc));
  // Multiplying by the sign lets both sides share one lower bound: a left turn to -20 degrees
  // gives -20 * -1 = 20, which passes.
  EXPECT_GT(heading * GetParam().sign, 15);
  EXPECT_GT(body(vc)->position().x * GetParam().sign, 1);
  EXPECT_GT(body(vc)->up().y, 0.9f);
  // The front wheel visuals are turned, the rear ones are not.
  Quat chassis = body(vc)->rotation();
  // The inverse chassis rotation leaves the wheel's rotation in the car's own frame. The x axis is
  // the axle, which rolling does not move, so only steering shows in the result.
  Vec3 front = glm::inverse(chassis) * vc->object()->findChild("FL")->transform()->rotation() * Vec3(1, 0, 0);
  Vec3 rear = glm::inverse(chassis) * vc->object()->findChild("RL")->transform()->rotation() * Vec3(1, 0, 0);
  // A turn by an angle a about y takes (1, 0, 0) to (cos a, 0, -sin a), so the arcsine of -z gives
  // back the steering angle with its sign.
  EXPECT_NEAR(std::asin(-front.z) * math::kRad2Deg, GetParam().steer * vc->maxSteerAngle, 1);
  EXPECT_NEAR(rear.z, 0, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Sides, Steering,
                         ::testing::Values(SteerCase{"Right", 1, 1}, SteerCase{"Left", -1, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Vehicles, BrakesToAStopAndStays) {
  VehicleController* vc = car();
  vc->setInputs(1, 0, 0);
  steps(100);
  // Stopping proves nothing unless the car was moving, so a slow start ends the test here.
  ASSERT_GT(vc->forwardSpeed(), 6);
  float from = body(vc)->position().z;
  vc->setInputs(0, 1, 0);
  steps(150);
  EXPECT_LT(vc->speed(), 0.05f);
  EXPECT_LT(body(vc)->position().z - from, 20);
  // A second stretch of one second with the brake held catches slow creep that the speed bound
  // alone would let through.
  float z = body(vc)->position().z;
  steps(50);
  EXPECT_NEAR(body(vc)->position().z, z, 0.02f);
}

TEST_F(Vehicles, HoldingTheBrakeWhenStoppedReversesWhenAsked) {
  VehicleController* vc = car();
  vc->brakeReverses = true;
  // From a standstill the held brake acts as reverse, so the car must be moving backwards after
  // two seconds.
  vc->brakeDown();
  steps(100);
  EXPECT_LT(vc->forwardSpeed(), -1);
  vc->brakeUp();
  vc->gasDown();  // throttle against the motion brakes, then drives forward
  steps(150);
  EXPECT_GT(vc->forwardSpeed(), 1);
}

TEST_F(Vehicles, CoastingSlowsDown) {
  VehicleController* vc = car();
  vc->setInputs(1, 0, 0);
  steps(100);
  float v = vc->speed();
  vc->setInputs(0, 0, 0);
  steps(100);
  // The two bounds place coasting between driving and braking: at least 0.5 slower after two
  // seconds, yet still rolling.
  EXPECT_LT(vc->speed(), v - 0.5f);
  EXPECT_GT(vc->speed(), 0.5f);  // but it rolls on, unlike braking
}

TEST_F(Vehicles, DisablingTheControllerStopsDriving) {
  VehicleController* vc = car();
  vc->setInputs(1, 0, 0);
  steps(50);
  ASSERT_GT(vc->speed(), 2);
  // The throttle input is left at 1. The car must stop anyway, and enabling the controller again
  // drives on without new inputs.
  vc->setEnabled(false);
  steps(150);
  EXPECT_LT(vc->speed(), 0.05f);
  vc->setEnabled(true);
  steps(50);
  EXPECT_GT(vc->speed(), 1);
}

TEST_F(Vehicles, ButtonsRampTheSteeringAndTheWheelSetsIt) {
  VehicleController* vc = car();
  vc->steerSpeed = 2;
  vc->leftDown();
  steps(10);  // 0.2 s
  // 2 per second for 0.2 s is 0.4, and left is negative.
  EXPECT_NEAR(vc->steer, -0.4f, 1e-3);
  // Another second at that rate would pass -1, so the steering has to stop at its limit.
  steps(50);
  EXPECT_FLOAT_EQ(vc->steer, -1);
  vc->leftUp();
  vc->rightDown();
  // Half a second at 2 per second covers 1, from -1 back to the middle: the opposite button ramps
  // from the present angle and does not jump.
  steps(25);
  EXPECT_NEAR(vc->steer, 0, 1e-3);
  vc->rightUp();
  vc->setSteerWheel(0.5f);
  // With no button held, the value set by the wheel must not drift back to the middle.
  steps(20);
  EXPECT_FLOAT_EQ(vc->steer, 0.5f);
  // Out of range, so it is clamped to 1, and at once: no step runs before the check.
  vc->setSteerWheel(7);
  EXPECT_FLOAT_EQ(vc->steer, 1);
  vc->gasDown();
  EXPECT_EQ(vc->throttle, 1);
  vc->gasUp();
  EXPECT_EQ(vc->throttle, 0);
}

TEST_F(Vehicles, InputStyleShowsTheMatchingControls) {
  VehicleController* vc = car();
  Object* buttons = make("buttons");
  Object* wheel = make("wheel");
  vc->buttonControls = buttons;
  vc->steeringWheelControls = wheel;
  // Style 1 shows the steering wheel and style 0 the buttons; each switch also hides the other
  // set.
  vc->setInputStyle(1);
  EXPECT_EQ(vc->inputStyle, 1);
  EXPECT_FALSE(buttons->activeSelf());
  EXPECT_TRUE(wheel->activeSelf());
  vc->useButtons();
  EXPECT_EQ(vc->inputStyle, 0);
  EXPECT_TRUE(buttons->activeSelf());
  EXPECT_FALSE(wheel->activeSelf());
  // Empties the log so that the count below belongs to the unknown style alone, which is refused
  // and leaves style 0 in place.
  clearLoggedErrors();
  vc->setInputStyle(4);
  EXPECT_EQ(vc->inputStyle, 0);
  EXPECT_EQ(loggedErrors().size(), 1u);
}

TEST_F(Vehicles, DefaultWheelsSitUnderTheBox) {
  Object* o = make("kart");
  o->transform()->setPosition(Vec3(0, 0.6f, 0));
  o->addComponent<Rigidbody>()->mass = 300;
  auto* box = o->addComponent<BoxCollider>();
  box->size = Vec3(1.4f, 0.6f, 2.4f);
  box->center = Vec3(0, 0.5f, 0);
  // No wheel names and no wheel children are given, so the four wheels counted below are the
  // controller's own defaults.
  auto* vc = o->addComponent<VehicleController>();
  vc->motorTorque = 400;
  steps(50);
  ASSERT_EQ(vc->wheelCount(), 4);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(vc->wheelOnGround(i));
  vc->setInputs(1, 0, 0);
  steps(50);
  EXPECT_GT(vc->forwardSpeed(), 2);
}

TEST_F(Vehicles, WithoutARigidbodyItLogsAndDoesNothing) {
  Object* o = make("prop");
  auto* vc = o->addComponent<VehicleController>();
  vc->setInputs(1, 0, 0);
  steps(5);
  EXPECT_FALSE(vc->ready());
  EXPECT_EQ(vc->speed(), 0);
  // One error after five steps means the problem is reported once and not on every frame. The
  // assertion also guards the access to the first entry.
  ASSERT_EQ(loggedErrors().size(), 1u);
  EXPECT_NE(loggedErrors()[0].find("prop"), std::string::npos);
}

TEST_F(Vehicles, LosingTheBodyMidDriveIsSafe) {
  VehicleController* vc = car();
  vc->setInputs(1, 0, 0);
  steps(10);
  // Only the Rigidbody goes, with the throttle still on, so the next ten steps run a controller
  // whose body has vanished. Destroying the whole object afterwards covers the teardown from that
  // state.
  eng().destroy(vc->object()->getComponent<Rigidbody>());
  steps(10);
  EXPECT_FALSE(vc->ready());
  eng().destroy(vc->object());
  steps(2);
}

// ---- towing ---------------------------------------------------------------------------------

class Towing : public Vehicles {
 protected:
  // A 300 kg box behind the car, hitched 0.5 m ahead of its front face.
  void SetUp() override {
    Vehicles::SetUp();
    vc = car();
    trailer = make("trailer");
    // The 2 m long box centred at z -4 has its front face at -3, and the hitch anchor at -2.5 lies
    // 0.5 ahead of it.
    trailer->transform()->setPosition(Vec3(0, 0.4f, -4));
    trailer->addComponent<Rigidbody>()->mass = 300;
    trailer->addComponent<BoxCollider>()->size = Vec3(1.6f, 0.8f, 2);
    steps(10);
    hitch = vc->object()->addComponent<TowHitch>();
    hitch->anchor = Vec3(0, 0.3f, -2.5f);
    hitch->target = trailer;
    // Anchor and target are set before this step, after which the tests expect the hitch to be
    // attached.
    steps(1);
  }
  // Distance between the hitch's point on the car and its point on the towed body, near 0 while
  // the joint holds.
  float gap() const { return glm::length(hitch->hitchPoint() - hitch->towedPoint()); }
  // Distance between the two origins. Unlike the gap it also has a meaning when nothing is
  // attached, and it may change a little as the pair bends in a curve.
  float spacing() const {
    return glm::length(vc->transform()->position() - trailer->transform()->position());
  }
  VehicleController* vc = nullptr;
  Object* trailer = nullptr;
  TowHitch* hitch = nullptr;
};

TEST_F(Towing, TheTowedBodyFollowsAtTheHitch) {
  ASSERT_TRUE(hitch->attached());
  float startSpacing = spacing();
  Vec3 trailerStart = trailer->transform()->position();
  vc->setInputs(1, 0, 0.3f);  // a gentle curve
  float worstGap = 0, worstSpacing = 0;
  for (int i = 0; i < 150; ++i) {
    steps(1);
    // The worst value over all steps is kept, since a joint that stretches for a moment could look
    // fine at the end.
    worstGap = std::max(worstGap, gap());
    worstSpacing = std::max(worstSpacing, std::abs(spacing() - startSpacing));
  }
  EXPECT_LT(worstGap, 0.1f);
  EXPECT_LT(worstSpacing, 0.6f);
  // Small gaps alone would also pass if nothing moved, so the trailer must have travelled.
  EXPECT_GT(glm::length(trailer->transform()->position() - trailerStart), 5);
  EXPECT_GT(vc->speed(), 2);
}

TEST_F(Towing, DetachingLeavesTheBodyBehind) {
  vc->setInputs(1, 0, 0);
  steps(50);
  hitch->detach();
  EXPECT_FALSE(hitch->attached());
  steps(100);
  EXPECT_GT(spacing(), 10);
  // And attaching again pulls it along where it is.
  hitch->attach();
  ASSERT_TRUE(hitch->attached());
  float s = spacing();
  steps(50);
  // Attaching takes the bodies as they stand, more than 10 m apart, and keeps that distance
  // instead of pulling the trailer up to the car.
  EXPECT_NEAR(spacing(), s, 0.6f);
}

TEST_F(Towing, DisablingLetsGoAndEnablingHitchesAgain) {
  hitch->setEnabled(false);
  // Letting go and hitching again both take effect at once, without a step between call and check.
  EXPECT_FALSE(hitch->attached());
  hitch->setEnabled(true);
  EXPECT_TRUE(hitch->attached());
  // The towed body going away ends the joint.
  eng().destroy(trailer);
  steps(1);
  EXPECT_FALSE(hitch->attached());
  // The car must still drive once the body it was towing is gone.
  vc->setInputs(1, 0, 0);
  steps(20);
  EXPECT_GT(vc->speed(), 1);
}

TEST_F(Towing, AHitchWithoutATargetLogsAnError) {
  clearLoggedErrors();
  hitch->target = nullptr;
  // With no target, attach() ends with nothing attached and logs one error; the log was emptied
  // first so that the count is exact.
  hitch->attach();
  EXPECT_FALSE(hitch->attached());
  EXPECT_EQ(loggedErrors().size(), 1u);
}

// ---- chase camera ---------------------------------------------------------------------------

class ChaseCamera : public Vehicles, public ::testing::WithParamInterface<float> {};

TEST_P(ChaseCamera, SitsBehindAndAboveByPitch) {
  Object* target = make("target");
  target->transform()->setPosition(Vec3(3, 0, 7));
  Object* camObject = make("camera");
  auto* cam = camObject->addComponent<VehicleCamera>();
  cam->target = target;
  cam->distance = 6;
  cam->height = 1.5f;
  cam->setPitch(GetParam());
  step(1, 1.0 / 60);
  float p = GetParam() * math::kDeg2Rad;
  // The target faces +z, so behind it is -z. At a pitch of 30 the camera is 6 * 0.5 = 3 above the
  // focus height, at y 4.5, and 6 * 0.866 = 5.2 back, at z 1.8. One frame is enough: the first
  // placement is not smoothed.
  Vec3 expected = Vec3(3, 1.5f + 6 * std::sin(p), 7 - 6 * std::cos(p));
  EXPECT_NEAR(glm::length(camObject->transform()->position() - expected), 0, 1e-4);
  // Looking at the focus point above the target.
  Vec3 toFocus = glm::normalize(Vec3(3, 1.5f, 7) - camObject->transform()->position());
  // Both vectors have length 1, so a dot product of 1 means they point the same way.
  EXPECT_NEAR(glm::dot(camObject->transform()->forward(), toFocus), 1, 1e-5);
}

INSTANTIATE_TEST_SUITE_P(LevelPitches, ChaseCamera, ::testing::Values(38.0f, 20.0f, 30.0f));

// Two cameras, each on its own target, frame after frame. The targets turn about y by (w, y)
// quaternions: facing the same way, then apart with forwards of the very same x (0.6, 0.8 and
// 0.8, 0.6) or the very same z (0.8, 0.6 and 0.8, -0.6), then the same way again.
TEST_F(Vehicles, ChaseCamerasEachTakeTheirOwnTargetsHeading) {
  const float turns[][2][2] = {{{1, 0}, {1, 0}},         {{0.6f, 0.8f}, {0.8f, 0.6f}},
                               {{0.8f, 0.6f}, {0.8f, -0.6f}}, {{0.8f, 0.6f}, {0.8f, 0.6f}},
                               {{0.28f, 0.96f}, {0.6f, 0.8f}}, {{0.28f, 0.96f}, {0.28f, 0.96f}}};
  Object* targets[2] = {make("first"), make("second")};
  VehicleCamera* cams[2];
  for (int i = 0; i < 2; ++i) {
    cams[i] = make("camera")->addComponent<VehicleCamera>();
    cams[i]->target = targets[i];
    cams[i]->rotationDamping = 1000;  // each frame takes the whole turn
  }
  for (const auto& row : turns) {
    // The constructor takes w first, and a turn by an angle a about y is (cos a/2, 0, sin a/2, 0).
    // For (0.6, 0.8) that is 2 * 53.13 = 106.26 degrees.
    for (int i = 0; i < 2; ++i) targets[i]->transform()->setRotation(Quat(row[i][0], 0, row[i][1], 0));
    // Both cameras update in the same frame, so a heading carried over from one to the other shows
    // up as a wrong angle on the rows where the targets differ.
    step(1, 1.0 / 60);
    for (int i = 0; i < 2; ++i) {
      const float expected = 2 * std::atan2(row[i][1], row[i][0]) * math::kRad2Deg;
      // The difference is taken round the circle, so angles on either side of the wrap at 180
      // still compare as close.
      EXPECT_NEAR(math::deltaAngle(headingOf(cams[i]->transform()), expected), 0, 0.01f)
          << "camera " << i << " on the turn (" << row[i][0] << ", " << row[i][1] << ")";
    }
  }
}

TEST_F(Vehicles, ChaseCameraTurnsAfterItsTargetSmoothly) {
  Object* target = make("target");
  auto* cam = make("camera")->addComponent<VehicleCamera>();
  cam->target = target;
  cam->rotationDamping = 3;
  // The first frame places the camera behind the unturned target, so the turn below starts from a
  // heading of 0.
  step(1, 1.0 / 60);
  target->transform()->setEulerAngles(Vec3(0, 90, 0));
  step(1, 1.0 / 60);
  float yaw = headingOf(cam->transform());
  // 3 / 60 = 0.05 of the way from 0 to 90, which is 4.5 degrees.
  EXPECT_NEAR(yaw, 90 * 3 / 60.0f, 0.01f);  // one frame of lerp at 3 per second
  // Each frame leaves 0.95 of the remaining angle, so after three more seconds far less than a
  // degree is left.
  step(180, 1.0 / 60);
  EXPECT_NEAR(headingOf(cam->transform()), 90, 1);
  // The camera ends up behind the target: on its -x side now.
  EXPECT_LT(cam->transform()->position().x, -5);
}

}  // namespace
}  // namespace aero::test
