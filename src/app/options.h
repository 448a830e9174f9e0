#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace aero::app {

struct Options {
  bool headless = false;
  std::optional<std::uint64_t> frames;
  std::optional<double> dt;
  std::string scene;
  std::filesystem::path prefs;
  std::filesystem::path input;
  std::filesystem::path record;
  std::filesystem::path screenshot;
  bool report = false;
  std::vector<std::string> watch;
  bool checkScenes = false;
  bool listClasses = false;
  bool fullscreen = false;
  int width = 1280;
  int height = 720;
  bool mute = false;
  std::string ads = "house";
  bool autopilot = false;
  std::filesystem::path dataDir;
};

// Parses the command line. Returns an exit status when the run should end at once (help: 0,
// bad arguments: 2, with the message printed), nothing when the game should run.
std::optional<int> parseOptions(int argc, char** argv, Options& out);

// $XDG_DATA_HOME/aerodrome/prefs.json, else ~/.local/share/aerodrome/prefs.json.
std::filesystem::path defaultPrefsFile();

}  // namespace aero::app
