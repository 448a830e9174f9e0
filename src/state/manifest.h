#pragma once
// The level manifest (scenes/levels.json under the data folder): every mode with its keys, its
// level count and how the router reaches its levels, and every level with its scene, required
// aircraft and objective. The router, the level pages, the completion bookkeeping and the scene
// check read it; the scene generators read the same file and expand each level's description.

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace levels {

enum class Route {
  PerLevel,           // each level has a scene of its own
  OneScene,           // one scene holds every level; the router sends keys up to the count there
  OneSceneUnbounded,  // the same, whatever the key holds
};

struct Level {
  int number = 0;      // 1-based
  std::string scene;   // per-level modes: the level's scene
  std::string root;    // one-scene modes: the level's root object in the mode's scene, once built
  int aircraft = -1;   // the MenuManager::plane_number that may fly it; -1 any
  std::string objective;
  bool built = false;  // the entry carries its own description (a "place")
};

struct Mode {
  int number = 0;
  std::string name;             // for messages
  std::string kind;             // which scene generator and bot serve it: "flight", "tow", "stunt", "puzzle"
  std::string currentLevelKey;  // 1-based level loaded next; levelCount + 1 = mode finished
  std::string frontierKey;      // 0-based index of the furthest open level
  int levelCount = 0;
  Route route = Route::PerLevel;
  std::string scene;            // one-scene modes
  std::vector<Level> levels;    // per-level modes: all of them; one-scene modes: none or all

  // Level n (1-based); nullptr outside 1 .. levels.size().
  const Level* level(int n) const;
  // The scenes the router loads for this mode.
  std::vector<std::string> scenes() const;
};

class Manifest {
 public:
  // The manifest of the current data folder, read on first use and again whenever the data
  // folder changes. A missing or malformed file is logged once and reads as no modes.
  static const Manifest& get();
  // Reads `file`; on a fault returns an empty manifest and sets `error` (file, and what is wrong).
  static Manifest read(const std::filesystem::path& file, std::string* error);
  static std::filesystem::path fileIn(const std::filesystem::path& dataDir);

  const std::vector<Mode>& modes() const { return modes_; }
  // The mode of a "ModeSelect" number; nullptr for 0, 7 and anything not in the manifest.
  const Mode* mode(int number) const;
  // Where the router sends a finished mode.
  const std::string& finishedModeScene() const { return finishedMode_; }
  // The build list the manifest describes: the fixed scenes first, each mode's scenes, the rest.
  std::vector<std::string> buildList() const;
  // Scenes of the build list that are planned but not built yet.
  std::set<std::string> scenesNotBuilt() const;

 private:
  std::vector<Mode> modes_;
  std::string finishedMode_;
  std::vector<std::string> first_, last_;
  std::set<std::string> notBuilt_;
};

}  // namespace levels
