// Settings paths the store must refuse rather than treat as damaged: anything but a regular
// file, and a file it may not read. The path is left exactly as it was and nothing is saved.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/prefs/prefs.h"
#include "scratch.h"

namespace aero::test {
namespace {

namespace fs = std::filesystem;

std::size_t entriesIn(const fs::path& dir) {
  std::size_t n = 0;
  for (auto it = fs::directory_iterator(dir); it != fs::directory_iterator(); ++it) ++n;
  return n;
}

class PrefsRefusals : public StoreFileTest<> {};

TEST_F(PrefsRefusals, AnythingButARegularFileIsRefusedAndLeftAlone) {
  const struct {
    const char* name;
    std::function<void(const fs::path&)> make;
    fs::file_type type;
  } rows[] = {
      {"a folder", [](const fs::path& p) { fs::create_directory(p); }, fs::file_type::directory},
      {"a FIFO", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }, fs::file_type::fifo},
      {"a link to a device", [](const fs::path& p) { fs::create_symlink("/dev/null", p); },
       fs::file_type::character},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    fs::remove_all(file());
    row.make(file());
    const std::size_t before = entriesIn(dir_.path());
    clearLoggedErrors();
    Prefs store;
    EXPECT_FALSE(store.open(file()));
    EXPECT_NE(store.openError().find(file().string()), std::string::npos) << store.openError();
    EXPECT_NE(store.openError().find("not a regular file"), std::string::npos) << store.openError();
    store.setInt("Level", 4);
    store.flush();
    EXPECT_EQ(store.writeCount(), 0u);
    EXPECT_EQ(fs::status(file()).type(), row.type);
    EXPECT_EQ(entriesIn(dir_.path()), before) << "nothing moved aside or written beside it";
  }
  EXPECT_EQ(fs::status("/dev/null").type(), fs::file_type::character);
}

// Runs `body` as a user the file's rights keep out: this one, or nobody when the tests run as
// root (whom rights do not stop). Returns what `body` returned, or -1 when it could not run.
int asUserWhoCannotRead(const std::function<int()>& body) {
  if (geteuid() != 0) return body();
  const pid_t pid = fork();
  if (pid == 0) {
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(100);
    _exit(body());
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) != 100 ? WEXITSTATUS(status) : -1;
}

TEST_F(PrefsRefusals, AFileThatCannotBeReadIsAnErrorNotAFirstRun) {
  const std::string saved = R"({"format":1,"ints":{"Level":3},"strings":{}})";
  writeBytes(file(), saved);
  fs::permissions(file(), fs::perms::owner_write);
  fs::permissions(dir_.path(), fs::perms::all);  // others may enter the folder, not read the file
  // 0: refused with the reason; 1: opened as if fine; 2: the file was moved or replaced.
  const int outcome = asUserWhoCannotRead([this] {
    clearLoggedErrors();
    Prefs store;
    const bool opened = store.open(file());
    store.setInt("Level", 1);
    store.flush();
    if (!fs::exists(fs::symlink_status(file())) || entriesIn(dir_.path()) != 1) return 2;
    if (opened || store.openError().find("cannot be read") == std::string::npos) return 1;
    return store.writeCount() == 0 ? 0 : 2;
  });
  ASSERT_NE(outcome, -1) << "could not run as a user the file keeps out";
  EXPECT_EQ(outcome, 0);
  fs::permissions(file(), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(readBytes(file()), saved);
}

}  // namespace
}  // namespace aero::test
