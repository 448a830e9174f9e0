#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace aero::app {
// Loads every scene of the build list and every template, and checks every scene name the
// game's code loads; returns the faults, each naming file, object path and fault.
std::vector<std::string> checkScenes(const std::filesystem::path& dataDir);
}  // namespace aero::app
