// The settings-key registry, and the modes of the level manifest held to the game's rules.
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "state/keys.h"
#include "state/modes.h"

namespace {

// The game's rules fix each mode's number, keys and count; the manifest must hold them.
TEST(ModeTable, EachModeHasItsKeysAndCount) {
  // The numbers jump from 6 to 8, so each row carries its mode number instead of relying on its
  // position.
  struct Row {
    int mode;
    std::string current, frontier;
    int count;
  } rows[] = {
      {1, "T_NewLevels", "T_RedCircle", 10},
      {2, "NewLevels", "RedCircle", 15},
      {3, "R_NewLevels", "R_RedCircle", 10},
      {4, "TC_NewLevels", "TC_RedCircle", 15},
      {5, "AS_NewLevels", "AS_RedCircle", 10},
      {6, "M_NewLevels", "M_RedCircle", 8},
      {8, "TC_Light_NewLevels", "TC_Light_RedCircle", 15},
      {9, "AJ_NewLevels", "AJ_RedCircle", 15},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE("mode " + std::to_string(r.mode));
    // The expected keys are std::string, so this compares text and not the addresses of C strings.
    EXPECT_EQ(currentLevelKey(r.mode), r.current);
    EXPECT_EQ(frontierKey(r.mode), r.frontier);
    EXPECT_EQ(levelCount(r.mode), r.count);
    const ModeInfo* info = findMode(r.mode);
    // The next line dereferences info, so a missing mode has to end the test here.
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->number, r.mode);
  }
  // The rows prove only the modes they list; the size check catches an extra one in the manifest.
  EXPECT_EQ(levels::Manifest::get().modes().size(), std::size(rows));
}

// The router's chain as the rules give it: the scene of each level and, in the classic mode,
// the aircraft that may fly it; the one-scene modes and whether their key is bounded.
TEST(ModeTable, TheManifestHoldsTheRoutersTables) {
  // The position in the list is the level, not the number in the scene name: level 1 loads
  // Levl5_Final with aircraft 1, and level 2 loads Levl1_Final with aircraft 0.
  const std::pair<const char*, int> classic[] = {
      {"Levl5_Final", 1}, {"Levl1_Final", 0},  {"Levl10_Final", 2}, {"Levl2_Final", 0},  {"Levl11_Final", 2},
      {"Levl6_Final", 1}, {"Levl7_Final", 1},  {"Levl8_Final", 1},  {"Levl9_Final", 2},  {"Levl3_Final", 0},
      {"Levl4_Final", 0}, {"Levl12_Final", 3}, {"Levl13_Final", 3}, {"Levl14_Final", 3}, {"Levl15_Final", 3},
  };
  // Position decides here too: level 6 is Level10_Rescue_New and level 10 is Level6_Rescue_New.
  const char* rescue[] = {"Level1_Rescue_New", "Level2_Rescue_New", "Level3_Rescue_New", "Level4_Rescue_New",
                          "Level5_Rescue_New", "Level10_Rescue_New", "Level7_Rescue_New", "Level9_Rescue_New",
                          "Level8_Rescue_New", "Level6_Rescue_New"};
  // Indexed by mode number, so the ten slots cover 0 to 9. A per-level mode numbered 10 or more
  // would need a larger array.
  std::vector<std::pair<std::string, int>> perLevel[10];
  for (auto [scene, plane] : classic) perLevel[mode::Classic].push_back({scene, plane});
  // These scene names do follow the level number, and -1 stands for any aircraft, as in the rescue
  // and modern lists.
  for (int n = 1; n <= 10; ++n) perLevel[mode::Training].push_back({"Level" + std::to_string(n) + "NewMode", -1});
  for (const char* scene : rescue) perLevel[mode::Rescue].push_back({scene, -1});
  for (int n = 1; n <= 8; ++n) perLevel[mode::Modern].push_back({"Level" + std::to_string(n) + "_Classic_New", -1});
  for (int m : {mode::Classic, mode::Training, mode::Rescue, mode::Modern}) {
    SCOPED_TRACE("mode " + std::to_string(m));
    const ModeInfo* info = findMode(m);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->route, levels::Route::PerLevel);
    // The loop below indexes both lists with the same i, so unequal lengths must stop the test
    // before it reads past the end of the shorter one.
    ASSERT_EQ(info->levels.size(), perLevel[m].size());
    for (std::size_t i = 0; i < perLevel[m].size(); ++i) {
      EXPECT_EQ(info->levels[i].scene, perLevel[m][i].first) << "level " << i + 1;
      EXPECT_EQ(info->levels[i].aircraft, perLevel[m][i].second) << "level " << i + 1;
    }
  }

  // The stunt mode has a route value of its own, so listing it as plain OneScene fails even when
  // its scene is right.
  const struct {
    int mode;
    const char* scene;
    levels::Route route;
  } oneScene[] = {
      {mode::TowChain, "TowChainMode", levels::Route::OneScene},
      {mode::AirPortJam, "CarEscapeGamePlay", levels::Route::OneScene},
      {mode::TowChainNight, "TowChainMode_Night", levels::Route::OneScene},
      {mode::AirPlaneStunt, "AirPlaneStuntMode", levels::Route::OneSceneUnbounded},
  };
  for (const auto& r : oneScene) {
    SCOPED_TRACE("mode " + std::to_string(r.mode));
    const ModeInfo* info = findMode(r.mode);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->route, r.route);
    EXPECT_EQ(info->scene, r.scene);
  }
  EXPECT_EQ(levels::Manifest::get().finishedModeScene(), "MainMenu");
}

