// What a save keeps of the file it replaces: a link stays a link with its target written, the
// file's mode stays, and top-level sections this version does not know stay as they were.
#include <sys/stat.h>

#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/prefs/prefs.h"
#include "scratch.h"

namespace aero::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class PrefsFileKeeping : public StoreFileTest<> {
 protected:
  // Opens, changes a value and saves.
  void saveOnce(const fs::path& at) {
    Prefs store;
    ASSERT_TRUE(store.open(at)) << store.openError();
    store.setInt("Level", 7);
    store.flush();
    EXPECT_EQ(store.writeCount(), 1u);
  }
};

TEST_F(PrefsFileKeeping, ASymlinkedFileHasItsTargetWritten) {
  fs::create_directory(dir_.path() / "real");
  const fs::path target = dir_.path() / "real" / "settings.json";
  writeBytes(target, R"({"format":1,"ints":{"Level":3},"strings":{}})");
  fs::create_symlink("real/settings.json", file());
  saveOnce(file());
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(file())));
  EXPECT_EQ(fs::read_symlink(file()), "real/settings.json");
  EXPECT_EQ(json::parse(readBytes(target))["ints"]["Level"], 7);
  // A dangling link names where the first save goes.
  fs::remove(target);
  saveOnce(file());
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(file())));
  EXPECT_EQ(json::parse(readBytes(target))["ints"]["Level"], 7);
}

TEST_F(PrefsFileKeeping, TheFilesModeIsKept) {
  for (const fs::perms mode : {fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read,
                               fs::perms::owner_read | fs::perms::owner_write}) {
    writeBytes(file(), R"({"format":1,"ints":{"Level":3},"strings":{}})");
    fs::permissions(file(), mode);
    saveOnce(file());
    EXPECT_EQ(fs::status(file()).permissions() & fs::perms::all, mode);
    EXPECT_EQ(json::parse(readBytes(file()))["ints"]["Level"], 7);
    fs::permissions(file(), fs::perms::owner_all);
  }
}

TEST_F(PrefsFileKeeping, UnknownSectionsAreKept) {
  const json extra = {{"cloud", {{"account", "ace"}, {"synced", 12}}}, {"notes", json::array({1, "two"})}};
  json doc = {{"format", 1}, {"ints", {{"Level", 3}}}, {"strings", {{"Name", "Ace"}}}};
  doc.update(extra);
  writeBytes(file(), doc.dump());
  saveOnce(file());
  const json saved = json::parse(readBytes(file()));
  EXPECT_EQ(saved["cloud"], extra["cloud"]);
  EXPECT_EQ(saved["notes"], extra["notes"]);
  EXPECT_EQ(saved["ints"]["Level"], 7);
  EXPECT_EQ(saved["strings"]["Name"], "Ace");
  // Deleting every setting empties the store's own sections, not the others.
  Prefs store;
  store.open(file());
  store.deleteAll();
  store.flush();
  EXPECT_EQ(json::parse(readBytes(file()))["cloud"], extra["cloud"]);
}

}  // namespace
}  // namespace aero::test
