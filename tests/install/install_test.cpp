// The game installed into a scratch prefix: the files a desktop needs pass their validators,
// and the installed game runs from there with its own data, away from the source tree.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "support/process.h"

namespace aero::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Installs the build once into a temporary folder named after the process id, then checks the
// files there and runs the installed program through shell commands. The suite's static members
// carry the folder, the result and the install log from the one-time setup to each test. The
// option lists of --help and the man page are each parsed into a set and compared, and the two
// parsers have a test of their own on short strings, which needs no install.
constexpr const char* kAppId = "io.github.aerodrome.Aerodrome";

// The members are static because GoogleTest makes a new fixture object for each test, while the
// install is done once for the suite.
class Installed : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    prefix_ = fs::temp_directory_path() / ("aerodrome-install-" + std::to_string(::getpid()));
    // A process id can come round again, and files left by an earlier run could hide one that is
    // no longer installed.
    fs::remove_all(prefix_);
    const CommandResult r = runCommand("cmake --install " + quoted(AERO_BUILD_DIR) + " --prefix " +
                                       quoted(prefix_.string()) + " 2>&1");
    // A failed install is just noted here; SetUp then fails each test with the log, before its
    // body runs.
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
  // The elements of a braced list in a range-for must share one type, so the plain literals are
  // wrapped to match the concatenated strings.
  for (const std::string& rel :
       {std::string("bin/aerodrome"), std::string("share/aerodrome/scenes/build.json"),
        std::string("share/aerodrome/scenes/levels.json"), std::string("share/aerodrome/assets/shaders"),
        std::string("share/aerodrome/config/links.json"), "share/applications/" + id + ".desktop",
        "share/metainfo/" + id + ".metainfo.xml", "share/icons/hicolor/scalable/apps/" + id + ".svg",
        "share/icons/hicolor/48x48/apps/" + id + ".png", "share/icons/hicolor/256x256/apps/" + id + ".png",
        std::string("share/man/man6/aerodrome.6")}) {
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
    // Sending stderr to stdout puts the validator's complaints into r.out, and so into the failure
    // message.
    const CommandResult r = runCommand(std::string(c.tool) + " " + quoted((prefix_ / c.file).string()) + " 2>&1");
    EXPECT_EQ(r.status, 0) << c.tool << ":\n" << r.out;
  }
}

// Run from a folder that is neither the prefix nor the source tree, with no --data.
TEST_F(Installed, TheInstalledGameRunsOnItsOwnData) {
  // Keeping the preferences inside the prefix leaves the user's own untouched, and they are
  // deleted with it.
  const fs::path prefs = prefix_ / "prefs.json";
  const CommandResult r = runCommand("cd / && " + quoted((prefix_ / "bin" / "aerodrome").string()) +
                                     " --headless --frames 30 --report --prefs " + quoted(prefs.string()) +
                                     " 2>/dev/null");
  ASSERT_EQ(r.status, 0) << r.out;
  // With exceptions off, output that is not JSON gives a discarded value, which fails is_object()
  // below and prints the output instead of throwing.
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
  // rfind with position 0 can match at the very start alone, so this is a "starts with" test.
  EXPECT_EQ(version.out.rfind("aerodrome ", 0), 0u) << version.out;
  const CommandResult help = runCommand(game + " --help");
  EXPECT_EQ(help.status, 0);
  // A plain substring search, enough to show that these options are mentioned; the man page test
  // below compares the exact names.
  for (const char* option : {"--headless", "--frames", "--dt", "--scene", "--prefs", "--input", "--record", "--report",
                             "--watch", "--check-scenes", "--screenshot", "--fullscreen", "--width", "--height",
                             "--mute", "--ads", "--autopilot", "--list-classes", "--data", "--version"})
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
}

// The options an option list names: in --help, the names before each option's argument; in the
// man page, the tagged lines of its OPTIONS section (roff writes a dash as \-).
std::set<std::string> helpOptions(const std::string& help) {
  std::set<std::string> out;
  std::istringstream lines(help);
  static const std::regex name("--?[a-z][a-z-]*");
  for (std::string line; std::getline(lines, line);) {
    const auto start = line.find_first_not_of(' ');
    // Usage, headings and wrapped descriptions do not start with a dash and are skipped.
    if (start == std::string::npos || line[start] != '-') continue;
    // Cut at the first space: "-h,--help   Print" leaves "-h,--help", from which the regex takes
    // two names. Without a space the length is huge and substr stops at the end of the line.
    const std::string names = line.substr(start, line.find(' ', start) - start);
    for (std::sregex_iterator m(names.begin(), names.end(), name), end; m != end; ++m) out.insert(m->str());
  }
  return out;
}

// Walks the page with two flags: inOptions is set anew at each .SH heading, and tagged is set by
// .TP for the one line after it. Description lines are skipped because tagged is cleared as soon
// as the tag line is read.
std::set<std::string> manOptions(const std::string& page) {
  std::set<std::string> out;
  std::istringstream lines(page);
  // Matches the raw roff text, so "\-\-check\-scenes" is taken whole and turned into
  // "--check-scenes" when inserted.
  static const std::regex name("(\\\\-)+[a-z][a-z\\\\-]*");
  bool inOptions = false, tagged = false;
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind(".SH", 0) == 0) inOptions = line == ".SH OPTIONS";
    if (!inOptions) continue;
    if (line == ".TP") {
      tagged = true;
      continue;
    }
    if (!tagged) continue;
    tagged = false;
    for (std::sregex_iterator m(line.begin(), line.end(), name), end; m != end; ++m)
      out.insert(std::regex_replace(m->str(), std::regex("\\\\-"), "-"));
  }
  return out;
}

TEST_F(Installed, TheManPageListsExactlyTheOptionsOfHelp) {
  const CommandResult help = runCommand(quoted((prefix_ / "bin" / "aerodrome").string()) + " --help");
  ASSERT_EQ(help.status, 0);
  std::ifstream file(prefix_ / "share" / "man" / "man6" / "aerodrome.6");
  ASSERT_TRUE(file) << "no installed man page";
  // The extra parentheses round the first iterator keep this from being read as a function
  // declaration.
  const std::string page((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const std::set<std::string> fromHelp = helpOptions(help.out);
  // Two empty sets would compare equal, so first make sure that the parser found a long and a
  // short name.
  ASSERT_TRUE(fromHelp.contains("--headless") && fromHelp.contains("-h")) << help.out;
  EXPECT_EQ(manOptions(page), fromHelp);
}

TEST(OptionLists, ReadTheNamesAndNotTheirArgumentsOrDescriptions) {
  // The usage line, the argument FLOAT:SECONDS and the "--this" of a wrapped description must all
  // stay out.
  EXPECT_EQ(helpOptions("Usage: x [OPTIONS]\n  -h,--help   Print\n  --dt FLOAT:SECONDS in (0 - 10]\n"
                        "                              Seconds, not --this\n"),
            (std::set<std::string>{"-h", "--help", "--dt"}));
  // "--not" stands in a description and "--other" is tagged but under another heading, so neither
  // may appear.
  EXPECT_EQ(manOptions(".SH OPTIONS\n.TP\n.BR \\-h \", \" \\-\\-help\nPrint \\-\\-not\n.TP\n"
                       ".BI \\-\\-check\\-scenes \" N\"\n.SH EXAMPLES\n.TP\n.B \\-\\-other\n"),
            (std::set<std::string>{"-h", "--help", "--check-scenes"}));
}

}  // namespace
}  // namespace aero::test
