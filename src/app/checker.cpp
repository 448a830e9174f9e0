#include "app/checker.h"

#include <set>

#include "platform/core/log.h"
#include "platform/scene/scene_file.h"
#include "platform/scene/scene_manager.h"

namespace aero::app {

std::vector<std::string> checkScenes(const std::filesystem::path& dataDir) {
  std::vector<std::string> faults;
  std::size_t errorsBefore = loggedErrors().size();
  if (!SceneManager::get().loadProject(dataDir)) {
    for (std::size_t i = errorsBefore; i < loggedErrors().size(); ++i) faults.push_back(loggedErrors()[i]);
    if (faults.empty()) faults.push_back("the build list or tag list cannot be read");
    return faults;
  }
  const auto& list = SceneManager::get().buildList();
  std::set<std::string> usedTemplates;
  for (std::size_t i = 0; i < list.size(); ++i) {
    auto file = SceneManager::get().sceneFile(list[i]);
    if (!std::filesystem::exists(file)) {
      faults.push_back(file.string() + ": missing scene \"" + list[i] + "\" (build index " +
                       std::to_string(i) + ")");
      continue;
    }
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
  return faults;
}

}  // namespace aero::app
