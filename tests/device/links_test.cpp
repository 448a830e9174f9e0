// Opening links: only configured http(s) links, handed to the opener as one argument.
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "platform/core/assets.h"
#include "platform/device/device.h"
#include "platform/device/process.h"
#include "support/harness.h"

namespace aero::test {
namespace {

namespace fs = std::filesystem;

// Checks that a link is opened only when it matches an entry of the link file, and that its text
// reaches the opener program unchanged. The LinksTest fixture writes its own links.json and swaps
// the launcher for one that records argument lists, so most tests start no process. Refusals are
// checked through the return value, the error log and the list of opened links. The last tests use
// the real process functions, with arguments a shell would split or run.
const std::string kTricky = "https://aerodrome.example/p?a=1&b=$(touch${IFS}pwned);`id`|x>y'\"*";

class LinksTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The process id keeps test processes running side by side out of each other's directory; the
    // removal clears what an earlier run with the same id left.
    dir_ = fs::path(::testing::TempDir()) / ("aero_links_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    nlohmann::json links = {
        {"moreGames", "https://aerodrome.example/more"},
        {"plain", "http://aerodrome.example/plain"},
        {"tricky", kTricky},
    };
    writeLinks(links.dump());
    // Needed because a reset leaves the device in headless mode, where the launcher below would
    // not be called.
    device::setHeadless(false);
    device::setLauncher([this](const std::vector<std::string>& argv) {
      launched_.push_back(argv);
      return true;
    });
  }
  void TearDown() override {
    fs::remove_all(dir_);
    EngineTest::TearDown();
  }
  void writeLinks(const std::string& text) {
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before setLinkFile names it. Naming the same path again replaces the links read earlier.
    std::ofstream(dir_ / "links.json") << text;
    device::setLinkFile(dir_ / "links.json");
  }
  fs::path dir_;
  std::vector<std::vector<std::string>> launched_;
};

TEST_F(LinksTest, ConfiguredLinkGoesToTheOpenerAsOneArgument) {
  const std::string urls[] = {"https://aerodrome.example/more", "http://aerodrome.example/plain", kTricky};
  for (const auto& url : urls) {
    SCOPED_TRACE(url);
    launched_.clear();
    EXPECT_TRUE(device::openUrl(url));
    ASSERT_EQ(launched_.size(), 1u);
    EXPECT_EQ(launched_[0], (std::vector<std::string>{"xdg-open", url}));
  }
  // The opened list grows over the whole loop, unlike launched_, which is cleared on each pass.
  EXPECT_EQ(device::openedUrls(), (std::vector<std::string>{urls[0], urls[1], urls[2]}));
  EXPECT_TRUE(loggedErrors().empty());
}

TEST_F(LinksTest, RefusesAnythingElse) {
  // file: and javascript: are in the file too: the file's word does not make them openable.
  writeLinks(R"j({"moreGames": "https://aerodrome.example/more", "local": "file:///etc/passwd",
                 "script": "javascript:alert(1)"})j");
  EXPECT_TRUE(device::link("moreGames").has_value());
  EXPECT_EQ(loggedErrors().size(), 2u);  // the file's two bad entries
  const std::string refused[] = {
      "https://elsewhere.example/",         // not configured
      "https://aerodrome.example/more ",    // not exactly the configured text
      "https://aerodrome.example/more/x",
      "HTTPS://aerodrome.example/more",
      "file:///etc/passwd",
      "javascript:alert(1)",
      "ftp://aerodrome.example/more",
      "aerodrome.example/more",
      "",
  };
  // The match is on the exact text: a trailing space, a longer path or an upper-case scheme is
  // enough to refuse. Each refusal logs one error, hence the clearing on each pass.
  for (const auto& url : refused) {
    SCOPED_TRACE(url);
    clearLoggedErrors();
    EXPECT_FALSE(device::openUrl(url));
    EXPECT_EQ(loggedErrors().size(), 1u);
  }
  EXPECT_TRUE(launched_.empty());
  EXPECT_TRUE(device::openedUrls().empty());
}

TEST_F(LinksTest, LinkFileKeepsOnlyHttpLinks) {
  // Inside the raw string \n is a JSON escape, so the parsed link holds a real line break. A bad
  // entry is dropped alone and leaves the good one usable.
  writeLinks(R"j({"ok": "https://aerodrome.example/ok", "local": "file:///etc/passwd",
                 "script": "javascript:alert(1)", "number": 7, "spaced": "https://aerodrome.example/a b",
                 "nohost": "https:///path", "newline": "https://aerodrome.example/\nrm"})j");
  EXPECT_EQ(device::link("ok"), "https://aerodrome.example/ok");
  for (const char* name : {"local", "script", "number", "spaced", "nohost", "newline", "absent"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(device::link(name).has_value());
  }
  EXPECT_EQ(loggedErrors().size(), 6u);  // one per bad entry; the absent name is no error
}

