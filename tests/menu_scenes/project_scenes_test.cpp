// The project as shipped: every scene of the build list that has a file builds without a
// fault, the scenes still to be made are exactly the ones the level manifest plans, and the
// build list is the manifest's.
#include <filesystem>
#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "menu_scenes/real_scenes.h"
#include "platform/core/assets.h"
#include "platform/scene/scene_file.h"
#include "platform/scene/scene_manager.h"
#include "state/manifest.h"

namespace aero::test {
namespace {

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
  EXPECT_EQ(missing, levels::Manifest::get().scenesNotBuilt());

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

TEST_F(ProjectScenesTest, TheBuildListIsTheOneTheManifestDescribes) {
  const levels::Manifest& manifest = levels::Manifest::get();
  EXPECT_EQ(SceneManager::get().buildList(), manifest.buildList());
  for (const levels::Mode& m : manifest.modes())
    for (const std::string& name : m.scenes())
      EXPECT_GE(SceneManager::get().buildIndexOf(name), 0) << name << " (mode " << m.number << ")";
  for (const auto& [name, loadedBy] : declaredLoadedScenes())
    EXPECT_GE(SceneManager::get().buildIndexOf(name), 0) << name << " (loaded by " << loadedBy << ")";
}

}  // namespace
}  // namespace aero::test
