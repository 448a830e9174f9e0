// Speed, motion and the cockpit instruments; the hold and boost controls; when the model stops.
#include <cmath>

#include "flight_controller/flight_fixture.h"
#include "platform/core/log.h"
#include "platform/device/device.h"
#include "state/keys.h"

namespace aero::test {
namespace {

class FlightSpeed : public FlightTest {};

float needleAngle(Object* needle) { return needle->transform()->eulerAngles().z; }

// unitsPerSecond is the forward motion at speed 1, so it serves as the scale between currentSpeed
// and distance for that kind of aircraft.
struct FullSpeedCase {
  bool isPlane_Max;
  float unitsPerSecond;
};

// The test framework has already run SetUp before the body and runs TearDown after it, so the
// calls in the loop come on top of those. Both therefore have to tolerate being run twice in a
// row.
TEST_F(FlightSpeed, FullSpeedShowsItsFiguresAndMovesTenOrFiftyUnitsPerSecond) {
  for (FullSpeedCase c : {FullSpeedCase{false, 10}, FullSpeedCase{true, 50}}) {
    SCOPED_TRACE(c.isPlane_Max ? "fast aircraft" : "normal aircraft");
    SetUp();
    build({.position = {0, 60, 0}, .isFly = true, .isPlane_Max = c.isPlane_Max});
    begin();
    float z0 = z();
    fly(5);  // half a second, inside the first second that isFly holds speed 1
    EXPECT_FLOAT_EQ(heli->currentSpeed(), 1);
    // Half a second at speed 1 covers 5 units for the normal aircraft and 25 for the fast one,
    // while the instruments below read the same for both.
    EXPECT_NEAR(z() - z0, c.unitsPerSecond * 0.5f, 1e-3f);
    EXPECT_FLOAT_EQ(y(), 60);
    EXPECT_FLOAT_EQ(heli->displayV, 280);
    EXPECT_EQ(speedText->text, "187");
    // 108 - 0.5 x 280 = -32 degrees, read back in [0, 360).
    EXPECT_NEAR(needleAngle(needle), 328, 1e-3f);
    TearDown();
  }
}

// On the runway each frame of 0.1 s closes 2 percent of the gap between the speed and its target,
// so the speed climbs steadily without overshooting.
TEST_F(FlightSpeed, FullThrottleApproachesSpeedOneOnTheRunway) {
  build({.throttle = 1});
  begin();
  fly(1);
  // Frame one after the throttle: 1 x 1.092 (the boost easing from 1.1 to 1) x 0.02.
  EXPECT_NEAR(heli->currentSpeed(), 1.092f * 0.02f, 1e-6f);
  EXPECT_EQ(speedText->text, "004");
  float previous = heli->currentSpeed();
  // After 500 frames the remaining gap is 0.98 to the power of 500, about 0.00004, well inside the
  // tolerance of 0.001 below.
  for (int i = 0; i < 500; ++i) {
    fly(1);
    ASSERT_GE(heli->currentSpeed(), previous) << "frame " << i;
    ASSERT_FLOAT_EQ(y(), 2) << "the gear holds the aircraft on the runway, frame " << i;
    previous = heli->currentSpeed();
  }
  EXPECT_NEAR(heli->speedBoost, 1, 1e-3f);
  EXPECT_NEAR(heli->currentSpeed(), 1, 1e-3f);
  EXPECT_EQ(speedText->text, "187");
  // The needle turns 0.5 x 280 = 140 degrees over the whole speed range, so a speed error of 0.001
  // is worth 0.14 degrees. That is why the margin is wider than in the test above.
  EXPECT_NEAR(needleAngle(needle), 328, 0.2f);
}

TEST_F(FlightSpeed, AStartInTheAirHoldsSpeedOneForTheFirstSecondWhateverTheThrottle) {
  const double dt = 0.125;  // exact in binary, so the one-second mark falls on a frame
  build({.position = {0, 60, 0}, .isFly = true, .throttle = 0});
  begin(dt);
  const double started = Time::time();
  // Eight frames of 0.125 s reach exactly 1.0, and the speed is checked in each, including the one
  // that ends on the mark.
  while (Time::time() - started < 1.0) {
    fly(1, dt);
    ASSERT_FLOAT_EQ(heli->currentSpeed(), 1) << "at " << Time::time() - started << " s";
  }
  fly(1, dt);
  // The first free frame eases towards 0, as the throttle is closed: 1 - 0.025 = 0.975.
  EXPECT_FLOAT_EQ(heli->currentSpeed(), 1 - 0.2f * 0.125f);
}

TEST_F(FlightSpeed, HoldBrakesAndReleaseEasesTheBoostBack) {
  struct Case {
    bool normalSpeedButton;
    // The boost eases towards 1 while the x1 button is shown and towards 1.35 while it is hidden,
    // so the button's visibility is itself the state that selects the target.
    float boostTarget;
  };
  for (Case c : {Case{true, 1}, Case{false, 1.35f}}) {
    SCOPED_TRACE(c.normalSpeedButton ? "x1 button shown" : "boosted");
    SetUp();
    build({.throttle = 1});
    begin();
    // Twenty seconds bring the speed to about 0.98, so the braking below starts from a speed worth
    // losing.
    flyFor(20);
    x1Btn->setActive(c.normalSpeedButton);
    activator->buttonHold = true;
    fly(1);
    EXPECT_FLOAT_EQ(heli->speedBoost, 0);
    EXPECT_TRUE(btnHold->activeSelf());
    // Two reductions multiply in each frame: 0.98 x 0.9 = 0.882, so a speed of 0.5 would become
    // 0.441.
    for (int i = 0; i < 5; ++i) {
      float before = heli->currentSpeed();
      fly(1);
      // No thrust target (boost 0), then the hold's own Lerp towards 0.
      EXPECT_NEAR(heli->currentSpeed(), before * (1 - 0.02f) * (1 - 0.1f), 1e-5f);
    }
    activator->buttonHold = false;
    fly(1);
    EXPECT_FALSE(btnHold->activeSelf());
    // The hold has set the boost to 0, so the first frame after it yields 8 percent of the target:
    // 0.08 with the x1 button and 0.108 without.
    EXPECT_NEAR(heli->speedBoost, c.boostTarget * 0.08f, 1e-6f);
    TearDown();
  }
}

TEST_F(FlightSpeed, BoostButtonSetsTheBoostThatThenEasesTowardsTheButtonsTarget) {
  build({.position = {0, 60, 0}, .isFly = true});
  begin();
  heli->boostButton();
  // The button sets the boost at once, without easing. The easing starts only when the target
  // differs from it.
  EXPECT_FLOAT_EQ(heli->speedBoost, 1.35f);
  x1Btn->setActive(false);
  fly(3);
  EXPECT_FLOAT_EQ(heli->speedBoost, 1.35f);  // already at the boosted target
  x1Btn->setActive(true);
  fly(1);
  // One easing step closes 8 percent of the gap of 0.35, from 1.35 to 1.322.
  EXPECT_NEAR(heli->speedBoost, 1.35f + (1 - 1.35f) * 0.08f, 1e-6f);
}

TEST_F(FlightSpeed, EnginePitchFollowsTheSpeedOnAircraftOneOnly) {
  for (int plane : {0, 1, 2}) {
    SCOPED_TRACE(plane);
    SetUp();
    build({.position = {0, 60, 0}, .isFly = true, .plane = plane});
    begin();
    // At speed 1 the pitch aims at 0.95 + 1 / 7.9, about 1.077, and closes a tenth of the way from
    // 1, which gives about 1.0077. The check follows begin() directly, so it expects exactly one
    // such step.
    float expected = plane == 1 ? 1 + (0.95f + 1 / 7.9f - 1) * 0.1f : 1.0f;
    EXPECT_NEAR(engineAudio->pitch, expected, 1e-6f);
    TearDown();
  }
}

TEST_F(FlightSpeed, TheModelStopsWhileTheLevelIsFailedFrozenOrNotPlaying) {
  struct Case {
    const char* name;
    void (*apply)(FlightTest&);
  };
  // Each entry changes one condition alone, after the model has been running, so a case passes
  // only if that condition stops the model by itself.
  const Case cases[] = {
      {"failed", [](FlightTest&) { Game_Manager::isFailed = true; }},
      {"fuel alert", [](FlightTest&) { Game_Manager::end_fuel_once = true; }},
      {"not playing", [](FlightTest&) { Game_Manager::instance->isPlaying = false; }},
      {"no level manager", [](FlightTest&) { Game_Manager::instance = nullptr; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    build({.position = {0, 60, 0}, .isFly = true});
    begin();
    c.apply(*this);
    Vec3 at = aircraft->transform()->position();
    std::string shown = speedText->text;
    float displayed = heli->displayV;
    // At speed 1 these five frames would carry the aircraft about 5 units, so a model that still
    // ran could not pass unnoticed.
    fly(5);
    EXPECT_TRUE(math::same(aircraft->transform()->position(), at));
    EXPECT_EQ(speedText->text, shown);
    EXPECT_EQ(heli->displayV, displayed);
    TearDown();
  }
}

TEST_F(FlightSpeed, EngineClipAndUnmuteComeAfterAThirdOfASecondUnlessTheBalanceIsNegative) {
  for (int balance : {0, 5, -1}) {
    SCOPED_TRACE(balance);
    SetUp();
    // The balance has to be stored before the aircraft starts, and after SetUp, which prepares a
    // fresh state for the case.
    Prefs::global().setInt(keys::health_Index, balance);
    build({.position = {0, 60, 0}, .isFly = true});
    begin();
    fly(1);
    EXPECT_TRUE(engineAudio->mute);
    fly(3);
    // Zero counts as a valid balance: only a value below zero keeps the engine muted and without
    // its clip.
    EXPECT_EQ(engineAudio->mute, balance < 0);
    EXPECT_EQ(engineAudio->clip.name, balance < 0 ? "" : "engine_loop");
    TearDown();
  }
}

TEST_F(FlightSpeed, StartWritesTheFailedKeyAndTheFrameRate) {
  // The key is set to 1 first, so that reading 0 afterwards proves that the start wrote it and not
  // that it was absent.
  Prefs::global().setInt(keys::Failed, 1);
  build();
  begin();
  EXPECT_EQ(Prefs::global().getInt(keys::Failed), 0);
  EXPECT_EQ(device::targetFrameRate(), 60);
  EXPECT_EQ(HeliController::instance.get(), heli);
  EXPECT_FALSE(alertAltitude->activeSelf());
  EXPECT_FALSE(counterVal->enabled());
}

TEST_F(FlightSpeed, AttitudeIndicatorSlidesWithPitchAndTurnsWithRoll) {
  build({.position = {0, 60, 0}, .isFly = true});
  begin();
  Aircraft_Handle::position = {0.8f, 1};
  // Both axes are deflected at once so that one flight produces pitch and roll, and seven frames
  // let them build up.
  fly(7);
  // The meter reads the attitude before this frame's angles are written.
  Quat q = aircraft->transform()->localRotation();
  fly(1);
  ASSERT_GT(std::abs(q.x), 0.01f) << "the stick pitched the aircraft";
  Vec3 p = angleMeter->transform()->localPosition();
  // Only y follows the pitch. The meter keeps its x of 7 and its z of 3, so a change that rebuilt
  // the whole position would show here.
  EXPECT_FLOAT_EQ(p.x, 7);
  EXPECT_FLOAT_EQ(p.z, 3);
  // The slide uses the x component of the quaternion, not degrees. At q.x = 0.02, a pitch of about
  // 2.3 degrees, the meter stands at 5.
  EXPECT_NEAR(p.y, q.x * 250, 1e-4f);
  EXPECT_NEAR(angleRect->anchoredPosition.y, q.x * 250, 1e-4f);
  float roll = aircraft->transform()->localEulerAngles().z;
  ASSERT_GT(std::abs(math::deltaAngle(0, roll)), 0.5f) << "the stick rolled the aircraft";
  // The difference is taken with deltaAngle because angles wrap: 359.9999 and 0 are the same
  // attitude although the numbers are far apart.
  EXPECT_NEAR(math::deltaAngle(angleMeter->transform()->localEulerAngles().z, roll), 0, 1e-3f);
}

TEST_F(FlightSpeed, ASceneWithNoReferencesRunsAndReportsWhatIsMissing) {
  Object* bare = make("Bare");
  // The object is inactive while the component is added, and the activation below then starts it
  // with none of its references set.
  bare->setActive(false);
  bare->addComponent<HeliController>();
  bare->setActive(true);
  step(30, 0.1);  // the height check, the flight model and the gear path all run
  bare->broadcastMessage("landingDownGear");
  bare->broadcastMessage("switchCamera");
  bare->broadcastMessage("fuel_end_force");
  step(2, 0.1);
  // Missing references must be reported in the log while the frames keep running; a silent run
  // would fail here.
  EXPECT_FALSE(loggedErrors().empty());
}

}  // namespace
}  // namespace aero::test
