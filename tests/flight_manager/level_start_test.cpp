// The level's start: the statics it resets, the balances it reads and seeds, the chosen
// aircraft, the time scale by mode behind the objective panel, the intro, the audio switch.
#include <optional>

#include "flight/heli_controller.h"
#include "flight_manager/level_fixture.h"
#include "menus/menu_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/render/camera.h"

namespace aero::test {
namespace {

using nlohmann::json;

// Checks what a level has settled when it is loaded and during its first frames. startLevel loads
// the scene without running it, so a check straight after it sees what the manager does on
// creation, and a check after step sees what its start adds. Preferences and statics go in before
// the load because the manager reads them from there. Both outlive a scene, so the looping tests
// wipe the store and overwrite the statics they depend on before each row.
class LevelStart : public FlightLevelTest {};

// Every static here starts with a value the reset has to change, so a leftover default cannot pass
// for a reset. IsHelipnl is raised with the others because it must come through the first frame
// untouched.
TEST_F(LevelStart, ResetsTheLevelFlagsButNotTheMenuReturnFlag) {
  Game_Manager::isPause = Game_Manager::isFailed = Game_Manager::isComplete = true;
  Game_Manager::isLevel_Continue = Game_Manager::end_fuel_once = Game_Manager::IsHelipnl = true;
  Game_Manager::sprite_obj_count = 5;
  Game_Manager::current_Level_unlocked = 4;
  startLevel();
  EXPECT_EQ(Game_Manager::instance.get(), gm()) << "set on creation";
  EXPECT_TRUE(Game_Manager::isComplete) << "not before the first frame";

  step(1, kFrame);
  EXPECT_FALSE(Game_Manager::isPause);
  EXPECT_FALSE(Game_Manager::isFailed);
  EXPECT_FALSE(Game_Manager::isComplete);
  EXPECT_FALSE(Game_Manager::isLevel_Continue);
  EXPECT_FALSE(Game_Manager::end_fuel_once);
  EXPECT_EQ(Game_Manager::sprite_obj_count, 0);
  EXPECT_EQ(Game_Manager::current_Level_unlocked, 1);
  EXPECT_TRUE(Game_Manager::IsHelipnl) << "the menu consumes it";
  for (const char* panel : {"HUD/Pause", "HUD/Complete", "HUD/Failed", "HUD/Loading"})
    EXPECT_FALSE(shown(panel)) << panel;
  EXPECT_TRUE(object("FuelAudio")->getComponent<AudioSource>()->mute);
  EXPECT_TRUE(unexpectedErrors().empty());
}

// Cash has no fallback: without p_Cash the score becomes 0. Lives do have one: without
// health_Index the static index is kept and written to the store, so in the third row 55555 ends
// up in both places. When the key is stored it wins, as with 4321 over 100000.
TEST_F(LevelStart, ReadsAndSeedsTheBalances) {
  struct Row {
    const char* name;
    std::optional<int> cash, health, played;  // stored before the level; nullopt: absent
    int indexBefore;                           // Game_Manager.index as the run left it
    int score, index, playedAfter;
  } rows[] = {
      {"first run", {}, {}, {}, 100000, 0, 100000, 0},
      {"stored balances", 1234, 4321, 3, 100000, 1234, 4321, 3},
      {"lives seeded from a balance changed earlier in the run", 50, {}, {}, 55555, 50, 55555, 0},
      {"an erased store brings no earlier cash back", {}, 7, 1, 100000, 0, 7, 1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    prefs().deleteAll();
    if (r.cash) prefs().setInt("p_Cash", *r.cash);
    if (r.health) prefs().setInt("health_Index", *r.health);
    if (r.played) prefs().setInt("level_played", *r.played);
    // Set before the load because this is the value the level falls back on when health_Index is
    // absent.
    Game_Manager::index = r.indexBefore;
    // No row expects 999, so a score the level failed to overwrite shows up as a mismatch.
    Game_Manager::score = 999;  // what an earlier level left
    startLevel();
    EXPECT_EQ(prefs().getInt("level_played"), r.playedAfter) << "seeded on creation";
    EXPECT_EQ(text("HUD/WalletCoins"), std::to_string(r.cash.value_or(0)));
    step(1, kFrame);
    EXPECT_EQ(Game_Manager::score, r.score);
    EXPECT_EQ(Game_Manager::index, r.index);
    EXPECT_EQ(prefs().getInt("health_Index"), r.index);
    // A value of 0 alone might not tell a seeded key from an absent one, so the key itself is
    // checked too.
    EXPECT_TRUE(prefs().hasKey("level_played"));
  }
}

TEST_F(LevelStart, TextsFollowTheStoreAndTheLevel) {
  prefs().setInt("p_Cash", 10);
  startLevel({{"current_Level", 12}});
  EXPECT_TRUE(shown("Env")) << "inactive in the scene, activated when the manager is enabled";
  step(1, kFrame);
  EXPECT_EQ(text("HUD/LevelText"), "12");
  EXPECT_EQ(text("HUD/TotalCoins"), "10");
  // The balance changes while the level runs, which is what separates the two texts: one follows
  // to 25, the other keeps the 10 it read at creation.
  prefs().setInt("p_Cash", 25);
  step(1, kFrame);
  EXPECT_EQ(text("HUD/TotalCoins"), "25") << "read again every frame";
  EXPECT_EQ(text("HUD/WalletCoins"), "10") << "read on creation only";
  // The whole call list is compared after two frames, so a banner requested again on the second
  // frame would fail here.
  EXPECT_EQ(ads->callTexts(), std::vector<std::string>{"showBanner(bottom)"});
}

TEST_F(LevelStart, SwitchesOnTheControllerOfTheChosenAircraft) {
  json scene = levelScene(json::object());
  // The controllers are added disabled, so one found enabled later was switched on by the manager.
  // The edit is made on the JSON because the components must exist when the scene loads.
  for (auto& o : scene["objects"])
    if (o["name"] == "Aircraft0" || o["name"] == "Aircraft1")
      o["components"].push_back({{"class", "HeliController"}, {"enabled", false}});
  MenuManager::plane_number = 1;
  startScene(scene);
  auto controller = [&](const char* name) { return object(name)->getComponent<HeliController>(); };
  step(1, kFrame);
  // The number counts from zero: 1 selects Aircraft1.
  EXPECT_EQ(gm()->player.get(), object("Aircraft1"));
  EXPECT_EQ(gm()->hel.get(), controller("Aircraft1"));
  EXPECT_TRUE(controller("Aircraft1")->enabled());
  EXPECT_FALSE(controller("Aircraft0")->enabled());
}

// Modes 3 and 6 start at full speed. The other rows, including a missing mode and the value 9,
// start stopped.
TEST_F(LevelStart, ModeDecidesWhetherTheObjectivePanelHoldsTime) {
  struct Row {
    std::optional<int> mode;
    float scale;
  } rows[] = {{{}, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 0}, {6, 1}, {9, 0}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.mode.value_or(-1));
    prefs().deleteAll();
    if (r.mode) prefs().setInt("ModeSelect", *r.mode);
    // Half speed matches neither expected result, so both the 0 and the 1 must have been set by
    // the level.
    Time::setTimeScale(0.5f);
    startLevel();
    step(1, kFrame);
    EXPECT_FLOAT_EQ(Time::timeScale(), r.scale);
  }
}

TEST_F(LevelStart, NothingCountsUntilTheObjectivePanelIsClosed) {
  prefs().setInt("ModeSelect", 2);
  startLevel({{"current_Level", 2}, {"fuel_decrease_rate", 1}});
  step(1, kFrame);
  object("HUD/Throttle")->getComponent<Slider>()->setValue(1);
  // A hundred frames pass in real time, but game time stands still, so delayed calls stay pending
  // and no fuel is used.
  run(5);
  EXPECT_EQ(gm()->fuelIndex(), 11) << "no fuel step at time scale 0";
  EXPECT_FALSE(shown("HUD/GamePlay"));
  EXPECT_EQ(oneShots("follow_route_line"), 0);
  EXPECT_TRUE(gm()->isInvoking("game_Play_active"));

  gm()->obj_okbtn();
  EXPECT_FLOAT_EQ(Time::timeScale(), 1);
  EXPECT_FALSE(shown("HUD/Objective"));
  // The HUD is due after 0.5 s of game time, so this stops just short of it and the next run
  // crosses it.
  run(0.4);
  EXPECT_FALSE(shown("HUD/GamePlay"));
  run(0.2);  // 0.5 s of game time since the start
  EXPECT_TRUE(shown("HUD/GamePlay"));
  EXPECT_TRUE(shown("HUD/JoyStick"));
  EXPECT_TRUE(object("HUD/GamePlay")->getComponent<Animation>()->isPlaying("game_play"));
  EXPECT_EQ(oneShots("increase_speed"), 1);
  EXPECT_EQ(oneShots("follow_route_line"), 0);
  // The three runs add up to 1.1 s, just past the 1 s mark where fuel goes from 11 to 10.
  run(0.5);
  EXPECT_EQ(oneShots("follow_route_line"), 1);
  EXPECT_EQ(gm()->fuelIndex(), 10) << "the first fuel step, 1 s after the start";
  EXPECT_TRUE(unexpectedErrors().empty());
}

TEST_F(LevelStart, EmergencyLandingIntroTurnsTheMainCameraOffThenOn) {
  prefs().setInt("ModeSelect", 3);
  startLevel({{"current_Level", 2}, {"isEmergencylanding", true}});
  Camera* cam = object("MainCam")->getComponent<Camera>();
  // Mode 3 does not stop time, so no panel has to be closed first. The runs stop just before and
  // just after each switch: 11.9 s and 12.1 s for the camera going off, about 15.5 s and 15.7 s
  // for its return.
  run(11.9);
  EXPECT_TRUE(cam->enabled());
  EXPECT_FALSE(shown("HUD/GamePlay"));
  run(0.2);
  EXPECT_FALSE(cam->enabled()) << "\"mianCam\" after 12 s";
  run(3.4);
  EXPECT_FALSE(shown("HUD/GamePlay"));
  run(0.2);
  EXPECT_TRUE(cam->enabled()) << "\"game_Play_active\" 3.5 s later";
  EXPECT_TRUE(shown("HUD/GamePlay"));
  EXPECT_TRUE(shown("HUD/JoyStick"));
}

TEST_F(LevelStart, AllAudioIsPausedWhileSoundsIsTwo) {
  struct Row {
    std::optional<int> sounds;
    bool pausedBefore, pausedAfter;
  } rows[] = {{2, false, true}, {1, true, false}, {{}, true, false}, {0, true, false}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.sounds.value_or(-1));
    prefs().deleteAll();
    if (r.sounds) prefs().setInt("Sounds", *r.sounds);
    // In each row the listener starts in the opposite state to the one expected, so leaving it
    // alone fails.
    AudioListener::setPause(r.pausedBefore);
    startLevel();
    EXPECT_EQ(AudioListener::paused(), r.pausedAfter) << "on creation";
    step(1, kFrame);
    // The second look makes sure that the first frame does not undo what creation set.
    EXPECT_EQ(AudioListener::paused(), r.pausedAfter);
  }
}

}  // namespace
}  // namespace aero::test
