// Stalls, sinking and the fuel-end fall under physics gravity; the ceiling; the runway height
// held by the gear; the seagull strike.
#include <algorithm>

#include "flight_controller/flight_fixture.h"

namespace aero::test {
namespace {

// Brings the fixture's aircraft into states where flight gives way to physics, and checks that
// HeliController::isGravity and the body's useGravity are both set. A stall or the end of fuel
// also switches to camera 4, while sinking over water keeps camera 0. The remaining tests cover
// the ceiling, the runway height and the seagull strike. Each test calls build, then begin, then
// steps frames; those that loop over cases repeat SetUp and TearDown for a fresh level.
class FlightFalls : public FlightTest {};

TEST_F(FlightFalls, ReleasedThrottleDecaysTheSpeedUntilTheAircraftStallsAndFalls) {
  build({.position = {0, 100, 0}, .isFly = true, .throttle = 0});
  begin();
  flyFor(1.1);  // past the first second: the throttle counts again
  for (int i = 0; i < 5; ++i) {
    float before = heli->currentSpeed();
    fly(1);
    // A frame keeps 1 - 0.2 x 0.1 = 0.98 of the speed, so falling from 1 to 0.1 would take about
    // 114 frames.
    EXPECT_NEAR(heli->currentSpeed(), before * (1 - 0.2f * 0.1f), 1e-6f);
  }
  EXPECT_FALSE(HeliController::isGravity);
  while (heli->currentSpeed() > 0.1f) {
    ASSERT_FALSE(HeliController::isGravity) << "no fall above speed 0.1";
    fly(1);
  }
  EXPECT_TRUE(HeliController::isGravity);
  EXPECT_TRUE(body->useGravity);
  EXPECT_EQ(enabledCamera(), 4) << "the falling-aircraft camera";
  float fallFrom = y();
  flyFor(2);
  EXPECT_LT(y(), fallFrom - 15) << "physics gravity pulls it down";
  EXPECT_FALSE(Game_Manager::isFailed) << "only the crash detector fails a level";

  setThrottle(1);  // a fall does not end
  flyFor(1);
  EXPECT_TRUE(HeliController::isGravity);
}

TEST_F(FlightFalls, StallsOnlyAboveHeightTwoPointThree) {
  struct Case {
    float height;
    bool stalls;
  };
  // The limit is exclusive: 2.3 itself does not stall, 2.31 does.
  for (Case c : {Case{2.0f, false}, Case{2.3f, false}, Case{2.31f, true}, Case{40, true}}) {
    SCOPED_TRACE(c.height);
    SetUp();
    // The runway spans x from -20 to 20, so at x = 100 it cannot hold the aircraft up.
    build({.position = {100, c.height, 0}});  // beside the runway
    begin();
    fly(3);
    EXPECT_EQ(HeliController::isGravity, c.stalls);
    EXPECT_EQ(body->useGravity, c.stalls);
    EXPECT_EQ(enabledCamera(), c.stalls ? 4 : 0);
    TearDown();
  }
}

TEST_F(FlightFalls, SlowOverWaterTheAircraftSinksForwardWithoutTheFallingCamera) {
  build({.position = {100, 2, 0}});
  // Set between build and begin so that the controller's first frame already sees water; the
  // checks below rely on that single frame.
  rayCast::isWater = true;
  begin();
  EXPECT_TRUE(HeliController::isGravity);
  EXPECT_TRUE(body->useGravity);
  EXPECT_FLOAT_EQ(z(), 2 * 1 * 0.1f * 10) << "2 x motion multiplier x dt x 10";
  float y0 = y();
  flyFor(1);
  EXPECT_LT(y(), y0 - 3) << "no runway hold over water";
  EXPECT_EQ(enabledCamera(), 0);
}

TEST_F(FlightFalls, OverWaterAtSpeedTheAircraftDoesNotSink) {
  build({.position = {0, 60, 0}, .isFly = true});
  rayCast::isWater = true;
  begin();
  flyFor(0.5);
  EXPECT_FALSE(HeliController::isGravity);
  EXPECT_FLOAT_EQ(y(), 60);
}

TEST_F(FlightFalls, TheCeilingHoldsTheAircraftJustBelowIt) {
  for (int ceiling : {150, 60}) {
    SCOPED_TRACE(ceiling);
    SetUp();
    build({.position = {0, ceiling - 5.0f, 0}, .isFly = true, .throttle = 1});
    heli->transform_y_val = ceiling;
    begin();
    Aircraft_Handle::position = {0, -1};  // climb
    float highest = 0;
    for (int i = 0; i < 100; ++i) {
      fly(1);
      // Checked on every frame, because an overshoot corrected one frame later would not show at
      // the end.
      ASSERT_LE(y(), ceiling - 0.001f) << "frame " << i;
      highest = std::max(highest, y());
    }
    // Proves the ceiling was reached; an aircraft that never climbed would pass the loop above.
    EXPECT_FLOAT_EQ(highest, ceiling - 0.001f);
    TearDown();
  }
}

TEST_F(FlightFalls, FuelEndSwitchesToTheFallingCameraAndDropsTheAircraft) {
  build({.position = {0, 60, 0}, .isFly = true});
  begin();
  fly(2);
  float z0 = z();
  aircraft->broadcastMessage("fuel_end_force");
  // No frame runs between the two readings, so the move of 1.5 x 1 x 0.1 x 2 = 0.3 comes from the
  // message itself.
  EXPECT_NEAR(z() - z0, 1.5f * 1 * 0.1f * 2, 1e-4f);
  EXPECT_TRUE(HeliController::isGravity);
  EXPECT_TRUE(body->useGravity);
  EXPECT_EQ(enabledCamera(), 4);
  float y0 = y();
  flyFor(1);
  EXPECT_LT(y(), y0 - 3);
}

TEST_F(FlightFalls, TheGearHoldsTheRunwayHeightEvenNoseDown) {
  for (bool gearUp : {false, true}) {
    SCOPED_TRACE(gearUp ? "gear up" : "gear down");
    SetUp();
    build({.throttle = 1});
    begin();
    if (gearUp) activator->landing_DownGear();
    flyFor(10);
    // Both rounds must start level at height 2, so a later drop is due to the nose-down stick and
    // the raised gear.
    ASSERT_FLOAT_EQ(y(), 2);
    Aircraft_Handle::position = {0, 1};  // nose down
    flyFor(1);
    if (gearUp)
      EXPECT_LT(y(), 1.9f);
    else
      EXPECT_FLOAT_EQ(y(), 2);
    TearDown();
  }
}

TEST_F(FlightFalls, ASeagullStrikeNudgesTheAircraftIntoATurn) {
  build({.position = {0, 60, 0}, .isFly = true});
  begin();
  fly(3);
  ASSERT_NEAR(math::deltaAngle(0, aircraft->transform()->eulerAngles().y), 0, 1e-4f);
  HeliController::isPlane_hitted = true;
  fly(1);
  // One frame consumes the flag, while the turn it starts builds up over the following frames.
  EXPECT_FALSE(HeliController::isPlane_hitted);
  fly(5);
  // The signed difference matters: a slight left turn reads as about 359 degrees and would pass a
  // plain comparison.
  EXPECT_GT(math::deltaAngle(0, aircraft->transform()->eulerAngles().y), 0.1f) << "turned right";
}

}  // namespace
}  // namespace aero::test
