// The mission-area alarm: its texts, the failure once its total passes 5, the total counted
// in frame times at each 0.1 s check and never reset within a level.
#include "flight_controller/flight_fixture.h"

namespace aero::test {
namespace {

class FlightBoundary : public FlightTest {};

TEST_F(FlightBoundary, TextsByWholeSecondsThenFailureAfterFive) {
  build({.boundry_val = 0});  // distinct centres: the alarm runs at every check
  counterVal->text = "ready";
  begin();
  std::vector<std::string> shown;
  double failedAt = -1;
  for (int i = 0; i < 80 && failedAt < 0; ++i) {
    fly(1);
    const float total = heli->boundaryAlarmTime();
    ASSERT_EQ(Game_Manager::isFailed, total > 5) << "alarm total " << total;
    if (total > 0) {
      ASSERT_TRUE(counterVal->enabled());
    }
    if (shown.empty() || shown.back() != counterVal->text) shown.push_back(counterVal->text);
    if (Game_Manager::isFailed) failedAt = Time::time();
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"ready", "Move Back To Mission",
                                             "Mission Will Be Failed In Few Seconds ",
                                             "Mission Failed "}));
  // At 10 frames a second each check adds 0.1: the level fails some 5 s after the first check.
  EXPECT_NEAR(failedAt, 0.2 + 5.0, 0.15);
  Vec3 at = aircraft->transform()->position();
  fly(3);
  EXPECT_TRUE(math::same(aircraft->transform()->position(), at)) << "the flight model stopped";
}

TEST_F(FlightBoundary, EachCheckAddsTheFrameTimeNotTheCheckPeriod) {
  for (double dt : {1.0 / 60, 1.0 / 30, 0.05}) {
    SCOPED_TRACE(dt);
    SetUp();
    build({.boundry_val = 0});
    begin(dt);
    int checks = 0;
    double lastCheckTime = Time::time();
    float last = 0;
    while (Time::time() < 3.0) {
      fly(1, dt);
      if (heli->boundaryAlarmTime() != last) {
        EXPECT_NEAR(heli->boundaryAlarmTime() - last, dt, 1e-6) << "one frame time per check";
        last = heli->boundaryAlarmTime();
        ++checks;
        lastCheckTime = Time::time();
      }
    }
    EXPECT_NEAR(checks, 29, 1) << "a check every 0.1 s";
    EXPECT_GT(lastCheckTime, 2.8);
    EXPECT_FALSE(Game_Manager::isFailed);
    TearDown();
  }
}

TEST_F(FlightBoundary, InsideTheAreaHidesTheWarningAndTheTotalCarriesOver) {
  build({.boundry_val = 100});
  begin();
  centre->transform()->setPosition({0, 0, 500});  // the aircraft is out
  flyFor(1.5);
  EXPECT_TRUE(counterVal->enabled());
  const float away = heli->boundaryAlarmTime();
  EXPECT_NEAR(away, 1.5f, 0.15f);
  EXPECT_EQ(counterVal->text, "Move Back To Mission");

  centre->transform()->setPosition({0, 0, 0});  // back in
  flyFor(2);
  EXPECT_FALSE(counterVal->enabled());
  EXPECT_FLOAT_EQ(heli->boundaryAlarmTime(), away);

  centre->transform()->setPosition({0, 0, 500});  // out again: the total goes on from there
  flyFor(0.6);
  EXPECT_EQ(counterVal->text, "Mission Will Be Failed In Few Seconds ");
  flyFor(3.5);
  EXPECT_TRUE(Game_Manager::isFailed);
  EXPECT_EQ(counterVal->text, "Mission Failed ");
}

TEST_F(FlightBoundary, ZeroRadiusWithTheSameCentreNeverAlarms) {
  build({.boundry_val = 0});
  heli->center_object = aircraft;
  begin();
  flyFor(8);
  EXPECT_FLOAT_EQ(heli->boundaryAlarmTime(), 0);
  EXPECT_FALSE(Game_Manager::isFailed);
}

}  // namespace
}  // namespace aero::test
