// The end of a level: the reward by collectibles, the unlock level, the classic award with the
// restart step-back, the failure reasons in their order, and the one-shot guards.
#include <cmath>
#include <optional>

#include "flight/collision_detect.h"
#include "flight/plane_activator.h"
#include "flight_manager/level_fixture.h"
#include "shell/slider_mgr.h"

namespace aero::test {
namespace {

// Ends a flying level by raising isComplete or isFailed, as gameplay would, and checks what the
// manager does on the next frame. fly stores the mode and balances, loads the level and runs it
// until its HUD and loops are up. Inputs that the level's start resets, such as the collectible
// count, are therefore set after fly, while stored progress is set before it. The classic award
// tests add a step between completion and the dialog, whose own bookkeeping then moves the
// progress that a restart steps back.
class Results : public FlightLevelTest {
 protected:
  // A level of `mode` flying with the given cash and lives.
  void fly(int mode = 3, int level = 9) {
    prefs().setInt("ModeSelect", mode);
    // Fills in just the missing balances, so values a test stored beforehand survive. After
    // deleteAll a row starts from 500 cash and 40000 lives.
    if (!prefs().hasKey("p_Cash")) prefs().setInt("p_Cash", 500);
    if (!prefs().hasKey("health_Index")) prefs().setInt("health_Index", 40000);
    startLevel({{"current_Level", level}, {"isPlaying", true}, {"fuel_decrease_rate", 1.0}});
    step(1, kFrame);
    // Modes other than 3 and 6 hold the time scale at 0 until the objective panel is closed.
    // Without this call the run below would pass no game time and the HUD would never appear.
    if (mode != 3 && mode != 6) gm()->obj_okbtn();
    run(1.5);
  }
  std::vector<int> starsShown() {
    std::vector<int> out;
    for (int i = 0; i < 3; ++i)
      if (shown("HUD/Complete/Star" + std::to_string(i))) out.push_back(i);
    return out;
  }
};

// With three collectibles the level pays 3000 cash and 10000 lives, so the store goes from 500 to
// 3500 and from 40000 to 50000. Counts outside the range act like its ends: -2 pays as 0 does, and
// 7 as 5 does.
TEST_F(Results, RewardFollowsTheCollectiblesTaken) {
  struct Row {
    int collected;
    int cash, health;
    std::vector<int> stars;
    const char* lifeText;
    std::vector<double> starSounds;  // seconds after completion
  } rows[] = {
      {0, 1000, 0, {0}, "0", {0.1}},
      {1, 1200, 0, {0}, "0", {0.1}},
      {2, 1800, 0, {0, 1}, "0", {0.1, 0.4}},
      {3, 3000, 10000, {0, 1}, "10000", {0.1, 0.4}},
      {4, 3000, 20000, {0, 1, 2}, "20000", {0.1, 0.5, 0.7}},
      {5, 3300, 20000, {0, 1, 2}, "20000", {0.1, 0.5, 0.7}},
      {7, 3300, 20000, {0, 1, 2}, "20000", {0.1, 0.5, 0.7}},
      {-2, 1000, 0, {0}, "0", {0.1}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.collected);
    prefs().deleteAll();
    fly();
    // Read while still flying, so the silence checked later is known to be a change.
    const int loopsBefore = loopPlaying("Sound/Engine");
    // Has to follow fly, because the level's first frame sets the count back to 0.
    Game_Manager::sprite_obj_count = r.collected;
    Game_Manager::isComplete = true;
    step(1, kFrame);
    // Game time at the end of the completion frame, the zero point for the sound delays.
    const double done = Time::time();

    EXPECT_EQ(prefs().getInt("p_Cash"), 500 + r.cash);
    EXPECT_EQ(Game_Manager::score, 500 + r.cash);
    EXPECT_EQ(prefs().getInt("health_Index"), 40000 + r.health);
    EXPECT_EQ(starsShown(), r.stars);
    EXPECT_EQ(text("HUD/Complete/LifeCash"), r.lifeText);
    EXPECT_EQ(text("HUD/Complete/CashEarned"), std::to_string(r.cash));
    EXPECT_TRUE(shown("HUD/Complete"));
    EXPECT_FALSE(shown("HUD/GamePlay"));
    EXPECT_FALSE(shown("HUD/JoyStick"));
    EXPECT_TRUE(Game_Manager::IsHelipnl);
    EXPECT_EQ(Game_Manager::current_Level_unlocked, 9);
    EXPECT_EQ(oneShots("mission_complete"), 1);
    EXPECT_TRUE(loopsBefore);
    EXPECT_FALSE(loopPlaying("Sound/Engine"));

    // The star sounds at their delays, the "well done" at 0.96 s.
    // Frames that fall on a due time are not looked at: rounding may put them either side.
    auto nearDue = [&](double elapsed) {
      // Frames are 0.05 s apart and the margin is 0.01 s, so each due time hides at most one
      // frame.
      for (double d : r.starSounds)
        if (std::abs(elapsed - d) < 0.01) return true;
      return std::abs(elapsed - 0.96) < 0.01;
    };
    while (Time::time() - done < 1.2) {
      step(1, kFrame);
      const double elapsed = Time::time() - done;
      if (nearDue(elapsed)) continue;
      int due = 0;
      // Adds one for each delay already passed: with 0.1 and 0.4 the count is 1 at 0.3 s and 2 at
      // 0.45 s. Since oneShots counts sounds still playing, this needs the first star sound to
      // last beyond the 1.2 s window.
      for (double d : r.starSounds) due += d < elapsed;
      EXPECT_EQ(oneShots("star_Sound"), due) << "at " << elapsed << " s";
      EXPECT_EQ(oneShots("Welldone"), elapsed > 0.96 ? 1 : 0) << "at " << elapsed << " s";
    }
    // The level's start leaves this flag alone, so without clearing it the next row would pass on
    // this row's value.
    Game_Manager::IsHelipnl = false;
  }
  EXPECT_TRUE(unexpectedErrors().empty());
}

// The store keeps the larger number: 5 stays 5 after level 3, while 2 or no value becomes 3.
// current_Level_unlocked takes the level just played, even when that is the lower one.
TEST_F(Results, TheUnlockLevelIsRaisedNeverLowered) {
  struct Row {
    std::optional<int> stored;
    int level, after;
  } rows[] = {{5, 3, 5}, {2, 3, 3}, {{}, 3, 3}, {3, 3, 3}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.stored.value_or(-1));
    prefs().deleteAll();
    if (r.stored) prefs().setInt("level_Unlocked", *r.stored);
    fly(3, r.level);
    Game_Manager::isComplete = true;
    step(1, kFrame);
    EXPECT_EQ(prefs().getInt("level_Unlocked"), r.after);
    EXPECT_EQ(Game_Manager::current_Level_unlocked, r.level);
  }
}

TEST_F(Results, CompletionRunsTheLevelAtFullSpeedAgain) {
  fly();
  // Slow motion is brought to half speed first, so the 1 after completion cannot be a value that
  // was there all along.
  gm()->time_scale_down();
  run(0.5);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
  Game_Manager::isComplete = true;
  step(1, kFrame);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1);
}

