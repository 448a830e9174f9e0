// When the store writes its file: only after a change, at most once per frame, on save and flush,
// and by itself half a second of real time after a change. Frames are stepped by hand.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/prefs/prefs.h"
#include "scratch.h"

namespace fs = std::filesystem;
using aero::Prefs;

namespace {

using aero::test::readBytes;
using aero::test::writeBytes;

class PrefsWriteRules : public aero::test::StoreFileTest<> {
protected:
  void SetUp() override {
    StoreFileTest::SetUp();
    store_.open(file());
  }
  int onDisk(const std::string& key) const {
    Prefs check;
    check.open(file());
    return check.getInt(key);
  }

  Prefs store_;
};

TEST_F(PrefsWriteRules, NothingIsWrittenWithoutAChange) {
  store_.save();
  store_.flush();
  for (int frame = 0; frame < 200; ++frame) {
    store_.beginFrame();
    store_.save();
    store_.deleteAll();  // on an empty store: no change
    store_.endFrame(frame * 0.05);
  }
  EXPECT_EQ(store_.writeCount(), 0u);
  EXPECT_FALSE(fs::exists(file()));

  // Writing the values already stored is not a change either.
  store_.setInt("a", 1);
  store_.setString("b", "x");
  store_.flush();
  ASSERT_EQ(store_.writeCount(), 1u);
  Prefs reloaded;
  reloaded.open(file());
  reloaded.setInt("a", 1);
  reloaded.setString("b", "x");
  EXPECT_FALSE(reloaded.hasUnsavedChanges());
  reloaded.flush();
  for (int frame = 0; frame < 40; ++frame) {
    reloaded.beginFrame();
    reloaded.endFrame(frame * 0.1);
  }
  EXPECT_EQ(reloaded.writeCount(), 0u);
}

TEST_F(PrefsWriteRules, SaveAndFlushWriteAtOnce) {
  struct Case {
    const char* name;
    bool insideFrame;
    bool useFlush;
  };
  const Case cases[] = {
      {"save outside frames", false, false},
      {"flush outside frames", false, true},
      {"save in a frame", true, false},
      {"flush in a frame", true, true},
  };
  int value = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::size_t before = store_.writeCount();
    if (c.insideFrame) store_.beginFrame();
    store_.setInt("v", ++value);
    EXPECT_TRUE(store_.hasUnsavedChanges());
    c.useFlush ? store_.flush() : store_.save();
    EXPECT_EQ(store_.writeCount(), before + 1);
    EXPECT_FALSE(store_.hasUnsavedChanges());
    EXPECT_EQ(onDisk("v"), value);
    if (c.insideFrame) store_.endFrame(value * 10.0);
    EXPECT_EQ(store_.writeCount(), before + 1);
  }
}

TEST_F(PrefsWriteRules, ASecondSaveInAFrameIsDeferred) {
  store_.beginFrame();
  store_.setInt("a", 1);
  store_.save();
  ASSERT_EQ(store_.writeCount(), 1u);
  store_.setInt("b", 2);
  store_.save();
  store_.setInt("c", 3);
  store_.flush();
  EXPECT_EQ(store_.writeCount(), 1u);
  EXPECT_TRUE(store_.hasUnsavedChanges());
  EXPECT_EQ(store_.getInt("c"), 3);  // memory is current even though the file is not
  store_.endFrame(0.0);
  EXPECT_EQ(store_.writeCount(), 1u) << "the frame had already written";

  // The next frame that may write carries the save out, well before the half-second rule.
  store_.beginFrame();
  store_.endFrame(0.016);
  EXPECT_EQ(store_.writeCount(), 2u);
  EXPECT_FALSE(store_.hasUnsavedChanges());
  EXPECT_EQ(onDisk("b"), 2);
  EXPECT_EQ(onDisk("c"), 3);

  store_.beginFrame();
  store_.endFrame(0.032);
  EXPECT_EQ(store_.writeCount(), 2u);
}

