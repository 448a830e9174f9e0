/*
 * Checks a data folder's scenes and gathers the faults as text instead of stopping at the first.
 * The project is loaded into the SceneManager first, since the later steps read the build list
 * from there. The manifest check comes next because it fills notBuilt, which decides whether an
 * absent scene file is a fault. The scene loop then records the templates it meets, and the last
 * pass builds just the ones left over.
 */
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
  if (std::error_code ec; !std::filesystem::exists(file, ec)) return;
  std::string error;
  const levels::Manifest manifest = levels::Manifest::read(file, &error);
  // An unreadable manifest is one fault, and notBuilt stays empty, so the scene loop then reports
  // each missing file as well.
  if (!error.empty()) {
    check.faults.push_back(error);
    return;
  }
  check.notBuilt = manifest.scenesNotBuilt();
  const auto& list = SceneManager::get().buildList();
  if (manifest.buildList() != list)
    check.faults.push_back((dataDir / "scenes" / "build.json").string() +
                           ": differs from the build list of the level manifest (run tools/scenes/generate.py)");
  // The finished-mode scene belongs to no single mode's list here, so it is put in by hand before
  // the modes' own scenes.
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
  // The log may already hold errors from earlier work; counting them first lets a failed load
  // report just its own.
  std::size_t errorsBefore = loggedErrors().size();
  if (!SceneManager::get().loadProject(dataDir)) {
    for (std::size_t i = errorsBefore; i < loggedErrors().size(); ++i) faults.push_back(loggedErrors()[i]);
    // A load can fail without logging anything, and an empty fault list would read as success.
    if (faults.empty()) faults.push_back("the build list or tag list cannot be read");
    return check;
  }
  checkAgainstManifest(dataDir, check);

  const auto& list = SceneManager::get().buildList();
  std::set<std::string> usedTemplates;
  for (std::size_t i = 0; i < list.size(); ++i) {
    auto file = SceneManager::get().sceneFile(list[i]);
    const bool planned = check.notBuilt.count(list[i]) > 0;
    // Names the file system refuses are faults of the build list, not reasons to stop the check.
    if (list[i].find('\0') != std::string::npos) {
      faults.push_back("scene name " + nlohmann::json(list[i]).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + " (build index " + std::to_string(i) +
                       ") holds a NUL byte");
      continue;
    }
    std::error_code ec;
    const auto status = std::filesystem::status(file, ec);
    // A missing file may set ec too, but it must pass on to the test below, where a planned scene
    // may be absent.
    if (ec && status.type() != std::filesystem::file_type::not_found) {
      faults.push_back(file.string() + ": cannot inspect the scene file: " + ec.message());
      continue;
    }
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
      faults.push_back(file.string() + ": not a regular file");
      continue;
    }
    if (!std::filesystem::exists(status)) {
      if (!planned)
        faults.push_back(file.string() + ": missing scene \"" + list[i] + "\" (build index " +
                         std::to_string(i) + ")");
      continue;
    }
    // A planned scene that exists is reported as a fault and still loaded, so its own errors show
    // in the same run.
    if (planned)
      faults.push_back(file.string() + ": the level manifest says \"" + list[i] + "\" is not built yet");
    auto result = buildSceneFile(file, list[i], static_cast<int>(i), /*collectAll=*/true);
    for (auto& e : result.errors) faults.push_back(e);
    // Must come before the template pass, which skips the names collected here.
    usedTemplates.merge(templatesUsedBy(file));
  }
  for (const auto& [name, who] : declaredLoadedScenes())
    if (SceneManager::get().buildIndexOf(name) < 0)
      faults.push_back("scene \"" + name + "\" is loaded by " + who + " but the build list lacks it");
  auto templates = dataDir / "scenes" / "templates";
  if (std::error_code dirError; std::filesystem::is_directory(templates, dirError)) {
    std::error_code ec;
    for (auto& entry : std::filesystem::directory_iterator(templates, ec)) {
      // A template in use was checked where it stands, with the scene roots it may refer to.
      if (entry.path().extension() != ".json" || usedTemplates.count(entry.path().stem().string())) continue;
      if (!entry.is_regular_file(ec)) {
        faults.push_back(entry.path().string() + ": not a regular file");
        continue;
      }
      // A template is no scene by itself, so it is wrapped in a scene with one object that refers
      // to it. For door.json the text is {"objects":[{"template":"door"}]}, built with index -1 as
      // it has no place in the build list.
      nlohmann::json doc = {{"objects", nlohmann::json::array({{{"template", entry.path().stem().string()}}})}};
      auto result = buildSceneText(doc.dump(), entry.path().string(), "template", -1, true);
      for (auto& e : result.errors) faults.push_back(e);
    }
  }
  return check;
}

}  // namespace aero::app
