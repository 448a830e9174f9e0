// Pause and resume, by the pause button and by the back key: the panels, the sound loops, the
// time scale reaching 0 only 0.2 s of game time after the request, and what blocks the key.
#include "flight/fuel_count_down.h"
#include "flight_manager/level_fixture.h"

namespace aero::test {
namespace {

// Takes a flying level through pause and resume and checks panels, loops and clock together. Tests
// begin with fly, which reloads the level, then act through the manager's click handlers or
// pressBack. expectPaused and expectFlying describe the two end states. Because the freeze is a
// delayed call in game time, the tests run frames on both sides of its due moment, and a resume
// has to cancel or outlive it.
class Pause : public FlightLevelTest {
 public:
  // A rescue level, flying with its HUD up and its loops started.
  void fly() {
    // Mode 3 starts at full speed, so the level flies without the objective panel being closed.
    prefs().setInt("ModeSelect", 3);
    startLevel({{"current_Level", 2}});
    run(1.5);
    // A failed ASSERT leaves this helper but not the test that called it, so later failures may
    // only be consequences of this one.
    ASSERT_TRUE(shown("HUD/GamePlay"));
    ASSERT_TRUE(loopPlaying("Sound/Engine"));
    // Drops the banner call made at the level's start, so the list holds just what pausing and
    // resuming add.
    ads->clear();
  }
  // Leaves the time scale out, because this state must hold both before the freeze and after it.
  void expectPaused() {
    EXPECT_TRUE(Game_Manager::isPause);
    EXPECT_TRUE(shown("HUD/Pause"));
    for (const char* hidden : {"HUD/GamePlay", "HUD/Complete", "HUD/Failed", "HUD/JoyStick"})
      EXPECT_FALSE(shown(hidden)) << hidden;
    EXPECT_FALSE(loopPlaying("Sound/Engine"));
    EXPECT_FALSE(loopPlaying("Sound/Wind"));
  }
  void expectFlying() {
    EXPECT_FALSE(Game_Manager::isPause);
    EXPECT_FALSE(shown("HUD/Pause"));
    EXPECT_TRUE(shown("HUD/GamePlay"));
    EXPECT_TRUE(shown("HUD/JoyStick"));
    EXPECT_TRUE(object("HUD/GamePlay")->getComponent<Animation>()->isPlaying("game_play"));
    EXPECT_TRUE(loopPlaying("Sound/Engine"));
    EXPECT_TRUE(loopPlaying("Sound/Wind"));
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
  }
};

TEST_F(Pause, ButtonAndBackKeyBothFreezeTimeAfterAFifthOfASecond) {
  struct Row {
    const char* name;
    // Plain function pointers suffice because the lambdas capture nothing and get the fixture as
    // an argument, which is why its helpers are public.
    void (*pause)(Pause&);
    void (*resume)(Pause&);
    bool bannerOnResume;
  } rows[] = {
      {"buttons", [](Pause& t) { t.gm()->onPauseClick(); }, [](Pause& t) { t.gm()->onResumeClick(); }, true},
      {"back key", [](Pause& t) { t.pressBack(); }, [](Pause& t) { t.pressBack(); }, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    fly();
    // Clicks are compared with a count taken beforehand, so a sound still playing from earlier
    // does not matter.
    const int clicks = oneShots("buttonClickSound");
    r.pause(*this);
    expectPaused();
    EXPECT_EQ(oneShots("buttonClickSound"), clicks + 1);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    // The freeze is due at 0.2 s: 0.15 s is too early, and the next 0.1 s makes 0.25 s.
    run(0.15);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1) << "\"time_scale\" is not due yet";
    run(0.1);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0);
    const double frozen = Time::time();
    run(3);
    EXPECT_EQ(Time::time(), frozen);
    expectPaused();

    r.resume(*this);
    expectFlying();
    // Checked again half a second later, so a freeze arriving late would be caught.
    run(0.5);
    expectFlying();
    EXPECT_GT(Time::time(), frozen);
    EXPECT_EQ(ads->callTexts().size(), r.bannerOnResume ? 1u : 0u);
    if (r.bannerOnResume) {
      EXPECT_EQ(ads->callTexts()[0], "showBanner(bottom)");
    }
  }
  EXPECT_TRUE(unexpectedErrors().empty());
}

TEST_F(Pause, AResumeInsideTheFifthOfASecondKeepsTheGameRunning) {
  struct Row {
    const char* name;
    void (*resume)(Pause&);
  } rows[] = {
      {"resume button", [](Pause& t) { t.gm()->onResumeClick(); }},
      {"back key", [](Pause& t) { t.pressBack(); }},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    fly();
    gm()->onPauseClick();
    // Resumes halfway to the freeze, then runs well past the moment it was due.
    run(0.1);
    r.resume(*this);
    run(1);
    expectFlying();
  }
}

// After this second click isPause is false while time is still stopped and the panel still up, so
// the flag alone does not tell whether the game is running.
TEST_F(Pause, ThePauseButtonWhilePausedOnlyClearsTheFlag) {
  fly();
  gm()->onPauseClick();
  run(0.5);
  const int clicks = oneShots("buttonClickSound");
  gm()->onPauseClick();
  EXPECT_FALSE(Game_Manager::isPause);
  EXPECT_TRUE(shown("HUD/Pause"));
  EXPECT_FLOAT_EQ(Time::timeScale(), 0);
  EXPECT_EQ(oneShots("buttonClickSound"), clicks);
}

// Two taps inside the fifth of a second: the second clears the flag before the freeze is due,
// and the freeze must not come after it (the level froze for good).
TEST_F(Pause, ASecondTapBeforeTheFreezeIsDueKeepsTheGameRunning) {
  fly();
  gm()->onPauseClick();
  run(0.1);
  gm()->onPauseClick();
  EXPECT_FALSE(Game_Manager::isPause);
  run(0.5);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1);
  EXPECT_FALSE(Game_Manager::isPause);
}

