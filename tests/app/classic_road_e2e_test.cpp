// Classic level 1 end to end through the game executable: boot, menu, hangar, the router's
// refusal of the wrong aircraft, the level flown by the autopilot, the award and the completion
// dialog, back to the classic level page; checked from the run's report. The input script is
// tests/app/data/classic_road.script (its header says how to replay it by hand); each test
// stops the same run at a later frame and starts from a settings file that does not exist.
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/core/assets.h"
#include "support/process.h"

namespace aero::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Frames of the script's run that each test stops after (see the script's comments).
constexpr int kRefusalShown = 900;     // the refusal panel since 663, its OK at 1000
constexpr int kBackInHangar = 1080;    // the OK at 1000, the next tap at 1100
constexpr int kFlying = 2500;          // the level since 1364, the objective's OK near 1730
constexpr int kHomeAgain = 16000;      // Next at 15500, the menu a few frames later

// The classic reward by collectibles taken: cash and lives added.
struct Reward {
  int collected, cash, health;
};
constexpr Reward kRewards[] = {
    {0, 1000, 0}, {1, 1200, 0}, {2, 1800, 0}, {3, 3000, 10000}, {4, 3000, 20000}, {5, 3300, 20000},
};
const Reward& rewardFor(int collected) {
  for (const Reward& r : kRewards)
    if (r.collected == collected) return r;
  return std::end(kRewards)[-1];  // 5 or more
}
constexpr int kFreshLives = 100000;  // "health_Index" before any level

class ClassicRoadE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("aero-road-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs the script headless for `frames` frames with the autopilot on; the report.
  json road(int frames, const std::vector<std::string>& watches) {
    const fs::path prefs = dir_ / "prefs.json";
    EXPECT_FALSE(fs::exists(prefs)) << "the store must start empty";
    const fs::path script = dataDir() / "tests" / "app" / "data" / "classic_road.script";
    EXPECT_TRUE(fs::exists(script)) << script;
    std::string cmd = std::string(AERO_BINARY) + " --headless --autopilot --dt 0.02 --frames " +
                      std::to_string(frames) + " --data '" + dataDir().string() + "' --prefs '" + prefs.string() +
                      "' --input '" + script.string() + "' --report";
    for (const auto& w : watches) cmd += " --watch " + w;
    cmd += " 2>'" + (dir_ / "stderr.txt").string() + "'";
    const CommandResult run = runCommand(cmd);
    std::ifstream errFile(dir_ / "stderr.txt");
    std::stringstream err;
    err << errFile.rdbuf();
    EXPECT_EQ(run.status, 0) << cmd << "\n" << err.str();
    json r = json::parse(run.out, nullptr, /*allow_exceptions=*/false);
    if (r.is_discarded() || !r.is_object()) {
      ADD_FAILURE() << "no report from " << cmd << "\nstdout: " << run.out << "\nstderr: " << err.str();
      return json::object();
    }
    EXPECT_EQ(r.value("frames", 0), frames);
    return r;
  }

  static int pref(const json& r, const char* key) {
    const json& ints = r["prefs"]["ints"];
    return ints.contains(key) ? ints[key].get<int>() : INT_MIN;
  }
  // A watched object reference: whether it was there and shown.
  static bool shown(const json& r, const std::string& watch) {
    const json& w = r["watch"][watch];
    return w.is_object() && w.value("active", false);
  }
  static bool present(const json& r, const std::string& watch) { return r["watch"][watch].is_object(); }

  fs::path dir_;
};

TEST_F(ClassicRoadE2E, AircraftOneIsRefusedWithThePanelAskingForAircraftTwo) {
  std::vector<std::string> watches = {"Loadings.currentamount", "MenuManager::plane_number",
                                      "MenuManager.LevelSelectionPnl", "MenuManager.loading_pnl1",
                                      "MenuManager.HeliSelection", "Game_Manager.current_Level"};
  for (int n = 1; n <= 6; ++n) watches.push_back("Loadings.Alertpnl_" + std::to_string(n));
  json r = road(kRefusalShown, watches);
  ASSERT_FALSE(HasFailure());
  EXPECT_TRUE(r["errors"].empty()) << r["errors"].dump();
  EXPECT_EQ(r["scene"], "MainMenu");
  EXPECT_EQ(r["buildIndex"], 1);
  EXPECT_FALSE(present(r, "Game_Manager.current_Level")) << "a refused level must not load";
  EXPECT_EQ(r["watch"]["MenuManager::plane_number"], 0);
  EXPECT_GE(r["watch"]["Loadings.currentamount"].get<double>(), 100.0) << "the bar is full";
  EXPECT_TRUE(shown(r, "MenuManager.loading_pnl1"));
  EXPECT_TRUE(shown(r, "MenuManager.LevelSelectionPnl"));
  EXPECT_FALSE(shown(r, "MenuManager.HeliSelection"));
  for (int n = 1; n <= 6; ++n) {
    const std::string panel = "Loadings.Alertpnl_" + std::to_string(n);
    ASSERT_TRUE(present(r, panel)) << panel;
    EXPECT_EQ(shown(r, panel), n == 2) << panel;
  }
  // The refusal names aircraft 2 and counts the other alerts down every frame it stands.
  EXPECT_EQ(pref(r, "plane2_Alert"), 1);
  for (int n : {1, 3, 4, 5, 6}) EXPECT_LT(pref(r, ("plane" + std::to_string(n) + "_Alert").c_str()), 0) << n;
  EXPECT_EQ(pref(r, "ModeSelect"), 2);
  EXPECT_EQ(pref(r, "NewLevels"), 1);
  EXPECT_EQ(pref(r, "Level"), 1);
}

