// The landing zone and the other trigger volumes, level completion, and the cameras.
#include "flight_controller/flight_fixture.h"

namespace aero::test {
namespace {

// The tests here share a roll-out with exact speeds, because the zone decides at 0.1 and a
// rounding error of one bit could change the outcome.
class FlightLanding : public FlightTest {
 protected:
  // Rolls one frame of `dt` 0.25 with the boost at `boost` and the throttle at 1: from rest
  // the speed becomes exactly boost x 0.05 (0.25 x 0.2), so 2 gives 0.1 to the last bit.
  void rollTo(float boost) {
    build();
    // The step of 0.25 s has to be used from begin() onwards, so that the exact arithmetic of the
    // speed holds in the frame that follows.
    begin(kLandingDt);
    heli->speedBoost = boost;
    setThrottle(1);
    fly(1, kLandingDt);
  }
  // A quarter is exact in binary, so frame times add up without rounding and marks such as 1.25 s
  // and 1.5 s fall on whole frames.
  static constexpr double kLandingDt = 0.25;
};

// The limit is inclusive: a speed of exactly 0.1 lands. islanded_Success reads the other way round
// from its name, since it is true while no landing has been judged and turns false when one has.
TEST_F(FlightLanding, LandsInTheZoneAtSpeedPointOne) {
  rollTo(2);
  // This is an exact comparison on purpose. One bit above 0.1 would leave the zone waiting, and
  // the test would no longer probe the boundary.
  ASSERT_EQ(heli->currentSpeed(), 0.1f);
  // The box is 60 long around z 20, so it spans z -10 to 50 and already contains the aircraft when
  // it appears.
  volume("landstay", {0, 2, 20}, {10, 4, 60});
  fly(1, kLandingDt);
  EXPECT_FALSE(HeliController::islanded_Success);
  EXPECT_EQ(sounds->count("brake"), 1) << "entered with the gear down";
  EXPECT_EQ(sounds->count("LandedSuccessfully"), 1);
  EXPECT_FALSE(anyFlightCameraOn());
  EXPECT_TRUE(completeCam->enabled());
  EXPECT_EQ(completeCam->object()->parent(), nullptr) << "detached from the aircraft";

  fly(5, kLandingDt);  // 1.25 s
  EXPECT_FALSE(Game_Manager::isComplete);
  fly(1, kLandingDt);  // 1.5 s: "comp" has run
  EXPECT_TRUE(Game_Manager::isComplete);
  // The position is taken after completion, and the eight frames below add two more seconds in
  // which a model still running would move the aircraft.
  Vec3 at = aircraft->transform()->position();
  fly(8, kLandingDt);
  EXPECT_TRUE(math::same(aircraft->transform()->position(), at)) << "the flight model stopped";
  EXPECT_EQ(sounds->count("LandedSuccessfully"), 1) << "judged once";
}

// This is the other side of the limit. 2.2 x 0.05 gives 0.11, too fast to land, and the zone has
// to keep judging while the aircraft stays inside, not only on entry.
TEST_F(FlightLanding, AtSpeedPointElevenTheZoneWaitsUntilTheSpeedFalls) {
  rollTo(2.2f);
  ASSERT_GT(heli->currentSpeed(), 0.1f);
  ASSERT_LT(heli->currentSpeed(), 0.111f);
  volume("landstay", {0, 2, 20}, {10, 4, 60});
  fly(3, kLandingDt);
  EXPECT_TRUE(HeliController::islanded_Success);
  // The brake sound belongs to the entry, so three frames inside the zone still count one.
  EXPECT_EQ(sounds->count("brake"), 1);
  setThrottle(0);
  int frames = 0;
  // The frame limit makes a landing that never comes fail the check after the loop instead of
  // hanging the test.
  while (HeliController::islanded_Success && frames < 100) {
    float judgedAt = heli->currentSpeed();  // the zone's callback runs before this frame's update
    fly(1, kLandingDt);
    ++frames;
    // The speed read before the frame is the one the zone judges in it. The first frame that
    // starts at 0.1 or less must therefore land, and a frame that starts above it must not, even
    // if the speed drops below 0.1 by its end.
    if (judgedAt > 0.1f)
      ASSERT_TRUE(HeliController::islanded_Success) << "landed at speed " << judgedAt;
    else
      ASSERT_FALSE(HeliController::islanded_Success) << "not landed at speed " << judgedAt;
  }
  EXPECT_FALSE(HeliController::islanded_Success);
  EXPECT_LT(aircraft->transform()->position().z, 50) << "still inside the zone";
}

TEST_F(FlightLanding, TheGearDoesNotJudgeTheLandingButSilencesTheBrake) {
  build();
  begin();
  // The gear has to be raised before the volume exists, because the brake sound depends on the
  // gear at the moment of entry.
  activator->landing_DownGear();  // gear up, at rest on the runway
  volume("landstay", {0, 2, 0}, {10, 4, 10});
  fly(2);
  EXPECT_FALSE(HeliController::islanded_Success);
  EXPECT_EQ(sounds->count("brake"), 0);
  EXPECT_EQ(sounds->count("LandedSuccessfully"), 1);
}

TEST_F(FlightLanding, CompleteLevelSwitchesToTheCompletionCameraAndEndsAfterOnePointFourSeconds) {
  build({.position = {0, 60, 0}, .isFly = true});
  begin();
  heli->CompleteLevel();
  EXPECT_FALSE(anyFlightCameraOn());
  EXPECT_TRUE(completeCam->enabled());
  EXPECT_EQ(completeCam->object()->parent(), nullptr);
  // Thirteen frames of 0.1 s make 1.3 s, just short of the 1.4 s delay, and the two further frames
  // below reach 1.5 s.
  fly(13);
  EXPECT_FALSE(Game_Manager::isComplete);
  float zBefore = z();
  fly(2);
  EXPECT_TRUE(Game_Manager::isComplete);
  float zDone = z();
  EXPECT_GT(zDone, zBefore) << "it flew until then";
  // Half a second more must leave z where it was at completion, which shows that completing the
  // level stops the flight model.
  fly(5);
  EXPECT_FLOAT_EQ(z(), zDone);
}

TEST_F(FlightLanding, AutoLandingSlowsTimeShowsTheLandingCameraAndCompletesTwoSecondsLater) {
  build({.position = {0, 60, 0}, .isFly = true});
  begin();
  volume("AutoLanding", aircraft->transform()->position(), {20, 20, 20});
  // One frame is enough for the trigger to halve the time scale. From here a real frame of 0.1 s
  // is worth 0.05 s of game time, and the completion delay runs on game time.
  fly(1);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
  EXPECT_FALSE(anyFlightCameraOn());
  EXPECT_TRUE(landingCam->enabled());
  fly(37);  // 3.7 s of real time: 1.85 s of game time
  EXPECT_FALSE(Game_Manager::isComplete);
  // The total is now about 4.1 s of real time, or 2.05 s of game time, past the two-second delay.
  fly(4);
  EXPECT_TRUE(Game_Manager::isComplete);
}

TEST_F(FlightLanding, EnvironmentCameraForThreeSeconds) {
  build({.position = {0, 60, 0}, .isFly = true});
  begin();
  // The box reaches 10 units ahead, which the aircraft covers in about a second, so the camera
  // must stay on by its own timer and not by the aircraft being inside.
  volume("Envcam", aircraft->transform()->position(), {20, 20, 20});
  fly(1);
  EXPECT_FALSE(anyFlightCameraOn());
  EXPECT_TRUE(envCam->enabled());
  flyFor(2.8);
  EXPECT_TRUE(envCam->enabled());
  flyFor(0.4);
  EXPECT_FALSE(envCam->enabled());
  // When the time is up the view returns to camera 0, the one in use before the volume.
  EXPECT_EQ(enabledCamera(), 0);
}

TEST_F(FlightLanding, OffRouteVolumeAlertsAndClearsTheCountdownText) {
  build({.position = {0, 60, 0}, .isFly = true});
  begin();
  // The aircraft flies 10 units per second through a 6-unit box just ahead.
  volume("box_Trig", {0, 60, 5}, {10, 10, 6});
  // The box spans z 2 to 8, so about 3 units of flight put the aircraft inside, and the six frames
  // further down carry it out.
  fly(3);
  EXPECT_TRUE(alertRoute->activeSelf());
  EXPECT_EQ(sounds->count("out_of_route"), 1);
  fly(2);
  EXPECT_EQ(counterText->text, "") << "cleared while inside";
  fly(6);
  EXPECT_FALSE(alertRoute->activeSelf()) << "hidden on leaving";
  // Leaving rearmed the countdown at 10.
  heli->offRouteCountDown();
  // The call first takes off one frame, 10 - 0.1 = 9.9, and the text shows this as 10.
  EXPECT_EQ(counterText->text, "10");
}

TEST_F(FlightLanding, OffRouteCountdownFailsTheLevelAtZero) {
  build({.position = {0, 60, 0}, .isFly = true});
  begin();
  // The alert is switched on by hand in place of a volume, so the countdown runs from its unarmed
  // start of 9 and not from the 10 that leaving a volume sets.
  alertRoute->setActive(true);
  heli->offRouteCountDown();  // 9 - 0.1
  EXPECT_EQ(counterText->text, "09");
  int calls = 1;
  // No frame is stepped here. Each call takes off the 0.1 s of the last frame, so the number of
  // calls measures the time counted down.
  while (!Game_Manager::isFailed && calls < 200) {
    heli->offRouteCountDown();
    ++calls;
  }
  EXPECT_TRUE(Game_Manager::isFailed);
  // The margin of one call allows for the rounding of about ninety subtractions of 0.1.
  EXPECT_NEAR(calls, 90, 1) << "9 s counted down in frames of 0.1 s";
  EXPECT_EQ(counterText->text, "00");
  EXPECT_FALSE(alertRoute->activeSelf());
}

TEST_F(FlightLanding, OpenTyreVolumeTogglesTheGear) {
  build({.position = {0, 60, 0}, .isFly = true});
  begin();
  // A start in the air has already raised the gear, so the toggle by the volume must lower it.
  ASSERT_FALSE(heli->landingGearDown());
  volume("OpenTyre", aircraft->transform()->position(), {20, 20, 20});
  fly(1);
  EXPECT_TRUE(heli->landingGearDown());
  EXPECT_EQ(playing(gear0), "ladingGear");
}

TEST_F(FlightLanding, VolumesWithOtherTagsDoNothing) {
  build({.position = {0, 60, 0}, .isFly = true});
  begin();
  volume("Untagged", aircraft->transform()->position(), {20, 20, 20});
  fly(3);
  EXPECT_EQ(enabledCamera(), 0);
  EXPECT_FALSE(heli->landingGearDown());
  EXPECT_FALSE(alertRoute->activeSelf());
  // True means that no landing was judged. Together with the checks around it, this covers the
  // effects of the tagged volumes tested above.
  EXPECT_TRUE(HeliController::islanded_Success);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1);
}

TEST_F(FlightLanding, CameraSwitchCyclesAndPicksTheSoundForTheMainCamera) {
  build({.position = {0, 60, 0}, .isFly = true});
  begin();
  ASSERT_EQ(enabledCamera(), 0);
  // The fifth switch wraps from camera 4 to 0, and the sixth shows that the cycle goes on from
  // there.
  for (int expected : {1, 2, 3, 4, 0, 1}) {
    activator->switch_camera();  // the named message "switchCamera"
    EXPECT_EQ(enabledCamera(), expected);
    // Exactly one of the two sources is audible at a time: engineAudio on camera 0 and planeFly on
    // the other four.
    bool main = expected == 0;
    EXPECT_EQ(engineAudio->mute, !main) << "camera " << expected;
    EXPECT_EQ(planeFly->mute, main) << "camera " << expected;
  }
  fly(1);
  EXPECT_EQ(sounds->count("buttonClickSound"), 6);
}

TEST_F(FlightLanding, CrashDetectorMessageShowsTheCrashCamera) {
  build({.position = {0, 60, 0}, .isFly = true});
  begin();
  // The message finds its method by its registered name, so the test needs no direct call on the
  // controller.
  aircraft->broadcastMessage("planecontroller_destroy");
  EXPECT_FALSE(anyFlightCameraOn());
  EXPECT_TRUE(crashCam->enabled());
}

}  // namespace
}  // namespace aero::test
