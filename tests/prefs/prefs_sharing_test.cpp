// Two copies of the game on one settings file: the first holds the store for its run, the
// second reads it and saves nothing; writes go through a temporary file of their own.
#include <sys/wait.h>
#include <unistd.h>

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

class PrefsSharing : public StoreFileTest<> {};

TEST_F(PrefsSharing, ASecondCopyReadsButNeverWrites) {
  writeBytes(file(), R"({"format":1,"ints":{"Level":3},"strings":{}})");
  Prefs first;
  ASSERT_TRUE(first.open(file()));
  // The second copy is another process, as it would be.
  const pid_t pid = fork();
  if (pid == 0) {
    clearLoggedErrors();
    Prefs second;
    const bool opened = second.open(file());
    const bool sawLevel = second.getInt("Level") == 3;
    const bool said = !loggedErrors().empty() && loggedErrors()[0].find("another copy") != std::string::npos;
    second.setInt("Level", 99);
    second.flush();
    _exit(opened && sawLevel && said && second.writeCount() == 0 ? 0 : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the second copy opened, read the file, said so and saved nothing";
  EXPECT_EQ(json::parse(readBytes(file()))["ints"]["Level"], 3);
  first.setInt("Level", 4);
  first.flush();
  EXPECT_EQ(first.writeCount(), 1u);
  EXPECT_EQ(json::parse(readBytes(file()))["ints"]["Level"], 4);
  // Once the first lets go, the next copy saves.
  first.reset();
  Prefs next;
  next.open(file());
  next.setInt("Level", 5);
  next.flush();
  EXPECT_EQ(next.writeCount(), 1u);
}

TEST_F(PrefsSharing, TheTemporaryFileIsNeverAnotherOne) {
  // What an older copy's temporary file at the fixed name would hold, mid-write.
  const fs::path stale = dir_.path() / "prefs.json.tmp";
  writeBytes(stale, "{\"format\":1,\"ints\":{\"Lev");
  Prefs store;
  ASSERT_TRUE(store.open(file()));
  for (int round = 1; round <= 3; ++round) {
    store.setInt("Level", round);
    store.flush();
  }
  EXPECT_EQ(store.writeCount(), 3u);
  EXPECT_EQ(readBytes(stale), "{\"format\":1,\"ints\":{\"Lev");
  EXPECT_EQ(json::parse(readBytes(file()))["ints"]["Level"], 3);
  std::size_t entries = 0;
  for (const auto& entry : fs::directory_iterator(dir_.path())) {
    ++entries;
    EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
  }
  EXPECT_LE(entries, 3u) << "the file, the stale one and the store's lock";
}

}  // namespace
}  // namespace aero::test
