/*
 * Keeps the build list, whose positions are the build indexes, and turns load requests into scene
 * switches. A request is checked against the list when made and then only recorded: a plain load
 * in pendingIndex_, a background load in the background_ queue. The engine hooks act on them
 * later, loadPending through switchTo, advanceBackgroundLoads by building in one call and
 * activating in a later one. Both routes build the whole scene before touching the engine, so a
 * failed build leaves the active scene running.
 */
#include "platform/scene/scene_manager.h"

#include <fstream>

#include "platform/core/log.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/scene_file.h"

namespace aero {

SceneManager& SceneManager::get() {
  static SceneManager manager;
  return manager;
}

SceneManager::SceneManager() {
  // The hooks capture this, which stays valid because the one instance is the static in get(); the
  // first get() call installs them.
  Engine::get().pendingLoadHook = [this] { loadPending(); };
  Engine::get().backgroundLoadsHook = [this] { advanceBackgroundLoads(); };
}

namespace {
bool readJsonFile(const std::filesystem::path& file, Json& out) {
  std::ifstream in(file);
  if (!in) {
    logError(file.string() + ": cannot read");
    return false;
  }
  try {
    out = Json::parse(in);
    return true;
  } catch (const Json::exception& e) {
    logError(file.string() + ": malformed JSON: " + e.what());
    return false;
  }
}
}  // namespace

bool SceneManager::loadProject(const std::filesystem::path& dir) {
  Json build, tags;
  if (!readJsonFile(dir / "scenes" / "build.json", build)) return false;
  if (!readJsonFile(dir / "scenes" / "tags.json", tags)) return false;
  if (!build.contains("scenes") || !build["scenes"].is_array()) {
    logError((dir / "scenes" / "build.json").string() + ": needs \"scenes\": a list of names");
    return false;
  }
  if (!tags.contains("tags") || !tags["tags"].is_array()) {
    logError((dir / "scenes" / "tags.json").string() + ": needs \"tags\": a list of tags");
    return false;
  }
  std::vector<std::string> names, tagNames;
  for (auto& n : build["scenes"]) {
    if (!n.is_string()) {
      logError((dir / "scenes" / "build.json").string() + ": scene names must be texts");
      return false;
    }
    names.push_back(n.get<std::string>());
  }
  for (auto& t : tags["tags"]) {
    if (!t.is_string()) {
      logError((dir / "scenes" / "tags.json").string() + ": tags must be texts");
      return false;
    }
    tagNames.push_back(t.get<std::string>());
  }
  // Both files have been checked in full by now, so a bad entry in either leaves the previous tags
  // and build list as they were.
  setTagList(std::move(tagNames));
  setBuildList(std::move(names), dir / "scenes");
  return true;
}

void SceneManager::setBuildList(std::vector<std::string> names, std::filesystem::path sceneDir) {
  buildList_ = std::move(names);
  sceneDir_ = std::move(sceneDir);
}

int SceneManager::buildIndexOf(const std::string& name) const {
  // A name listed twice resolves to its first position; the later one can be reached only by
  // index.
  for (std::size_t i = 0; i < buildList_.size(); ++i)
    if (buildList_[i] == name) return static_cast<int>(i);
  return -1;
}

std::filesystem::path SceneManager::sceneFile(const std::string& name) const {
  return sceneDir_ / (name + ".json");
}

void SceneManager::loadScene(const std::string& name) {
  int index = buildIndexOf(name);
  if (index < 0) {
    logError("cannot load scene \"" + name + "\": it is not in the build list");
    return;
  }
  // Overwrites an earlier request: asking for index 1 and then 3 before the next loadPending
  // switches once, to 3. A rejected request returns above and leaves an earlier valid one in
  // place.
  pendingIndex_ = index;
}

void SceneManager::loadScene(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
    logError("cannot load scene " + std::to_string(buildIndex) + ": the build list has " +
             std::to_string(buildList_.size()) + " scenes");
    return;
  }
  pendingIndex_ = buildIndex;
}

void SceneManager::reloadScene() { loadScene(activeBuildIndex()); }

std::shared_ptr<AsyncLoad> SceneManager::loadSceneAsync(int buildIndex) {
  auto op = std::make_shared<AsyncLoad>();
  if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
    logError("cannot load scene " + std::to_string(buildIndex) + " in the background: the build list has " +
             std::to_string(buildList_.size()) + " scenes");
    op->failed_ = true;
    return op;  // never finishes, as nothing loads
  }
  op->buildIndex_ = buildIndex;
  background_.push_back(op);
  return op;
}

