// Each ground mode end to end through the game executable from a settings file that does not
// exist: boot, menu, the mode's button, the hangar, the mode's level page and its first level,
// the router, the level driven by the bot (it closes the interstitial on the way), the complete
// panel's next, and back on the menu, which has opened the mode's level page; checked from the
// run's report.
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/core/assets.h"
#include "support/process.h"

namespace aero::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr int kFrames = 4500;  // the level starts near frame 700 and the longest first level is back by 2500

struct Road {
  const char* modeButton;  // on the mode selection
  const char* page;        // the mode's level page
  const char* levelKey;
  const char* returnFlag;  // raised by next, cleared by the menu as it opens the page
};

class GroundRoadE2E : public ::testing::TestWithParam<Road> {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("aero-ground-road-" + std::to_string(::getpid()) + "-" +
                                        std::string(GetParam().modeButton));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  json run() {
    const Road& r = GetParam();
    const fs::path script = dir_ / "road.script";
    std::ofstream(script) << "300 tap Canvas/MainMenuPnl/StartBtn\n"
                          << "350 tap Canvas/Mode_selection/" << r.modeButton << "\n"
                          << "400 tap Canvas/HeliSelection/Thumbnails/Airplane1\n"
                          << "450 tap Canvas/HeliSelection/Start\n"
                          << "500 tap Canvas/" << r.page << "/Grid/Level1\n"
                          << "550 tap Canvas/" << r.page << "/Play\n";
    std::string cmd = std::string(AERO_BINARY) + " --headless --autopilot --dt 0.02 --frames " +
                      std::to_string(kFrames) + " --data '" + dataDir().string() + "' --prefs '" +
                      (dir_ / "prefs.json").string() + "' --input '" + script.string() + "' --report --watch " +
                      r.returnFlag + " 2>'" + (dir_ / "stderr.txt").string() + "'";
    const CommandResult run = runCommand(cmd);
    EXPECT_EQ(run.status, 0) << cmd;
    json report = json::parse(run.out, nullptr, /*allow_exceptions=*/false);
    if (report.is_discarded() || !report.is_object()) {
      ADD_FAILURE() << "no report from " << cmd << "\nstdout: " << run.out;
      return json::object();
    }
    return report;
  }
  static int pref(const json& r, const char* key) {
    const json& ints = r["prefs"]["ints"];
    return ints.contains(key) ? ints[key].get<int>() : INT_MIN;
  }

  fs::path dir_;
};

TEST_P(GroundRoadE2E, TheFirstLevelIsPlayedFromTheMenuAndLeadsBackToItsLevelPage) {
  const Road& r = GetParam();
  json report = run();
  EXPECT_EQ(report.value("scene", ""), "MainMenu");
  EXPECT_TRUE(report["errors"].empty()) << report["errors"].dump();
  EXPECT_EQ(pref(report, "Dollars"), 500);
  EXPECT_EQ(pref(report, r.levelKey), 2);
  EXPECT_EQ(report["watch"][r.returnFlag], false) << "the menu acted on the level's next";
}

INSTANTIATE_TEST_SUITE_P(
    Modes, GroundRoadE2E,
    ::testing::Values(Road{"TowChain", "LevelSel_TowChain", "TC_NewLevels", "TowChainParking::IsHelipnl"},
                      Road{"TowChainNight", "LevelSel_TowChainlight_trigger", "TC_Light_NewLevels",
                           "TowChainParking::IsHelipnl"},
                      Road{"Stunt", "LevelSel_Stunt", "AS_NewLevels", "StuntParking::IsHelipnl"}),
    [](const auto& info) { return std::string(info.param.modeButton); });

}  // namespace
}  // namespace aero::test
