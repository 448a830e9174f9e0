// The fuel gauge: when it runs, its steps, the alert at the second-lowest image, the bonus
// fuel, the countdown after declining it, and the empty tank.
#include "flight/fuel_count_down.h"
#include "flight/heli_controller.h"
#include "flight_manager/level_fixture.h"

namespace aero::test {
namespace {

using nlohmann::json;

class FuelGauge : public FlightLevelTest {
 public:
  // A rescue level (no objective panel) with a fuel step every second, the checks falling half
  // way between two steps.
  void fly(bool throttle = true) {
    prefs().setInt("ModeSelect", 3);
    startLevel({{"fuel_decrease_rate", 1.0}, {"isPlaying", true}});
    step(1, kFrame);  // start: the first step is due 1 s from here
    if (throttle) object("HUD/Throttle")->getComponent<Slider>()->setValue(1);
    // Steps fall 1 s, 2 s, 3 s after the first frame and checks at 0.5 s, 1.5 s, 2.5 s, so small
    // rounding in the frame times cannot carry a step across a check.
    run(0.5);
  }
  // Runs over the next fuel step.
  void fuelStep() { run(1); }
  bool fuelAudioMuted() { return object("FuelAudio")->getComponent<AudioSource>()->mute; }
  // The count belongs to the receiver in the current scene, so it begins anew with each level. The
  // path must name an object that carries the receiver, because the result is used without a null
  // check.
  int fuelEnds(const char* aircraft) {
    return object(aircraft)->getComponent<FlightManagerTestReceiver>()->fuelEnds;
  }
};

TEST_F(FuelGauge, NeverMovesBeforeTheThrottleIsOpened) {
  fly(false);
  // Twenty steps would be due in this time, more than enough to empty a gauge that starts at image
  // 11.
  run(20);
  EXPECT_EQ(gm()->fuelIndex(), 11);
  EXPECT_EQ(gaugeShown(), std::vector<int>{11});
  // Opened once, fuel use goes on after the throttle is closed again.
  object("HUD/Throttle")->getComponent<Slider>()->setValue(0.2f);
  fuelStep();
  object("HUD/Throttle")->getComponent<Slider>()->setValue(0);
  // Two steps have counted by now, 11 to 10 with the throttle at 0.2 and 10 to 9 with it closed.
  fuelStep();
  EXPECT_EQ(gm()->fuelIndex(), 9);
  EXPECT_EQ(gaugeShown(), std::vector<int>{9});
}

TEST_F(FuelGauge, StepsDownToTheAlertThenOnToEmptyAfterTheCountdown) {
  fly();
  // Nine steps take the gauge from image 11 to image 2, which is the last one before the alert.
  for (int expected = 10; expected >= 2; --expected) {
    fuelStep();
    EXPECT_EQ(gaugeShown(), std::vector<int>{expected});
  }
  EXPECT_FALSE(shown("HUD/FuelAlert"));
  EXPECT_TRUE(fuelAudioMuted());

  // The step that would show image 1 raises the alert instead and freezes the flight.
  fuelStep();
  EXPECT_TRUE(shown("HUD/FuelAlert"));
  EXPECT_EQ(gaugeShown(), std::vector<int>{2});
  EXPECT_EQ(gm()->fuelIndex(), 2);
  EXPECT_TRUE(Game_Manager::end_fuel_once);
  EXPECT_FALSE(fuelAudioMuted());
  run(5);
  EXPECT_EQ(gm()->fuelIndex(), 2) << "no step while the alert is up";

  gm()->close_fuel_bonus();
  EXPECT_FALSE(shown("HUD/FuelAlert"));
  EXPECT_TRUE(shown("HUD/FuelCounter"));
  EXPECT_FALSE(fuelAudioMuted());
  EXPECT_TRUE(Game_Manager::end_fuel_once);
  // The waits of 1.9 s and 0.2 s lie on either side of the 2 s mark, so a flag cleared clearly too
  // early or too late fails one of the two checks.
  run(1.9);
  EXPECT_TRUE(Game_Manager::end_fuel_once);
  EXPECT_EQ(gm()->fuelIndex(), 2) << "no step while the countdown is up";
  run(0.2);
  EXPECT_FALSE(Game_Manager::end_fuel_once) << "\"active_gameplay\" 2 s after closing";
  EXPECT_FALSE(shown("HUD/FuelCounter")) << "the countdown has hidden itself";

  fuelStep();
  EXPECT_EQ(gaugeShown(), std::vector<int>{1});
  EXPECT_FALSE(shown("HUD/FuelAlert")) << "the alert comes once per level";
  fuelStep();
  EXPECT_EQ(gaugeShown(), std::vector<int>{0});
  EXPECT_EQ(fuelEnds("Aircraft0"), 0);

  // Empty: every step from now on tells the aircraft once per gauge image.
  fuelStep();
  EXPECT_LT(gm()->fuelIndex(), 0);
  EXPECT_TRUE(fuelAudioMuted());
  // Twelve gauge images give twelve calls in a single step, and the next step brings the total to
  // 24. Image 0 stays lit although the index is already negative.
  EXPECT_EQ(fuelEnds("Aircraft0"), 12);
  EXPECT_EQ(fuelEnds("Aircraft1"), 0) << "only the chosen aircraft";
  fuelStep();
  EXPECT_EQ(fuelEnds("Aircraft0"), 24);
  EXPECT_EQ(gaugeShown(), std::vector<int>{0});
  EXPECT_TRUE(unexpectedErrors().empty());
}

TEST_F(FuelGauge, BonusFuelRefillsFromTheNextStep) {
  fly();
  while (!shown("HUD/FuelAlert") && Time::time() < 60) fuelStep();
  // The loop above gives up after 60 s of game time, so an alert that never comes fails here
  // instead of hanging the test.
  ASSERT_TRUE(shown("HUD/FuelAlert"));

  gm()->bonus_fuel_granted(11);
  EXPECT_FALSE(shown("HUD/FuelAlert"));
  EXPECT_FALSE(Game_Manager::end_fuel_once);
  EXPECT_TRUE(fuelAudioMuted());
  EXPECT_EQ(gaugeShown(), std::vector<int>{2}) << "the grant's own step changes nothing";
  EXPECT_EQ(oneShots("buttonClickSound"), 1);
  fuelStep();
  // The grant of 11 is not drawn by itself. The next step counts it down by one and draws image
  // 10, so image 11 does not appear.
  EXPECT_EQ(gaugeShown(), std::vector<int>{10});
}

// The first press has the same effect as close_fuel_bonus(): the alert gives way to the countdown
// and "active_gameplay" is scheduled. The second press meets the countdown and must not open the
// pause dialogue.
TEST_F(FuelGauge, TheBackKeyDuringTheAlertDeclinesTheBonus) {
  fly();
  while (!shown("HUD/FuelAlert") && Time::time() < 60) fuelStep();
  ASSERT_TRUE(shown("HUD/FuelAlert"));
  pressBack();
  EXPECT_FALSE(Game_Manager::isPause);
  EXPECT_FALSE(shown("HUD/Pause"));
  EXPECT_FALSE(shown("HUD/FuelAlert"));
  EXPECT_TRUE(shown("HUD/FuelCounter"));
  EXPECT_TRUE(gm()->isInvoking("active_gameplay"));
  pressBack();
  EXPECT_FALSE(Game_Manager::isPause) << "the countdown blocks the back key";
}

TEST_F(FuelGauge, ARateOfZeroIsRefusedWithAClearError) {
  prefs().setInt("ModeSelect", 3);
  startLevel({{"fuel_decrease_rate", 0}});
  step(1, kFrame);
  object("HUD/Throttle")->getComponent<Slider>()->setValue(1);
  run(2);
  EXPECT_EQ(gm()->fuelIndex(), 11);
  // The assertion on the size also protects the next line, which reads element 0. One error in 2 s
  // shows that the refusal is not repeated every frame.
  ASSERT_EQ(unexpectedErrors().size(), 1u);
  EXPECT_NE(unexpectedErrors()[0].find("fuel_decrease_rate"), std::string::npos) << unexpectedErrors()[0];
}

// Each row flies a fresh level down to image 10, sets a single hold and lets three steps fall due.
// Because one condition is set at a time, a row fails when its own check is dropped.
TEST_F(FuelGauge, HoldsWhileTheLevelIsNotFlying) {
  struct Row {
    const char* name;
    void (*hold)(FuelGauge&);
  } rows[] = {
      {"paused", [](FuelGauge&) { Game_Manager::isPause = true; }},
      {"failed", [](FuelGauge&) { Game_Manager::isFailed = true; }},
      {"completed", [](FuelGauge&) { Game_Manager::isComplete = true; }},
      {"landed", [](FuelGauge&) { HeliController::islanded_Success = false; }},
      {"alert up", [](FuelGauge& t) { t.object("HUD/FuelAlert")->setActive(true); }},
      {"countdown up", [](FuelGauge& t) {
         // Left enabled, the countdown would hide its panel after about 2 s, and the fuel steps
         // would resume within the 3 s wait. It is switched off before the panel is shown.
         t.object("HUD/FuelCounter")->getComponent<Fuel_count_down>()->setEnabled(false);
         t.object("HUD/FuelCounter")->setActive(true);
       }},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // The "landed" row leaves this static flag false, so it is set back before every row. The
    // pause, failed and complete flags are not reset here; the next level has to begin with them
    // cleared for its first step to count.
    HeliController::islanded_Success = true;
    fly();
    fuelStep();
    // This shows the gauge was moving before the hold, otherwise an unchanged index would prove
    // nothing.
    ASSERT_EQ(gm()->fuelIndex(), 10);
    r.hold(*this);
    run(3);
    EXPECT_EQ(gm()->fuelIndex(), 10);
    EXPECT_EQ(gaugeShown(), std::vector<int>{10});
  }
}

}  // namespace
}  // namespace aero::test