// ---- the classic award ----------------------------------------------------------------------

class ClassicAward : public Results {
 protected:
  // newLevels also serves as the level's own number, so the stored progress and the level being
  // flown agree.
  void playClassic(int newLevels, int redCircle, int level) {
    prefs().setInt("NewLevels", newLevels);
    prefs().setInt("RedCircle", redCircle);
    prefs().setInt("Level", level);
    fly(2, newLevels);
  }
};

// Follows one classic level through award, dialog, restart and replay. NewLevels goes from 4 to 5
// when the dialog opens and back to 4 on restart, while Level moves to 5 with the award and stays
// there, which keeps the replay from showing it again.
TEST_F(ClassicAward, AFirstCompletionShowsTheAwardThenTheDialog) {
  playClassic(4, 3, 4);
  Game_Manager::isComplete = true;
  step(1, kFrame);
  EXPECT_TRUE(shown("HUD/DLicense"));
  EXPECT_FALSE(shown("HUD/Complete"));
  EXPECT_EQ(prefs().getInt("Level"), 5);
  EXPECT_EQ(prefs().getInt("p_Cash"), 1500) << "paid before the award";
  EXPECT_FALSE(Game_Manager::IsHelipnl);
  // Twice as long as the "well done" needs, which shows that its delay runs from the opening of
  // the dialog and not from the completion.
  run(2);
  EXPECT_FALSE(shown("HUD/Complete"));
  EXPECT_EQ(oneShots("Welldone"), 0);

  gm()->D_lic_Okbtn();
  EXPECT_FALSE(shown("HUD/DLicense"));
  EXPECT_TRUE(shown("HUD/Complete"));
  EXPECT_TRUE(Game_Manager::IsHelipnl);
  EXPECT_EQ(text("HUD/Complete/CashEarned"), "1000");
  // The dialog does its bookkeeping in the frame after it is shown, so the stored values are read
  // after one step.
  step(1, kFrame);
  EXPECT_EQ(prefs().getInt("NewLevels"), 5) << "the dialog's bookkeeping";
  EXPECT_EQ(prefs().getInt("RedCircle"), 4);
  run(1);
  EXPECT_EQ(oneShots("Welldone"), 1);

  // Restarting steps back, so the level played again is this one.
  gm()->onRestartClick();
  EXPECT_EQ(prefs().getInt("NewLevels"), 4);
  EXPECT_EQ(sliderMgr::levelIndex, kFlightIndex);
  // Gives the restart time to load the level again. gm() then finds the new scene's manager, and
  // the ASSERT stops the test before a null one is used.
  run(0.2);
  ASSERT_NE(gm(), nullptr);
  EXPECT_FALSE(gm()->awardShown()) << "a new scene";
  EXPECT_EQ(prefs().getInt("NewLevels"), 4);
  EXPECT_EQ(prefs().getInt("Level"), 5);

  // The replay pays but shows no award, and its restart changes nothing.
  gm()->obj_okbtn();
  Game_Manager::isComplete = true;
  // One frame completes the level and opens the dialog, the second lets the dialog do its
  // bookkeeping.
  step(2, kFrame);
  EXPECT_FALSE(shown("HUD/DLicense"));
  EXPECT_TRUE(shown("HUD/Complete"));
  EXPECT_EQ(prefs().getInt("NewLevels"), 4) << "a replay below the frontier";
  gm()->onRestartClick();
  EXPECT_EQ(prefs().getInt("NewLevels"), 4);
}