TEST_F(Pause, TheBackKeyIsIgnoredAfterTheResultAndUnderTheCashAlertOrCountdown) {
  struct Row {
    const char* name;
    void (*block)(Pause&);
  } rows[] = {
      {"completed", [](Pause&) { Game_Manager::isComplete = true; }},
      {"failed", [](Pause&) { Game_Manager::isFailed = true; }},
      {"cash alert", [](Pause& t) { t.object("HUD/Alert")->setActive(true); }},
      {"fuel countdown", [](Pause& t) {
         // The countdown script is switched off before its panel is shown, so nothing counts down
         // and the visible panel alone has to block the key.
         t.object("HUD/FuelCounter")->getComponent<Fuel_count_down>()->setEnabled(false);
         t.object("HUD/FuelCounter")->setActive(true);
       }},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    fly();
    r.block(*this);
    pressBack();
    // Long enough for a freeze to fall due, had the key started a pause.
    run(0.5);
    EXPECT_FALSE(Game_Manager::isPause);
    EXPECT_FALSE(shown("HUD/Pause"));
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
  }
}

TEST_F(Pause, PausingPostponesBothResults) {
  struct Row {
    const char* name;
    // Points at the static itself, so the flag can be raised after the pause instead of when the
    // table is built.
    bool* flag;
    const char* dialogue;
  } rows[] = {{"completion", &Game_Manager::isComplete, "HUD/Complete"},
              {"failure", &Game_Manager::isFailed, "HUD/Failed"}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    fly();
    gm()->onPauseClick();
    *r.flag = true;
    run(1);
    EXPECT_FALSE(shown(r.dialogue));
    gm()->onResumeClick();
    // The flag raised during the pause is kept, and one frame after resuming is enough to act on
    // it.
    step(1, kFrame);
    EXPECT_TRUE(shown(r.dialogue));
  }
}

}  // namespace
}  // namespace aero::test