TEST_F(ClassicRoadE2E, TheRefusalsOkGoesBackToTheHangarWithAircraftTwoPicked) {
  json r = road(kBackInHangar, {"MenuManager::plane_number", "MenuManager.HeliSelection", "MenuManager.HeliEnvoirment",
                                "MenuManager.LevelSelectionPnl", "MenuManager.loading_pnl1", "Loadings.Alertpnl_2",
                                "MenuManager.Heli1", "MenuManager.Heli2", "Loadings::Alert"});
  ASSERT_FALSE(HasFailure());
  EXPECT_TRUE(r["errors"].empty()) << r["errors"].dump();
  EXPECT_EQ(r["scene"], "MainMenu");
  EXPECT_TRUE(shown(r, "MenuManager.HeliSelection"));
  EXPECT_TRUE(shown(r, "MenuManager.HeliEnvoirment"));
  EXPECT_FALSE(shown(r, "MenuManager.LevelSelectionPnl"));
  EXPECT_FALSE(shown(r, "MenuManager.loading_pnl1"));
  ASSERT_TRUE(present(r, "Loadings.Alertpnl_2"));
  EXPECT_FALSE(shown(r, "Loadings.Alertpnl_2"));
  EXPECT_EQ(r["watch"]["Loadings::Alert"], false) << "the menu takes the acknowledgement once";
  EXPECT_EQ(r["watch"]["MenuManager::plane_number"], 1);
  EXPECT_TRUE(shown(r, "MenuManager.Heli2"));
  EXPECT_FALSE(shown(r, "MenuManager.Heli1"));
}

TEST_F(ClassicRoadE2E, AircraftTwoFliesClassicLevelOne) {
  json r = road(kFlying, {"Game_Manager.current_Level", "Game_Manager.player", "Game_Manager.Objective_pnl",
                          "Game_Manager::isComplete", "Game_Manager::isFailed", "Game_Manager.D_License"});
  ASSERT_FALSE(HasFailure());
  EXPECT_TRUE(r["errors"].empty()) << r["errors"].dump();
  EXPECT_EQ(r["scene"], "Levl5_Final");
  EXPECT_EQ(r["watch"]["Game_Manager.current_Level"], 1);
  EXPECT_EQ(r["watch"]["Game_Manager.player"], (json{{"name", "Plane2"}, {"active", true}}));
  ASSERT_TRUE(present(r, "Game_Manager.Objective_pnl"));
  EXPECT_FALSE(shown(r, "Game_Manager.Objective_pnl")) << "the objective's OK was taken";
  EXPECT_EQ(r["timeScale"], 1.0);
  EXPECT_EQ(r["watch"]["Game_Manager::isFailed"], false);
  EXPECT_EQ(r["watch"]["Game_Manager::isComplete"], false);
  EXPECT_FALSE(shown(r, "Game_Manager.D_License"));
  // Classic level 1 charges no fee; nothing is earned before the landing.
  EXPECT_EQ(pref(r, "health_Index"), kFreshLives);
  EXPECT_LE(pref(r, "p_Cash"), 0);
  EXPECT_EQ(pref(r, "Level"), 1);
  EXPECT_EQ(pref(r, "NewLevels"), 1);
}

TEST_F(ClassicRoadE2E, TheCompletedLevelPaysAwardsAndOpensTheClassicLevelPage) {
  json r = road(kHomeAgain, {"Game_Manager::sprite_obj_count", "Game_Manager::IsHelipnl", "MenuManager.LevelSelectionPnl",
                             "MenuManager.MainMenuPnl", "MenuManager.HeliSelection", "MenuManager.loading_pnl1",
                             "SplashManager.enabled"});
  ASSERT_FALSE(HasFailure());
  EXPECT_TRUE(r["errors"].empty()) << r["errors"].dump();
  EXPECT_EQ(r["scene"], "MainMenu");
  EXPECT_EQ(r["buildIndex"], 1);

  // Every star of the level, paid by the reward table from a fresh store.
  const int taken = r["watch"]["Game_Manager::sprite_obj_count"].get<int>();
  EXPECT_EQ(taken, 7);
  const Reward& reward = rewardFor(taken);
  EXPECT_EQ(pref(r, "p_Cash"), reward.cash) << taken << " taken";
  EXPECT_EQ(pref(r, "health_Index"), kFreshLives + reward.health) << taken << " taken";

  // The award moved "Level" on; the completion opened level 2 and points the page at it.
  EXPECT_EQ(pref(r, "Level"), 2);
  EXPECT_EQ(pref(r, "NewLevels"), 2);
  EXPECT_EQ(pref(r, "RedCircle"), 1);
  // The refusal on the way stays on record.
  EXPECT_EQ(pref(r, "plane2_Alert"), 1);
  EXPECT_LT(pref(r, "plane1_Alert"), 0);

  // The menu opens on the classic level page, the arrival flag taken, the overlay gone.
  EXPECT_TRUE(shown(r, "MenuManager.LevelSelectionPnl"));
  EXPECT_FALSE(shown(r, "MenuManager.MainMenuPnl"));
  EXPECT_FALSE(shown(r, "MenuManager.HeliSelection"));
  EXPECT_FALSE(shown(r, "MenuManager.loading_pnl1"));
  EXPECT_EQ(r["watch"]["Game_Manager::IsHelipnl"], false);
  EXPECT_TRUE(r["watch"]["SplashManager.enabled"].is_null()) << "the loading overlay outlived its load";
}

}  // namespace
}  // namespace aero::test
