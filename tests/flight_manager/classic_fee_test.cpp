// The entry fee of the six-level classic game, the cash alert it raises and its grant.
#include <optional>

#include "flight/flight_results.h"
#include "flight_manager/level_fixture.h"
#include "shell/slider_mgr.h"

namespace aero::test {
namespace {

// Alias of the shared fixture, so these tests report under their own suite name and need no extra
// set-up.
class ClassicFee : public FlightLevelTest {};

// A fee falls due only when the stored level_played equals the level minus 2: level 4 with 2
// stored pays 20000 and stores 3. With a higher or lower count both values stay as they were. The
// first row stores nothing and still ends at 90000 after the 10000 fee, so an absent balance
// counts as 100000.
TEST_F(ClassicFee, ChargesEachPaidLevelOnceInOrder) {
  struct Row {
    const char* name;
    int level;
    std::optional<int> played, health;  // stored before; nullopt: absent
    int healthAfter, playedAfter;
    bool alert;   // the cash alert instead of the intro
    bool intro;   // "game_Play_active" scheduled and isPlaying set
  } rows[] = {
      {"first run, level 2", 2, {}, {}, 90000, 1, false, true},
      {"level 3 after level 2", 3, 1, 90000, 80000, 2, false, true},
      {"level 4", 4, 2, 20000, 0, 3, false, true},
      {"level 5", 5, 3, 30000, 0, 4, false, true},
      {"level 6", 6, 4, 40000, 0, 5, false, true},
      {"level 7 with exactly the fee", 7, 5, 50000, 0, 6, false, true},
      {"level 7 one short", 7, 5, 49999, 49999, 5, true, false},
      {"level 2 short of 10000", 2, 0, 9999, 9999, 0, true, false},
      {"a replay is free", 3, 4, 500, 500, 4, false, true},
      {"a level ahead of the paid count is free", 6, 1, 500, 500, 1, false, true},
      {"level 1 is not a paid level", 1, 0, 70, 70, 0, false, false},
      {"level 8 is not a paid level", 8, 5, 70, 70, 5, false, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // Rows share one store, and a value left by the row before would stand in for one meant to be
    // absent.
    prefs().deleteAll();
    if (r.played) prefs().setInt("level_played", *r.played);
    if (r.health) prefs().setInt("health_Index", *r.health);
    startLevel({{"current_Level", r.level}});
    step(1, kFrame);
    EXPECT_EQ(prefs().getInt("health_Index"), r.healthAfter);
    EXPECT_EQ(Game_Manager::index, r.healthAfter);
    EXPECT_EQ(prefs().getInt("level_played"), r.playedAfter);
    EXPECT_EQ(shown("HUD/Alert"), r.alert);
    EXPECT_EQ(gm()->isInvoking("game_Play_active"), r.intro);
    EXPECT_EQ(gm()->isPlaying, r.intro);
    // The fixture scene gives the label the text "-", so finding it again shows that the level
    // start did not write the label.
    EXPECT_EQ(text("HUD/LifeHealth"), r.intro ? "CASH: " + std::to_string(r.healthAfter) : "-");
    if (r.alert) {
      EXPECT_FALSE(shown("HUD/GamePlay"));
      EXPECT_FALSE(shown("HUD/JoyStick"));
    }
  }
}

TEST_F(ClassicFee, LevelsOutsideTheFeeTableKeepTheSceneValueOfIsPlaying) {
  for (bool preset : {false, true}) {
    startLevel({{"current_Level", 1}, {"isPlaying", preset}});
    step(1, kFrame);
    EXPECT_EQ(gm()->isPlaying, preset);
    // Two further seconds give a wrongly scheduled HUD time to appear.
    run(2);
    EXPECT_FALSE(shown("HUD/GamePlay")) << "the scene shows its own HUD";
  }
}

TEST_F(ClassicFee, TheGrantPaysTheFeeAndTheReloadChargesItAgain) {
  // The grant adds the same amount as the fee table takes, level by level.
  for (const FeeRow& fee : FlightResults::feeTable()) {
    SCOPED_TRACE(fee.level);
    prefs().deleteAll();
    prefs().setInt("level_played", fee.playedBefore);
    // A balance of 5 is below the fees, and it makes the sums easy to follow: for level 4 the
    // grant gives 20005, and the reload takes 20000 and leaves 5.
    prefs().setInt("health_Index", 5);
    startLevel({{"current_Level", fee.level}});
    step(1, kFrame);
    ASSERT_TRUE(shown("HUD/Alert"));

    gm()->bonus_health_granted();
    EXPECT_EQ(prefs().getInt("health_Index"), 5 + fee.fee);
    EXPECT_FALSE(shown("HUD/Alert"));
    EXPECT_TRUE(shown("HUD/Loading"));
    EXPECT_EQ(sliderMgr::levelIndex, kFlightIndex) << "this scene again, through the overlay";
    EXPECT_TRUE(shown("Overlay/LoadingSlider"));

    run(0.2);
    // The reload builds a new manager, so gm() has to be asked again; a pointer kept from before
    // would belong to the old scene.
    ASSERT_NE(gm(), nullptr);
    EXPECT_EQ(prefs().getInt("health_Index"), 5) << "the reloaded level takes the fee";
    EXPECT_EQ(prefs().getInt("level_played"), fee.playedBefore + 1);
    EXPECT_FALSE(shown("HUD/Alert"));
  }
}

TEST_F(ClassicFee, TheCashAlertBlocksTheBackKey) {
  prefs().setInt("health_Index", 0);
  startLevel({{"current_Level", 2}});
  step(1, kFrame);
  ASSERT_TRUE(shown("HUD/Alert"));
  pressBack();
  EXPECT_FALSE(Game_Manager::isPause);
  EXPECT_FALSE(shown("HUD/Pause"));

  // With the back key blocked, the menu button still leads out of the alert, here to index 1, the
  // main menu.
  gm()->onMenuClick();
  EXPECT_FALSE(shown("HUD/Alert"));
  EXPECT_EQ(sliderMgr::levelIndex, 1);
}

}  // namespace
}  // namespace aero::test
