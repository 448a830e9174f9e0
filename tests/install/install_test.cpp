// The game installed into a scratch prefix: the files a desktop needs pass their validators,
// and the installed game runs from there with its own data, away from the source tree.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

#include "support/process.h"

namespace aero::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr const char* kAppId = "io.github.aerodrome.Aerodrome";

class Installed : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    prefix_ = fs::temp_directory_path() / ("aerodrome-install-" + std::to_string(::getpid()));
    fs::remove_all(prefix_);
    const CommandResult r = runCommand("cmake --install " + quoted(AERO_BUILD_DIR) + " --prefix " +
                                       quoted(prefix_.string()) + " 2>&1");
    installed_ = r.status == 0;
    installLog_ = r.out;
  }
  static void TearDownTestSuite() { fs::remove_all(prefix_); }
  void SetUp() override { ASSERT_TRUE(installed_) << installLog_; }

  static fs::path prefix_;
  static bool installed_;
  static std::string installLog_;
};
fs::path Installed::prefix_;
bool Installed::installed_ = false;
std::string Installed::installLog_;

TEST_F(Installed, EveryFileIsInItsPlace) {
  const std::string id = kAppId;
  for (const std::string rel :
       {std::string("bin/aerodrome"), std::string("share/aerodrome/scenes/build.json"),
        std::string("share/aerodrome/scenes/levels.json"), std::string("share/aerodrome/assets/shaders"),
        std::string("share/aerodrome/config/links.json"), "share/applications/" + id + ".desktop",
        "share/metainfo/" + id + ".metainfo.xml", "share/icons/hicolor/scalable/apps/" + id + ".svg",
        "share/icons/hicolor/48x48/apps/" + id + ".png", "share/icons/hicolor/256x256/apps/" + id + ".png"}) {
    EXPECT_TRUE(fs::exists(prefix_ / rel)) << rel;
  }
}

TEST_F(Installed, TheDesktopFilesPassTheirValidators) {
  const std::string id = kAppId;
  const struct {
    const char* tool;
    std::string file;
  } checks[] = {{"desktop-file-validate", "share/applications/" + id + ".desktop"},
                {"appstreamcli validate --no-net --pedantic", "share/metainfo/" + id + ".metainfo.xml"}};
  for (const auto& c : checks) {
    const CommandResult r = runCommand(std::string(c.tool) + " " + quoted((prefix_ / c.file).string()) + " 2>&1");
    EXPECT_EQ(r.status, 0) << c.tool << ":\n" << r.out;
  }
}

// Run from a folder that is neither the prefix nor the source tree, with no --data.
TEST_F(Installed, TheInstalledGameRunsOnItsOwnData) {
  const fs::path prefs = prefix_ / "prefs.json";
  const CommandResult r = runCommand("cd / && " + quoted((prefix_ / "bin" / "aerodrome").string()) +
                                     " --headless --frames 30 --report --prefs " + quoted(prefs.string()) +
                                     " 2>/dev/null");
  ASSERT_EQ(r.status, 0) << r.out;
  const json report = json::parse(r.out, nullptr, false);
  ASSERT_TRUE(report.is_object()) << r.out;
  EXPECT_EQ(fs::path(report.value("dataDir", "")), prefix_ / "share" / "aerodrome");
  EXPECT_EQ(report.value("frames", 0), 30);
  EXPECT_TRUE(report["errors"].empty()) << report["errors"].dump();
}

TEST_F(Installed, VersionAndHelpAnswerAndExitZero) {
  const std::string game = quoted((prefix_ / "bin" / "aerodrome").string());
  const CommandResult version = runCommand(game + " --version");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out.rfind("aerodrome ", 0), 0u) << version.out;
  const CommandResult help = runCommand(game + " --help");
  EXPECT_EQ(help.status, 0);
  for (const char* option : {"--headless", "--frames", "--dt", "--scene", "--prefs", "--input", "--record", "--report",
                             "--watch", "--check-scenes", "--screenshot", "--fullscreen", "--width", "--height",
                             "--mute", "--ads", "--autopilot", "--list-classes", "--data", "--version"})
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
}

}  // namespace
}  // namespace aero::test