std::shared_ptr<AsyncLoad> SceneManager::loadSceneAsync(const std::string& name) {
  int index = buildIndexOf(name);
  if (index < 0) {
    logError("cannot load scene \"" + name + "\" in the background: it is not in the build list");
    auto op = std::make_shared<AsyncLoad>();
    op->failed_ = true;
    return op;
  }
  return loadSceneAsync(index);
}

bool SceneManager::switchTo(int buildIndex) {
  const std::string& name = buildList_[buildIndex];
  auto result = buildSceneFile(sceneFile(name), name, buildIndex);
  if (!result.ok()) {
    // Components may ask every frame (a router with a full bar): say it once.
    for (auto& e : result.errors) logErrorOnce(e);
    logErrorOnce("scene \"" + name + "\" not loaded");
    return false;
  }
  Engine::get().switchScene(std::move(result.scene));
  // Reached only after a successful build, so failed attempts are not counted. The flush follows
  // the switch, so preferences set while the scenes change over are included.
  ++loadCount_;
  Prefs::global().flush();
  return true;
}

bool SceneManager::loadNow(const std::string& name) {
  int index = buildIndexOf(name);
  if (index < 0) {
    logError("cannot load scene \"" + name + "\": it is not in the build list");
    return false;
  }
  return switchTo(index);
}

bool SceneManager::loadNow(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
    logError("cannot load scene " + std::to_string(buildIndex) + ": not in the build list");
    return false;
  }
  return switchTo(buildIndex);
}

const std::string& SceneManager::activeName() const { return Engine::get().activeScene().name(); }
int SceneManager::activeBuildIndex() const { return Engine::get().activeScene().buildIndex(); }

void SceneManager::loadPending() {
  if (pendingIndex_ < 0) return;
  int index = pendingIndex_;
  // Cleared before switching, so a loadScene call made during the switch is kept for the next
  // loadPending, and a scene that fails to build is not retried unless asked for again.
  pendingIndex_ = -1;
  switchTo(index);
}

void SceneManager::advanceBackgroundLoads() {
  // Built at the end of the frame that asked, active at the end of the next.
  std::vector<std::shared_ptr<AsyncLoad>> still;
  bool switched = false;
  for (auto& op : background_) {
    // Progress 0 marks a load not yet tried. Two loads queued together are both built in the first
    // call; the second call activates the first and keeps the other, and the third activates that
    // one.
    if (!op->built_ && op->progress_ == 0) {
      const std::string& name = buildList_[op->buildIndex_];
      auto result = buildSceneFile(sceneFile(name), name, op->buildIndex_);
      if (!result.ok()) {
        for (auto& e : result.errors) logError(e);
        logError("scene \"" + name + "\" not loaded");
        op->progress_ = 0.9f;  // never finishes: the scene could not be built
        op->failed_ = true;
        continue;
      }
      op->built_ = std::move(result.scene);
      op->progress_ = 0.9f;
      still.push_back(op);
    } else if (op->built_ && !switched) {
      Engine::get().switchScene(std::move(op->built_));
      ++loadCount_;
      Prefs::global().flush();
      op->progress_ = 1.0f;
      op->done_ = true;
      switched = true;
    } else if (op->built_) {
      still.push_back(op);
    }
  }
  // Finished and failed loads were not copied to still, so they drop out here; their callers read
  // the outcome from the shared handle.
  background_ = std::move(still);
}

void SceneManager::reset() {
  // Waiting loads are dropped without being marked, so handles held elsewhere report neither done
  // nor failed. The active scene, the build list and loadCount_ stay.
  pendingIndex_ = -1;
  background_.clear();
}

namespace {
// Created on first use, so declareLoadedScene also works from another file's static initialisers,
// whatever their order.
std::vector<std::pair<std::string, std::string>>& declared() {
  static std::vector<std::pair<std::string, std::string>> list;
  return list;
}
}  // namespace

void declareLoadedScene(const std::string& name, const std::string& loadedBy) {
  declared().emplace_back(name, loadedBy);
}
const std::vector<std::pair<std::string, std::string>>& declaredLoadedScenes() { return declared(); }

}  // namespace aero