TEST_F(PrefsWriteRules, ASaveInTheNextFrameTakesOverADeferredOne) {
  store_.beginFrame();
  store_.setInt("a", 1);
  store_.save();
  store_.setInt("a", 2);
  store_.save();
  store_.endFrame(0.0);
  ASSERT_EQ(store_.writeCount(), 1u);

  store_.beginFrame();
  store_.setInt("a", 3);
  store_.save();
  EXPECT_EQ(store_.writeCount(), 2u);
  store_.endFrame(0.016);
  EXPECT_EQ(store_.writeCount(), 2u);
  EXPECT_EQ(onDisk("a"), 3);
}

TEST_F(PrefsWriteRules, NeverMoreThanOneWritePerFrame) {
  int value = 0;
  for (int frame = 0; frame < 120; ++frame) {
    const std::size_t before = store_.writeCount();
    store_.beginFrame();
    for (int i = 0; i < 3; ++i) {
      store_.setInt("counter", ++value);
      (i % 2 ? store_.flush() : store_.save());
    }
    store_.endFrame(frame / 60.0);
    EXPECT_LE(store_.writeCount(), before + 1) << "frame " << frame;
  }
  EXPECT_GE(store_.writeCount(), 60u);  // saves are honoured every frame or the next one
  store_.beginFrame();
  store_.endFrame(2.0);
  EXPECT_FALSE(store_.hasUnsavedChanges());
  EXPECT_EQ(onDisk("counter"), value);
}

// Frames end at the listed real times; a change is made during each frame listed in
// changeFrames (or between frames, after the listed frame's end); the store is expected to
// write at the end of exactly the frames in writeFrames.
struct TimingCase {
  const char* name;
  std::vector<double> frameEnds;
  std::vector<int> changeFrames;
  std::vector<int> changesBetween;
  std::vector<int> writeFrames;
};

void PrintTo(const TimingCase& c, std::ostream* os) { *os << c.name; }

class PrefsEndFrameTiming : public PrefsWriteRules,
                            public ::testing::WithParamInterface<TimingCase> {};

TEST_P(PrefsEndFrameTiming, WritesHalfASecondAfterTheOldestChange) {
  const TimingCase& c = GetParam();
  auto contains = [](const std::vector<int>& v, int x) {
    return std::find(v.begin(), v.end(), x) != v.end();
  };
  std::vector<int> wrote;
  int value = 0;
  for (int i = 0; i < static_cast<int>(c.frameEnds.size()); ++i) {
    const std::size_t before = store_.writeCount();
    store_.beginFrame();
    if (contains(c.changeFrames, i)) store_.setInt("v", ++value);
    store_.endFrame(c.frameEnds[i]);
    if (store_.writeCount() != before) wrote.push_back(i);
    if (contains(c.changesBetween, i)) store_.setInt("v", ++value);
  }
  EXPECT_EQ(wrote, c.writeFrames);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PrefsEndFrameTiming,
    ::testing::Values(
        // A change is dated by the start of its frame, i.e. the previous frame's end.
        TimingCase{"dated by frame start", {0.0, 0.1, 0.2, 0.3, 0.4, 0.49, 0.5, 0.6}, {1}, {}, {6}},
        TimingCase{"first frame has no start, dated by its end",
                   {1.0, 1.2, 1.4, 1.49, 1.5, 1.6},
                   {0},
                   {},
                   {4}},
        TimingCase{"a long frame writes at its own end", {0.0, 0.7, 0.8}, {1}, {}, {1}},
        TimingCase{"between frames, dated by the last frame end",
                   {2.0, 2.3, 2.49, 2.5, 2.6},
                   {},
                   {0},
                   {3}},
        TimingCase{"later changes do not postpone the oldest",
                   {0.0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6},
                   {1, 3, 4, 5},
                   {},
                   {5}},
        TimingCase{"a change after a write starts a new half second",
                   {0.0, 0.1, 0.5, 0.6, 0.9, 1.05, 1.09, 1.1, 1.2},
                   {1, 4},
                   {},
                   {2, 7}},
        TimingCase{"nothing without a change", {0.0, 0.5, 1.0, 5.0}, {}, {}, {}},
        TimingCase{"real time going back restarts the wait",
                   {10.0, 10.1, 0.0, 0.3, 0.5},
                   {1},
                   {},
                   {4}}),
    [](const ::testing::TestParamInfo<TimingCase>& info) {
      std::string name = info.param.name;
      for (char& ch : name) {
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      }
      return name;
    });

