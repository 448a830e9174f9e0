// Orientation, screen sleep, frame rate, quitting and the developer log line.
#include <SDL.h>

#include <cstdlib>

#include "platform/device/device.h"
#include "support/harness.h"

namespace aero::test {
namespace {

using device::Orientation;

// Checks the device state a game sets and reads back: orientation with its listener, sleep
// timeout, frame rate, the quit request and kept log lines. The state sits behind free functions,
// not in an object, so it outlasts a single call and eng().reset() is what returns it to start
// values. One test brings up SDL video to see the sleep setting reach the screen saver; another
// needs video to be down.
class DeviceStateTest : public EngineTest {};

// Five calls give four entries, as the repeated Portrait is dropped. AutoRotation counts as a
// value of its own, so entering and leaving it are both heard.
TEST_F(DeviceStateTest, OrientationListenerHearsChangesOnly) {
  std::vector<Orientation> heard;
  device::setOrientationListener([&](Orientation o) { heard.push_back(o); });
  EXPECT_EQ(device::orientation(), Orientation::LandscapeLeft);

  device::setOrientation(Orientation::Portrait);
  device::setOrientation(Orientation::Portrait);  // no change, no call
  device::setOrientation(Orientation::LandscapeLeft);
  device::setOrientation(Orientation::AutoRotation);
  device::setOrientation(Orientation::LandscapeRight);
  EXPECT_EQ(heard, (std::vector<Orientation>{Orientation::Portrait, Orientation::LandscapeLeft,
                                             Orientation::AutoRotation, Orientation::LandscapeRight}));
  EXPECT_EQ(device::orientation(), Orientation::LandscapeRight);

  // An empty listener turns the calls off while the orientation itself still changes. It also lets
  // go of the reference to the local vector.
  device::setOrientationListener({});
  device::setOrientation(Orientation::Portrait);
  EXPECT_EQ(heard.size(), 4u);
  EXPECT_EQ(device::orientation(), Orientation::Portrait);
}

TEST_F(DeviceStateTest, ListenerMayReplaceItself) {
  int first = 0, second = 0;
  device::setOrientationListener([&](Orientation) {
    ++first;
    // Replaces the listener while it is still running. The new one must hear the next change and
    // not the one being reported, so each counter ends at 1.
    device::setOrientationListener([&](Orientation) { ++second; });
  });
  device::setOrientation(Orientation::Portrait);
  device::setOrientation(Orientation::LandscapeLeft);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
}

TEST_F(DeviceStateTest, ResetRestoresStartValuesWithoutCallingTheListener) {
  int calls = 0;
  device::setOrientation(Orientation::Portrait);
  // Installed after the Portrait call, so the counter can only move if the reset, itself a change
  // back to LandscapeLeft, reports it.
  device::setOrientationListener([&](Orientation) { ++calls; });
  device::setSleepTimeout(device::kNeverSleep);
  device::setTargetFrameRate(60);
  device::log("line");
  eng().reset();
  EXPECT_EQ(device::orientation(), Orientation::LandscapeLeft);
  EXPECT_EQ(device::sleepTimeout(), device::kSystemSetting);
  EXPECT_EQ(device::targetFrameRate(), device::kDefaultFrameRate);
  EXPECT_TRUE(device::logLines().empty());
  device::setOrientation(Orientation::Portrait);  // the listener went with the reset
  EXPECT_EQ(calls, 0);
}

TEST_F(DeviceStateTest, OrientationNames) {
  EXPECT_STREQ(device::orientationName(Orientation::Portrait), "Portrait");
  EXPECT_STREQ(device::orientationName(Orientation::LandscapeLeft), "LandscapeLeft");
  EXPECT_STREQ(device::orientationName(Orientation::LandscapeRight), "LandscapeRight");
  EXPECT_STREQ(device::orientationName(Orientation::AutoRotation), "AutoRotation");
}

TEST_F(DeviceStateTest, SleepStateWithoutVideo) {
  // Without video there is no screen saver to drive, so this shows that the setting is stored and
  // readable by itself.
  ASSERT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
  EXPECT_FALSE(device::neverSleep());
  device::setSleepTimeout(device::kNeverSleep);
  EXPECT_TRUE(device::neverSleep());
  device::setSleepTimeout(30);
  EXPECT_FALSE(device::neverSleep());
  EXPECT_EQ(device::sleepTimeout(), 30);
}

// SDL's dummy video driver runs anywhere and keeps the real screen-saver flag.
TEST_F(DeviceStateTest, SleepStateDrivesTheScreenSaver) {
  // SDL reads the driver hint while video starts, so it has to be set before the init call.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  // Gives a known starting point, so the disabled flag below can only come from setSleepTimeout.
  SDL_EnableScreenSaver();
  device::setSleepTimeout(device::kNeverSleep);
  EXPECT_FALSE(SDL_IsScreenSaverEnabled());
  device::setSleepTimeout(device::kSystemSetting);
  EXPECT_TRUE(SDL_IsScreenSaverEnabled());

  // The window re-applies the state after it brings video up.
  device::setSleepTimeout(device::kNeverSleep);
  // Switches the saver on behind the device code's back; applyScreenSleep must bring back the
  // stored never-sleep setting without another setSleepTimeout.
  SDL_EnableScreenSaver();
  device::applyScreenSleep();
  EXPECT_FALSE(SDL_IsScreenSaverEnabled());
  // Takes video down again, which the test above relies on when both run in one process.
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST_F(DeviceStateTest, TargetFrameRate) {
  // Pairs of value set and value read: zero and negative rates all read back as -1, positive ones
  // unchanged.
  const std::pair<int, int> cases[] = {{60, 60}, {30, 30}, {0, -1}, {-1, -1}, {-20, -1}, {120, 120}};
  for (auto [set, expected] : cases) {
    device::setTargetFrameRate(set);
    EXPECT_EQ(device::targetFrameRate(), expected) << "set " << set;
  }
}

TEST_F(DeviceStateTest, QuitAsksTheEngine) {
  EXPECT_FALSE(eng().quitRequested());
  // Quitting only raises a request on the engine; the process runs on and the test can still look
  // at it.
  device::quit();
  EXPECT_TRUE(eng().quitRequested());
}

TEST_F(DeviceStateTest, LogLinesAreKeptInOrder) {
  device::log("inside else  of else condition");
  device::log("Target name: Finish");
  EXPECT_EQ(device::logLines(),
            (std::vector<std::string>{"inside else  of else condition", "Target name: Finish"}));
  EXPECT_TRUE(loggedErrors().empty());
}

// A line every physics step for a long run: the oldest lines go, the latest stay in order.
TEST_F(DeviceStateTest, ALongRunKeepsOnlyTheLatestLogLines) {
  // Far more than the limit, and not a multiple of it, so that old lines must be dropped and the
  // count does not end on a round boundary.
  const std::size_t written = 5 * device::kKeptLogLines + 17;
  for (std::size_t i = 0; i < written; ++i) device::log("line " + std::to_string(i));
  const auto& lines = device::logLines();
  EXPECT_GE(lines.size(), device::kKeptLogLines);
  // The count may lie anywhere from the limit to just under twice it, which leaves room for
  // dropping old lines in batches.
  EXPECT_LT(lines.size(), 2 * device::kKeptLogLines);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "line " + std::to_string(written - 1));
  const std::size_t first = written - lines.size();
  for (std::size_t i = 0; i < lines.size(); ++i) ASSERT_EQ(lines[i], "line " + std::to_string(first + i));
}

}  // namespace
}  // namespace aero::test
