// The project as shipped: every scene of the build list that has a file builds without a
// fault, the scenes still to be made are exactly the known ones, and every scene the game's
// code loads by name is in the build list.
#include <filesystem>
#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "menu_scenes/real_scenes.h"
#include "platform/core/assets.h"
#include "platform/scene/scene_file.h"
#include "platform/scene/scene_manager.h"

namespace aero::test {
namespace {

// Build-list scenes that have no file yet. Every level scene added later removes its name
// from here.
const std::set<std::string> kScenesNotBuiltYet = {
    "ClassicLevel1", "ClassicLevel2", "ClassicLevel3", "ClassicLevel4", "ClassicLevel5", "ClassicLevel6",
    "Menu",
    "Level2NewMode", "Level3NewMode", "Level4NewMode", "Level5NewMode",
    "Level6NewMode", "Level7NewMode", "Level8NewMode", "Level9NewMode", "Level10NewMode",
    "Levl2_Final", "Levl3_Final", "Levl4_Final",
    "Levl6_Final", "Levl7_Final", "Levl8_Final", "Levl9_Final",
    "Levl11_Final", "Levl12_Final", "Levl13_Final", "Levl14_Final", "Levl15_Final",
    "Level1_Rescue_New", "Level2_Rescue_New", "Level3_Rescue_New", "Level4_Rescue_New", "Level5_Rescue_New",
    "Level6_Rescue_New", "Level7_Rescue_New", "Level8_Rescue_New", "Level9_Rescue_New", "Level10_Rescue_New",
    "Level1_Classic_New", "Level2_Classic_New", "Level3_Classic_New", "Level4_Classic_New",
    "Level5_Classic_New", "Level6_Classic_New", "Level7_Classic_New", "Level8_Classic_New",
    "TowChainMode", "TowChainMode_Night", "AirPlaneStuntMode", "CarEscapeGamePlay", "SampleScene",
};

using ProjectScenesTest = RealScenesTest;

TEST_F(ProjectScenesTest, TheBootSceneAndTheMenuHoldTheirBuildIndexes) {
  const auto& list = SceneManager::get().buildList();
  ASSERT_GE(list.size(), 2u);
  EXPECT_EQ(list[0], "Boot");
  EXPECT_EQ(list[1], "MainMenu");
  EXPECT_EQ(std::set<std::string>(list.begin(), list.end()).size(), list.size()) << "a name twice";
}

TEST_F(ProjectScenesTest, EveryBuiltSceneLoadsWithoutFaultsAndOnlyTheKnownOnesAreMissing) {
  const auto& list = SceneManager::get().buildList();
  std::set<std::string> missing, usedTemplates;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const auto file = SceneManager::get().sceneFile(list[i]);
    if (!std::filesystem::exists(file)) {
      missing.insert(list[i]);
      continue;
    }
    auto result = buildSceneFile(file, list[i], static_cast<int>(i), /*collectAll=*/true);
    EXPECT_TRUE(result.ok()) << file;
    for (const auto& e : result.errors) ADD_FAILURE() << e;
    usedTemplates.merge(templatesUsedBy(file));
  }
  EXPECT_EQ(missing, kScenesNotBuiltYet);

  // A template a scene uses was built above, with the scene's roots it refers to (the flight
  // template points at the level's own "/Level" root); the others build on their own.
  const auto templates = dataDir() / "scenes" / "templates";
  if (std::filesystem::is_directory(templates)) {
    for (const auto& entry : std::filesystem::directory_iterator(templates)) {
      if (entry.path().extension() != ".json" || usedTemplates.count(entry.path().stem().string())) continue;
      nlohmann::json doc = {{"objects", nlohmann::json::array({{{"template", entry.path().stem().string()}}})}};
      auto result = buildSceneText(doc.dump(), entry.path().string(), "template", -1, true);
      for (const auto& e : result.errors) ADD_FAILURE() << e;
    }
  }
}

TEST_F(ProjectScenesTest, EverySceneTheRouterLoadsIsInTheBuildList) {
  std::set<std::string> declared;
  for (const auto& [name, loadedBy] : declaredLoadedScenes()) {
    declared.insert(name);
    EXPECT_GE(SceneManager::get().buildIndexOf(name), 0) << name << " (loaded by " << loadedBy << ")";
  }
  // The router's whole table is declared: the classic, training, rescue and modern levels, the
  // four single-scene modes and the menu.
  for (const char* name : {"Levl1_Final", "Levl15_Final", "Level10NewMode", "Level6_Rescue_New",
                           "Level8_Classic_New", "TowChainMode", "TowChainMode_Night", "AirPlaneStuntMode",
                           "CarEscapeGamePlay", "MainMenu"})
    EXPECT_TRUE(declared.count(name)) << name << " is not declared";
}

}  // namespace
}  // namespace aero::test
