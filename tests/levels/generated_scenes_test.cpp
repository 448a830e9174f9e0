// The scene files the generators write are committed: running the generators on the committed
// manifest must give them back byte for byte, and every scene file is either generated or one
// of the few written by hand.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/device/process.h"

namespace {

namespace fs = std::filesystem;

const fs::path kSource = AERO_SOURCE_DIR;
// Not generated: the tag list and the manifest itself.
const std::set<std::string> kHandWritten = {"tags.json", "levels.json"};

std::string contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Every .json file under `dir`, by its path relative to it.
std::set<std::string> sceneFiles(const fs::path& dir) {
  std::set<std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    if (e.is_regular_file() && e.path().extension() == ".json") out.insert(fs::relative(e.path(), dir).string());
  return out;
}

TEST(GeneratedScenes, TheGeneratorsGiveBackEveryCommittedSceneFile) {
  const fs::path out = fs::temp_directory_path() / ("aero-generated-" + std::to_string(::getpid()));
  fs::remove_all(out);
  const auto run = aero::device::runAndWait(
      {"python3", (kSource / "tools" / "scenes" / "generate.py").string(), "--out", out.string()});
  ASSERT_TRUE(run.started) << "python3 is needed to run the scene generators";
  ASSERT_EQ(run.exitStatus, 0);

  const std::set<std::string> generated = sceneFiles(out);
  EXPECT_TRUE(generated.count("build.json"));
  EXPECT_TRUE(generated.count("MainMenu.json"));
  EXPECT_TRUE(generated.count("templates/flight.json"));
  for (const std::string& name : generated) {
    SCOPED_TRACE(name);
    const fs::path committed = kSource / "scenes" / name;
    ASSERT_TRUE(fs::exists(committed)) << "generated but not committed (run tools/scenes/generate.py)";
    EXPECT_TRUE(contents(committed) == contents(out / name))
        << "the committed file differs from what the generators write (run tools/scenes/generate.py)";
  }
  for (const std::string& name : sceneFiles(kSource / "scenes"))
    EXPECT_TRUE(generated.count(name) || kHandWritten.count(name)) << name << " is neither generated nor hand-written";
  fs::remove_all(out);
}

}  // namespace