TEST_F(ClassicAward, NoAwardOpensTheDialogAtOnce) {
  struct Row {
    const char* name;
    int mode, newLevels, redCircle, level;
    // The step back belongs to levels that showed the award. In the first two rows the dialog
    // moves 4 to 5 and the restart leaves it there; 16 is neither advanced nor reduced.
    int newLevelsAfterRestart;
  } rows[] = {
      {"the award already given", 2, 4, 3, 6, 5},
      {"another mode", 1, 4, 3, 4, 5},
      {"a value the router never starts", 2, 16, 15, 16, 16},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    prefs().deleteAll();
    prefs().setInt("NewLevels", r.newLevels);
    prefs().setInt("RedCircle", r.redCircle);
    prefs().setInt("Level", r.level);
    fly(r.mode, 4);
    Game_Manager::isComplete = true;
    step(2, kFrame);
    EXPECT_FALSE(shown("HUD/DLicense"));
    EXPECT_TRUE(shown("HUD/Complete"));
    EXPECT_EQ(prefs().getInt("Level"), r.level);
    gm()->onRestartClick();
    EXPECT_EQ(prefs().getInt("NewLevels"), r.newLevelsAfterRestart);
  }
}

TEST_F(ClassicAward, ARestartFromTheAwardPanelHasNothingToStepBack) {
  playClassic(4, 3, 4);
  Game_Manager::isComplete = true;
  // Stops at the award, before the dialog has opened and moved NewLevels on. Stepping back from
  // here would leave 3, one level too low.
  step(1, kFrame);
  ASSERT_TRUE(shown("HUD/DLicense"));
  gm()->onRestartClick();
  EXPECT_EQ(prefs().getInt("NewLevels"), 4) << "the dialog never advanced it";
}

// ---- failure -------------------------------------------------------------------------------

