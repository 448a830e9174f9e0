// Resources loaded by name from the data folder.
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "platform/core/assets.h"
#include "platform/device/device.h"
#include "support/harness.h"

namespace aero::test {
namespace {

namespace fs = std::filesystem;

// Checks how names are resolved to files under assets/resources in the data folder, and how text
// and JSON are loaded from there. SetUp builds a small tree and points the data folder at it;
// TearDown puts the saved folder back before deleting the tree. The tests keep two outcomes apart:
// an absent name yields an empty optional and logs nothing, while malformed JSON or a refused name
// also logs one error.
class ResourcesTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    saved_ = dataDir();
    dir_ = fs::path(::testing::TempDir()) / ("aero_res_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    res_ = dir_ / "assets" / "resources";
    fs::create_directories(res_ / "sub");
    fs::create_directories(res_ / "folder");
    write(res_ / "notes.txt", "plain text\n");
    write(res_ / "levels.json", R"({"count": 3})");
    write(res_ / "broken.json", "{ nope");
    // Shares its stem with handle.txt, so the bare name "handle" has two candidates; the lookup
    // test expects the png.
    write(res_ / "handle.png", "png bytes");
    write(res_ / "handle.txt", "second choice");
    write(res_ / "empty.txt", "");
    write(res_ / "sub" / "a.txt", "in a folder");
    // Lies two levels above the resources folder, so the refused paths name a real file and cannot
    // fail merely because it is absent.
    write(dir_ / "secret.txt", "outside");
    setDataDir(dir_);
  }
  void TearDown() override {
    setDataDir(saved_);
    fs::remove_all(dir_);
    EngineTest::TearDown();
  }
  static void write(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }
  fs::path saved_, dir_, res_;
};

TEST_F(ResourcesTest, FindsByNameWithOrWithoutExtension) {
  struct Case {
    const char* name;
    const char* file;  // nullptr: not found
  };
  // "folder" exists but is a directory, and "hand" is only the beginning of a file name; neither
  // may match.
  const Case cases[] = {
      {"notes.txt", "notes.txt"}, {"notes", "notes.txt"},   {"handle", "handle.png"},
      {"handle.txt", "handle.txt"}, {"sub/a", "sub/a.txt"}, {"missing", nullptr},
      {"folder", nullptr},          {"hand", nullptr},      {"sub/missing", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto path = device::resourcePath(c.name);
    if (c.file) {
      ASSERT_TRUE(path.has_value());
      EXPECT_EQ(*path, res_ / c.file);
    } else {
      EXPECT_FALSE(path.has_value());
    }
  }
  EXPECT_TRUE(loggedErrors().empty());  // missing is an answer, not an error
}

TEST_F(ResourcesTest, LoadsTextAndJson) {
  EXPECT_EQ(device::loadTextResource("notes"), "plain text\n");
  // An empty file gives a present, empty string, unlike a missing one.
  EXPECT_EQ(device::loadTextResource("empty"), "");
  EXPECT_EQ(device::loadTextResource("sub/a.txt"), "in a folder");
  EXPECT_FALSE(device::loadTextResource("missing").has_value());

  auto levels = device::loadJsonResource("levels");
  ASSERT_TRUE(levels.has_value());
  EXPECT_EQ((*levels)["count"], 3);
  EXPECT_TRUE(loggedErrors().empty());

  EXPECT_FALSE(device::loadJsonResource("broken").has_value());
  EXPECT_EQ(loggedErrors().size(), 1u);
}

TEST_F(ResourcesTest, NamesStayInsideTheResourcesFolder) {
  // In the third name the first ".." cancels "sub" and the other two climb out. The fourth is
  // absolute, and joining an absolute path to a base discards the base.
  const std::string refused[] = {"../../secret.txt", "../../secret", "sub/../../../secret.txt",
                                 (dir_ / "secret.txt").string(), ""};
  for (const auto& name : refused) {
    SCOPED_TRACE(name);
    clearLoggedErrors();
    EXPECT_FALSE(device::loadTextResource(name).has_value());
    EXPECT_EQ(loggedErrors().size(), 1u);
  }
}

}  // namespace
}  // namespace aero::test