TEST_F(PrefsWriteRules, SteadyChangesAreWrittenTwiceASecond) {
  // A change every frame at 60 fps for five seconds: the file is rewritten about every half
  // second, never every frame, and no change waits a second.
  const double dt = 1.0 / 60.0;
  std::vector<double> writes;
  double oldestUnsaved = -1;
  for (int frame = 0; frame < 300; ++frame) {
    const double start = frame * dt;
    const double end = (frame + 1) * dt;
    const std::size_t before = store_.writeCount();
    store_.beginFrame();
    store_.setInt("frame", frame);
    if (oldestUnsaved < 0) oldestUnsaved = start;
    store_.endFrame(end);
    if (store_.writeCount() != before) {
      writes.push_back(end);
      EXPECT_LT(end - oldestUnsaved, 1.0);
      oldestUnsaved = -1;
    }
  }
  ASSERT_GE(writes.size(), 9u);
  EXPECT_LE(writes.size(), 11u);
  for (std::size_t i = 1; i < writes.size(); ++i) {
    EXPECT_GE(writes[i] - writes[i - 1], 0.5 - 1e-9);
    EXPECT_LE(writes[i] - writes[i - 1], 0.5 + 2 * dt);
  }
}

TEST_F(PrefsWriteRules, AFailedWriteKeepsTheChangesAndIsRetried) {
  // A plain file where the folder should be: creating the folder fails, even for root.
  const fs::path blocker = dir_.path() / "blocked";
  std::ofstream(blocker) << "not a folder";
  const fs::path target = blocker / "prefs.json";
  Prefs store;
  store.open(target);
  EXPECT_TRUE(aero::loggedErrors().empty()) << "a missing file under a bad folder is a first run";

  store.beginFrame();
  store.endFrame(0.0);
  store.beginFrame();
  store.setInt("cash", 500);
  EXPECT_NO_THROW(store.save());
  EXPECT_EQ(store.writeCount(), 0u);
  EXPECT_TRUE(store.hasUnsavedChanges());
  EXPECT_EQ(store.getInt("cash"), 500);
  ASSERT_EQ(aero::loggedErrors().size(), 1u);
  EXPECT_NE(aero::loggedErrors()[0].find(target.string()), std::string::npos);
  store.endFrame(0.1);

  // Retried by the half-second rule; the same failure is not logged again.
  for (double t : {0.2, 0.5, 0.6}) {
    store.beginFrame();
    EXPECT_NO_THROW(store.endFrame(t));
  }
  EXPECT_EQ(store.writeCount(), 0u);
  EXPECT_EQ(aero::loggedErrors().size(), 1u);

  fs::remove(blocker);
  fs::create_directory(blocker);
  // The retry at 0.5 failed too, so the next one is due half a second after it.
  std::vector<double> times = {0.7, 0.99, 1.0, 1.1};
  std::vector<std::size_t> counts;
  for (double t : times) {
    store.beginFrame();
    store.endFrame(t);
    counts.push_back(store.writeCount());
  }
  EXPECT_EQ(counts, (std::vector<std::size_t>{0, 0, 1, 1}));
  EXPECT_FALSE(store.hasUnsavedChanges());
  Prefs check;
  check.open(target);
  EXPECT_EQ(check.getInt("cash"), 500);
  EXPECT_EQ(aero::loggedErrors().size(), 1u);
}

TEST_F(PrefsWriteRules, WriteStagesComeInOrder) {
  std::vector<Prefs::WriteStage> seen;
  bool realFileUpdatedBeforeRename = false;
  store_.setWriteHook([&](Prefs::WriteStage stage) {
    seen.push_back(stage);
    if (stage == Prefs::WriteStage::Synced && fs::exists(file())) {
      realFileUpdatedBeforeRename = onDisk("v") == 2;
    }
  });
  store_.setInt("v", 1);
  store_.flush();
  store_.setInt("v", 2);
  store_.flush();
  using S = Prefs::WriteStage;
  const std::vector<S> once = {S::TempOpened, S::HalfWritten, S::Written, S::Synced, S::Renamed};
  std::vector<S> twice = once;
  twice.insert(twice.end(), once.begin(), once.end());
  EXPECT_EQ(seen, twice);
  EXPECT_FALSE(realFileUpdatedBeforeRename);
}

}  // namespace