TEST(ModeTable, NumbersThatAreNoModeHaveNoKeys) {
  // 0 and 10 lie just outside the used range and 7 is the gap within it. The negative numbers and
  // the int limits would expose a lookup that uses the number as an index without checking it.
  for (int n : {0, 7, 10, -1, -2, INT_MIN, INT_MAX}) {
    SCOPED_TRACE(n);
    EXPECT_EQ(findMode(n), nullptr);
    // The result must be an empty string and not null: EXPECT_STREQ treats the two as different.
    EXPECT_STREQ(currentLevelKey(n), "");
    EXPECT_STREQ(frontierKey(n), "");
    EXPECT_EQ(levelCount(n), 0);
  }
}

TEST(ModeTable, NoTwoModesShareAKeyOrANumber) {
  // Both kinds of key go into one set, so a level key that equals a frontier key is caught as
  // well, whether in the same mode or another.
  std::set<std::string> seen;
  std::set<int> numbers;
  for (const ModeInfo& m : levels::Manifest::get().modes()) {
    EXPECT_TRUE(seen.insert(m.currentLevelKey).second) << m.currentLevelKey;
    EXPECT_TRUE(seen.insert(m.frontierKey).second) << m.frontierKey;
    EXPECT_TRUE(numbers.insert(m.number).second) << m.number;
  }
}

TEST(KeyRegistry, AircraftListsRunInAircraftOrder) {
  // The lists count from 0 and the names from 1: index 0 must give Plan1, plane1_Alert and
  // plane_1.
  for (int i = 0; i < 6; ++i) {
    std::string n = std::to_string(i + 1);
    EXPECT_EQ(keys::Plan[i], "Plan" + n);
    EXPECT_EQ(keys::planeAlert[i], "plane" + n + "_Alert");
    EXPECT_EQ(keys::plane_[i], "plane_" + n);
  }
}

// Every constant names a key of its own: two constants with the same text would merge two keys.
TEST(KeyRegistry, EveryConstantIsADistinctKey) {
  // The list is kept by hand, so a new constant is covered only once it is added here.
  const char* all[] = {
      keys::ModeSelect, keys::T_NewLevels, keys::NewLevels, keys::R_NewLevels, keys::TC_NewLevels,
      keys::AS_NewLevels, keys::M_NewLevels, keys::TC_Light_NewLevels, keys::AJ_NewLevels,
      keys::T_RedCircle, keys::RedCircle, keys::R_RedCircle, keys::TC_RedCircle, keys::AS_RedCircle,
      keys::M_RedCircle, keys::TC_Light_RedCircle, keys::AJ_RedCircle, keys::p_Cash, keys::health_Index,
      keys::lastTime, keys::Dollars, keys::Coins, keys::Plan1, keys::Plan2, keys::Plan3, keys::Plan4,
      keys::Plan5, keys::Plan6, keys::plane1_Alert, keys::plane2_Alert, keys::plane3_Alert,
      keys::plane4_Alert, keys::plane5_Alert, keys::plane6_Alert, keys::plane_1, keys::plane_2,
      keys::plane_3, keys::plane_4, keys::plane_5, keys::plane_6, keys::Sounds, keys::SFX,
      keys::BackgroundSound, keys::Sound, keys::Musics, keys::BLevelUnlock, keys::Begineer, keys::Mode,
      keys::OpenLevelPanel, keys::ScreenOrientation, keys::level_Unlocked, keys::level_played,
      keys::Level, keys::Demo, keys::Failed, keys::CutScene, keys::control, keys::adscount, keys::RateUs,
  };
  // Holds std::string so that equal text counts as a repeat; a set of const char* would compare
  // addresses and could miss it.
  std::set<std::string> seen;
  for (const char* k : all) {
    EXPECT_FALSE(std::string(k).empty());
    EXPECT_TRUE(seen.insert(k).second) << k;
  }
}

}  // namespace