TEST_F(LinksTest, UnusableLinkFileConfiguresNothing) {
  // Broken JSON, an array and a bare string: the last two parse, but the top level must be an
  // object of names.
  const char* files[] = {"not json", R"(["https://aerodrome.example/more"])", R"("https://x.example")"};
  for (const char* text : files) {
    SCOPED_TRACE(text);
    clearLoggedErrors();
    writeLinks(text);
    EXPECT_FALSE(device::link("moreGames").has_value());
    // Counted before openUrl, which logs an error of its own when it refuses.
    EXPECT_EQ(loggedErrors().size(), 1u);
    EXPECT_FALSE(device::openUrl("https://aerodrome.example/more"));
  }
  clearLoggedErrors();
  device::setLinkFile(dir_ / "missing.json");
  EXPECT_FALSE(device::link("moreGames").has_value());
  EXPECT_EQ(loggedErrors().size(), 1u);
  EXPECT_TRUE(launched_.empty());
}

TEST_F(LinksTest, OpenLinkByName) {
  EXPECT_TRUE(device::openLink("tricky"));
  ASSERT_EQ(launched_.size(), 1u);
  EXPECT_EQ(launched_[0].at(1), kTricky);

  // The fixture's file has no rateUs, so the name fails with an error before the launcher is
  // reached.
  EXPECT_FALSE(device::openLink("rateUs"));
  EXPECT_EQ(loggedErrors().size(), 1u);
  EXPECT_EQ(launched_.size(), 1u);
}

// Headless mode still answers true and records the link as opened; only the launch is left out.
TEST_F(LinksTest, HeadlessLogsInsteadOfOpening) {
  device::setHeadless(true);
  EXPECT_TRUE(device::openUrl("https://aerodrome.example/more"));
  EXPECT_TRUE(launched_.empty());
  EXPECT_EQ(device::openedUrls(), std::vector<std::string>{"https://aerodrome.example/more"});
  // The refusal rules still hold.
  EXPECT_FALSE(device::openUrl("javascript:alert(1)"));
}

TEST_F(LinksTest, FailedLaunchIsNotCountedAsOpened) {
  // A launcher that returns false stands for an opener that did not start; openUrl passes that on
  // and leaves the opened list alone.
  device::setLauncher([](const std::vector<std::string>&) { return false; });
  EXPECT_FALSE(device::openUrl("https://aerodrome.example/more"));
  EXPECT_TRUE(device::openedUrls().empty());
}

TEST_F(LinksTest, ResetLeavesTestsInLogOnlyMode) {
  eng().reset();
  EXPECT_TRUE(device::headless());
  EXPECT_TRUE(device::openedUrls().empty());
  // The injected launcher is gone and no browser may start: the build's own links still log.
  EXPECT_TRUE(device::openLink("moreGames"));
  EXPECT_TRUE(launched_.empty());
}

TEST_F(LinksTest, BuildLinkFileHasEveryLinkTheGameOpens) {
  // An empty path goes back to the build's own file, so this test reads real data and not the
  // fixture's. A link dropped or renamed there fails here.
  device::setLinkFile({});
  EXPECT_EQ(device::linkFile(), dataDir() / "config" / "links.json");
  for (const char* name : {"moreGames", "rateUs", "privacyPolicy", "promo1", "promo2", "promo3", "promo4",
                           "promo5", "promo6", "promo7"}) {
    SCOPED_TRACE(name);
    auto url = device::link(name);
    ASSERT_TRUE(url.has_value());
    // Stricter than the loader, which also takes plain http.
    EXPECT_EQ(url->rfind("https://", 0), 0u);
  }
  EXPECT_TRUE(loggedErrors().empty());
}

// The real process start: arguments arrive as given, never re-read by a shell.
TEST_F(LinksTest, ProcessStartPassesArgumentsVerbatim) {
  // There is no slash in the name, so it stays one file name. A shell would cut it at the blanks
  // and the semicolon and run the touch inside it.
  const std::string name = "a;b $(touch pwned) `id` |c& >d *";
  fs::path target = dir_ / name;
  device::SpawnResult r = device::runAndWait({"touch", target.string()});
  ASSERT_TRUE(r.started);
  EXPECT_EQ(r.exitStatus, 0);
  EXPECT_TRUE(fs::exists(target));
  std::size_t entries = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir_)) ++entries;
  EXPECT_EQ(entries, 2u);  // links.json and the one file
  // A relative path: a touch run by a shell would have left this file in the working directory.
  EXPECT_FALSE(fs::exists("pwned"));

  // A program that starts and then fails gives its own exit status, kept apart from a failed
  // start.
  EXPECT_EQ(device::runAndWait({"false"}).exitStatus, 1);
}

TEST_F(LinksTest, ProcessStartReportsMissingProgram) {
  device::SpawnResult waited = device::runAndWait({"/nonexistent/aero-opener"});
  EXPECT_FALSE(waited.started);
  EXPECT_EQ(waited.error, ENOENT);
  // Even without waiting for the program to finish, the caller learns that it could not be
  // started, and why.
  device::SpawnResult detached = device::spawnDetached({"/nonexistent/aero-opener", "https://x.example"});
  EXPECT_FALSE(detached.started);
  EXPECT_EQ(detached.error, ENOENT);
  EXPECT_TRUE(device::spawnDetached({"true"}).started);
  // An empty argument list names no program and counts as not started.
  EXPECT_FALSE(device::spawnDetached({}).started);
}

}  // namespace
}  // namespace aero::test
