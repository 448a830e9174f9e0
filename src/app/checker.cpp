#include "app/checker.h"

#include "platform/core/log.h"
#include "platform/scene/scene_file.h"
#include "platform/scene/scene_manager.h"
#include "state/manifest.h"

namespace aero::app {

namespace {

// The manifest's side of the check: the build list is the one it describes, and every scene it
// routes to is in it. A data folder without a manifest has no levels to hold it to.
void checkAgainstManifest(const std::filesystem::path& dataDir, SceneCheck& check) {
  const auto file = levels::Manifest::fileIn(dataDir);
  if (!std::filesystem::exists(file)) return;
  std::string error;
  const levels::Manifest manifest = levels::Manifest::read(file, &error);
  if (!error.empty()) {
    check.faults.push_back(error);
    return;
  }
  check.notBuilt = manifest.scenesNotBuilt();
  const auto& list = SceneManager::get().buildList();
  if (manifest.buildList() != list)
    check.faults.push_back((dataDir / "scenes" / "build.json").string() +
                           ": differs from the build list of the level manifest (run tools/scenes/generate.py)");
  std::vector<std::string> routed = {manifest.finishedModeScene()};
  for (const levels::Mode& m : manifest.modes())
    for (const std::string& name : m.scenes()) routed.push_back(name);
  for (const std::string& name : routed)
    if (SceneManager::get().buildIndexOf(name) < 0)
      check.faults.push_back("scene \"" + name + "\" is loaded by Loadings but the build list lacks it");
}

}  // namespace

SceneCheck checkScenes(const std::filesystem::path& dataDir) {
  SceneCheck check;
  auto& faults = check.faults;
  std::size_t errorsBefore = loggedErrors().size();
  if (!SceneManager::get().loadProject(dataDir)) {
    for (std::size_t i = errorsBefore; i < loggedErrors().size(); ++i) faults.push_back(loggedErrors()[i]);
    if (faults.empty()) faults.push_back("the build list or tag list cannot be read");
    return check;
  }
  checkAgainstManifest(dataDir, check);

  const auto& list = SceneManager::get().buildList();
  std::set<std::string> usedTemplates;
  for (std::size_t i = 0; i < list.size(); ++i) {
    auto file = SceneManager::get().sceneFile(list[i]);
    const bool planned = check.notBuilt.count(list[i]) > 0;
    if (!std::filesystem::exists(file)) {
      if (!planned)
        faults.push_back(file.string() + ": missing scene \"" + list[i] + "\" (build index " +
                         std::to_string(i) + ")");
      continue;
    }
    if (planned)
      faults.push_back(file.string() + ": the level manifest says \"" + list[i] + "\" is not built yet");
    auto result = buildSceneFile(file, list[i], static_cast<int>(i), /*collectAll=*/true);
    for (auto& e : result.errors) faults.push_back(e);
    usedTemplates.merge(templatesUsedBy(file));
  }
  for (const auto& [name, who] : declaredLoadedScenes())
    if (SceneManager::get().buildIndexOf(name) < 0)
      faults.push_back("scene \"" + name + "\" is loaded by " + who + " but the build list lacks it");
  auto templates = dataDir / "scenes" / "templates";
  if (std::filesystem::is_directory(templates)) {
    for (auto& entry : std::filesystem::directory_iterator(templates)) {
      // A template in use was checked where it stands, with the scene roots it may refer to.
      if (entry.path().extension() != ".json" || usedTemplates.count(entry.path().stem().string())) continue;
      nlohmann::json doc = {{"objects", nlohmann::json::array({{{"template", entry.path().stem().string()}}})}};
      auto result = buildSceneText(doc.dump(), entry.path().string(), "template", -1, true);
      for (auto& e : result.errors) faults.push_back(e);
    }
  }
  return check;
}

}  // namespace aero::app
