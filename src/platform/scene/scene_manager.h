#pragma once
// The build list, the project's tags and scene loading. Loads requested during a frame are
// carried out at its end (the last request of the frame wins); background loads become
// active at the end of a later frame.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace aero {

// A background load: finished once its scene is active.
class AsyncLoad {
 public:
  bool isDone() const { return done_; }
  float progress() const { return progress_; }
  // The scene could not be built (logged): the load will never finish.
  bool failed() const { return failed_; }

 private:
  friend class SceneManager;
  int buildIndex_ = -1;
  bool done_ = false;
  bool failed_ = false;
  float progress_ = 0;
  std::unique_ptr<Scene> built_;
};

class SceneManager {
 public:
  static SceneManager& get();

  // Reads scenes/build.json ({"scenes": [names...]}) and scenes/tags.json ({"tags": [...]})
  // under `dataDir`; false with the reason logged when either is missing or malformed.
  bool loadProject(const std::filesystem::path& dataDir);
  // For tests: a build list given directly, scene files looked up in `sceneDir`.
  void setBuildList(std::vector<std::string> names, std::filesystem::path sceneDir);

  const std::vector<std::string>& buildList() const { return buildList_; }
  int buildIndexOf(const std::string& name) const;  // -1 when not in the list
  std::filesystem::path sceneFile(const std::string& name) const;

  // Requests, carried out at the end of the frame. Unknown names or indexes are logged
  // errors and change nothing.
  void loadScene(const std::string& name);
  void loadScene(int buildIndex);
  void reloadScene();
  std::shared_ptr<AsyncLoad> loadSceneAsync(int buildIndex);
  std::shared_ptr<AsyncLoad> loadSceneAsync(const std::string& name);

  // Loads at once, outside the frame (start-up, tests). False when it failed (logged).
  bool loadNow(const std::string& name);
  bool loadNow(int buildIndex);

  const std::string& activeName() const;
  int activeBuildIndex() const;
  // How many scene switches have happened (tests and the runner's report).
  int loadCount() const { return loadCount_; }

  // Engine hooks at the end of the frame: the last load request, then the background loads.
  void loadPending();
  void advanceBackgroundLoads();
  // Tests: forget requests and background loads.
  void reset();

 private:
  SceneManager();
  bool switchTo(int buildIndex);
  std::vector<std::string> buildList_;
  std::filesystem::path sceneDir_;
  int pendingIndex_ = -1;
  std::vector<std::shared_ptr<AsyncLoad>> background_;
  int loadCount_ = 0;
};

inline SceneManager& scenes() { return SceneManager::get(); }

// Scene names the game's code loads (the router's table, for instance). The scene checker
// reports each one the build list lacks.
void declareLoadedScene(const std::string& name, const std::string& loadedBy);
const std::vector<std::pair<std::string, std::string>>& declaredLoadedScenes();

}  // namespace aero
