// Killing the game while it saves: a child process saves in a loop and is SIGKILLed at each stage
// of a write, or at random moments; the file must always load cleanly and hold a whole save.

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "platform/core/log.h"
#include "platform/prefs/prefs.h"
#include "scratch.h"

namespace fs = std::filesystem;
using aero::Prefs;
using Stage = Prefs::WriteStage;

namespace {

using aero::test::ScratchDir;
using aero::test::readBytes;
using aero::test::writeBytes;

// Save n sets every key from n, with a text long enough to take many buffer fills to write.
std::string longText(int n) {
  const std::string unit = "save " + std::to_string(n) + " \u2708 ";
  std::string text;
  while (text.size() < 24 * 1024) text += unit;
  return text;
}

void fillSave(Prefs& store, int n) {
  store.setInt("n", n);
  store.setInt("negated", -n);
  store.setInt("scaled", n * 1000 + 7);
  store.setString("name", "save " + std::to_string(n));
  store.setString("long", longText(n));
}

// The save a loaded store holds (0 for an empty store), or -1 when its keys disagree.
int saveHeld(const Prefs& store) {
  if (store.ints().empty() && store.strings().empty()) return 0;
  const int n = store.getInt("n");
  const bool whole = n > 0 && store.ints().size() == 3 && store.strings().size() == 2 &&
                     store.getInt("negated") == -n && store.getInt("scaled") == n * 1000 + 7 &&
                     store.getString("name") == "save " + std::to_string(n) &&
                     store.getString("long") == longText(n);
  return whole ? n : -1;
}

void report(int fd, int n) {
  if (write(fd, &n, sizeof n) != sizeof n) _exit(5);
}

// The child: saves 1, 2, 3, ... carrying on from what the file holds. With a stop stage, at
// that stage of save stopAt it reports the save's number and waits to be killed; otherwise it
// reports after its first save and saves until killed.
[[noreturn]] void runSaver(const fs::path& file, int reportFd, bool hooked, Stage stopStage,
                           int stopAt) {
  prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlive a failed test
  Prefs store;
  store.open(file);
  int n = store.getInt("n");
  if (hooked) {
    store.setWriteHook([&](Stage stage) {
      if (stage != stopStage || n != stopAt) return;
      report(reportFd, n);
      for (;;) pause();
    });
  }
  for (bool first = true;; first = false) {
    ++n;
    if (hooked && n > stopAt) _exit(4);
    fillSave(store, n);
    store.save();
    if (store.hasUnsavedChanges()) _exit(3);
    if (!hooked && first) report(reportFd, n);
  }
}

struct Child {
  pid_t pid = -1;
  int reportFd = -1;
};

Child startSaver(const fs::path& file, bool hooked, Stage stopStage = Stage::TempOpened,
                 int stopAt = 0) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    runSaver(file, fds[1], hooked, stopStage, stopAt);
  }
  close(fds[1]);
  return {pid, fds[0]};
}

// Reads the child's report: the save number, or -1 if the child ended without reporting.
int readReport(const Child& child) {
  int n = -1;
  if (read(child.reportFd, &n, sizeof n) != sizeof n) n = -1;
  return n;
}

// SIGKILLs the child and returns true when it died of that signal (not of its own accord).
bool kill9(Child& child) {
  kill(child.pid, SIGKILL);
  int status = 0;
  waitpid(child.pid, &status, 0);
  close(child.reportFd);
  child = {};
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

bool anyDamagedCopy(const fs::path& dir) {
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().filename().string().find(".damaged-") != std::string::npos) return true;
  }
  return false;
}

class PrefsCrash : public ::testing::Test {
protected:
  void SetUp() override {
    aero::setLogVerbose(false);
    aero::clearLoggedErrors();
  }
  // Opens the file as the next run of the game would and returns the save it holds.
  int loadAfterKill(const fs::path& file) {
    aero::clearLoggedErrors();
    Prefs store;
    store.open(file);
    EXPECT_TRUE(aero::loggedErrors().empty()) << aero::loggedErrors().front();
    EXPECT_FALSE(anyDamagedCopy(file.parent_path()));
    return saveHeld(store);
  }

  ScratchDir dir_;
};

struct StageCase {
  Stage stage;
  const char* name;
  bool renamed;  // whether save n has replaced the file at this stage
};

const StageCase kStages[] = {
    {Stage::TempOpened, "temp opened", false}, {Stage::HalfWritten, "half written", false},
    {Stage::Written, "written", false},        {Stage::Synced, "synced", false},
    {Stage::Renamed, "renamed", true},
};

TEST_F(PrefsCrash, KilledAtEveryWriteStageTheFileHoldsAWholeSave) {
  constexpr int kKills = 200;
  constexpr int kMaxSaves = 6;
  for (int kill = 0; kill < kKills; ++kill) {
    const StageCase& stage = kStages[kill % std::size(kStages)];
    const int stopAt = 1 + (kill / static_cast<int>(std::size(kStages))) % kMaxSaves;
    SCOPED_TRACE(std::string("stage ") + stage.name + ", save " + std::to_string(stopAt));
    const fs::path dir = dir_.path() / std::to_string(kill);
    const fs::path file = dir / "prefs.json";

    Child child = startSaver(file, true, stage.stage, stopAt);
    ASSERT_GT(child.pid, 0);
    const int reported = readReport(child);
    ASSERT_TRUE(kill9(child));
    ASSERT_EQ(reported, stopAt) << "the child stopped before reaching the stage";

    const int held = loadAfterKill(file);
    ASSERT_EQ(held, stage.renamed ? stopAt : stopAt - 1);
  }
}

TEST_F(PrefsCrash, KilledAtRandomMomentsTheFileAlwaysLoads) {
  // One file across all kills, so each child also starts over a temp file its predecessor left.
  const fs::path file = dir_.path() / "prefs.json";
  std::mt19937 random(20240611);
  std::uniform_int_distribution<int> delayMicros(0, 20000);
  int lastHeld = 0;
  for (int kill = 0; kill < 40; ++kill) {
    const int delay = delayMicros(random);
    SCOPED_TRACE("kill " + std::to_string(kill) + " after " + std::to_string(delay) + " us");
    Child child = startSaver(file, false);
    ASSERT_GT(child.pid, 0);
    const int first = readReport(child);
    std::this_thread::sleep_for(std::chrono::microseconds(delay));
    ASSERT_TRUE(kill9(child));
    ASSERT_GT(first, lastHeld) << "the child did not complete its first save";

    const int held = loadAfterKill(file);
    ASSERT_GE(held, first) << "a completed save was lost or the file is not whole";
    lastHeld = held;
  }
}

}  // namespace
