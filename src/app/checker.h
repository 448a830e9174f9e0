#pragma once
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace aero::app {

struct SceneCheck {
  std::vector<std::string> faults;  // each naming file, object path and fault
  std::set<std::string> notBuilt;   // build-list scenes the level manifest plans but has not built yet
};

// Loads every built scene of the build list and every template, checks every scene name the
// game's code loads, and holds the build list and the scene files to the level manifest.
SceneCheck checkScenes(const std::filesystem::path& dataDir);

}  // namespace aero::app