TEST_F(Results, FailureShowsTheFirstReasonThatHolds) {
  // Reads as an order of precedence. Running dry shows FuelEnd and hides the landing message even
  // if the aircraft then hits ground or water, and time running out on top of that shows neither.
  struct Row {
    const char* name;
    bool water, environment, fuelOut, timeOver;
    bool wrongLanding, fuelEnd;
  } rows[] = {
      {"boundary or failure volume", false, false, false, false, false, false},
      {"water", true, false, false, false, true, false},
      {"environment", false, true, false, false, true, false},
      {"water and environment", true, true, false, false, true, false},
      {"out of fuel", false, false, true, false, false, true},
      {"out of fuel, then the ground", false, true, true, false, false, true},
      {"out of fuel, then the water", true, false, true, false, false, true},
      {"out of fuel, then out of time", false, false, true, true, false, false},
      {"out of fuel and time, then the ground", false, true, true, true, false, false},
      {"out of time with fuel left", false, false, false, true, false, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    prefs().deleteAll();
    fly();
    if (r.fuelOut) {
      object("HUD/Throttle")->getComponent<Slider>()->setValue(1);
      // Fuel starts at 11 and drops one step a second, so running dry would take over ten seconds.
      // This call brings that within the one second run below.
      gm()->bonus_fuel_granted(0);
      run(1);
      // Out of fuel means an index below zero, so the row is worthless unless the gauge has gone
      // past 0.
      ASSERT_LT(gm()->fuelIndex(), 0);
    }
    // Written after fly and for every row, so neither the level's start nor the previous row
    // decides the reason.
    collisionDetect::isWaterDetected = r.water;
    collisionDetect::environment_collision = r.environment;
    plane_activator::is_missionTimeOver = r.timeOver;
    const int failedSounds = oneShots("mission_failed");
    Game_Manager::isFailed = true;
    step(1, kFrame);
    EXPECT_TRUE(shown("HUD/Failed"));
    EXPECT_FALSE(shown("HUD/GamePlay"));
    EXPECT_FALSE(shown("HUD/JoyStick"));
    EXPECT_EQ(shown("HUD/Failed/WrongLanding"), r.wrongLanding);
    EXPECT_EQ(shown("HUD/Failed/FuelEnd"), r.fuelEnd);
    EXPECT_EQ(oneShots("mission_failed"), failedSounds + 1);
    EXPECT_FALSE(loopPlaying("Sound/Engine"));
    EXPECT_FALSE(shown("HUD/Complete"));
  }
  EXPECT_TRUE(unexpectedErrors().empty());
}

TEST_F(Results, AMissingWrongLandingWidgetIsSkipped) {
  prefs().setInt("ModeSelect", 3);
  // A water crash would normally show this widget. With the field null the failure panel must
  // still open, and nothing may be logged.
  startLevel({{"Wrong_Landing", nullptr}});
  run(1);
  collisionDetect::isWaterDetected = true;
  Game_Manager::isFailed = true;
  step(1, kFrame);
  EXPECT_TRUE(shown("HUD/Failed"));
  EXPECT_FALSE(shown("HUD/Failed/WrongLanding"));
  EXPECT_TRUE(unexpectedErrors().empty());
}

// ---- one result per level ---------------------------------------------------------------------

TEST_F(Results, TheFlagSeenFirstDecidesAndEachResultRunsOnce) {
  struct Row {
    const char* name;
    // With both flags up in the same frame completion wins, as the third row shows.
    bool completeFirst, failedFirst;  // raised in the first frame; the other one later
    bool completed;
  } rows[] = {
      {"completion, then a crash", true, false, true},
      {"a crash, then completion", false, true, false},
      {"both before one look", true, true, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    prefs().deleteAll();
    fly();
    Game_Manager::isComplete = r.completeFirst;
    Game_Manager::isFailed = r.failedFirst;
    step(1, kFrame);
    // Raises the missing flag after the first result has run; the dialog already chosen must
    // stand.
    Game_Manager::isComplete = Game_Manager::isFailed = true;
    run(1);
    EXPECT_EQ(shown("HUD/Complete"), r.completed);
    EXPECT_EQ(shown("HUD/Failed"), !r.completed);
    // A flag dropped and raised again does not run its result a second time.
    Game_Manager::isComplete = Game_Manager::isFailed = false;
    // A frame with both flags down lets the manager see them drop, so raising them again is a
    // fresh signal and not the old one continuing.
    step(1, kFrame);
    Game_Manager::isComplete = r.completed;
    Game_Manager::isFailed = !r.completed;
    run(1);
    EXPECT_EQ(shown("HUD/Complete"), r.completed);
    EXPECT_EQ(shown("HUD/Failed"), !r.completed);
    // The reward without collectibles is 1000, so one payment gives 1500 and a second would give
    // 2500.
    EXPECT_EQ(prefs().getInt("p_Cash"), r.completed ? 1500 : 500) << "paid at most once";
    EXPECT_EQ(oneShots("mission_complete"), r.completed ? 1 : 0);
    EXPECT_EQ(oneShots("mission_failed"), r.completed ? 0 : 1);
  }
}

}  // namespace
}  // namespace aero::test
