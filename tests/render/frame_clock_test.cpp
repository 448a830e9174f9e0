// The frame hold's schedule: how long a finished frame waits, and when the next one is due.

#include <gtest/gtest.h>

#include "platform/render/frame_clock.h"

namespace aero {
namespace {

constexpr double kPeriod = 1.0 / 60;

TEST(FrameClock, AFrameWaitsForItsDueTimeAndTheNextIsDueAPeriodOnUnlessItRanFarOver) {
  const struct {
    const char* what;
    double finished, shown;  // seconds after the last frame was due
    double rest, nextDue;
  } cases[] = {
      {"quick frame: sleeps the rest and keeps the schedule", 0.004, kPeriod, kPeriod - 0.004, kPeriod},
      {"woke a little late: the next is still due on the schedule", 0.004, kPeriod + 0.0004, kPeriod - 0.004, kPeriod},
      {"a little over its time: no sleep, made up by the next", kPeriod + 0.002, kPeriod + 0.002, 0, kPeriod},
      {"far over: the schedule starts again when it was shown", kPeriod * 1.8, kPeriod * 1.8, 0, kPeriod * 1.8},
      {"just under half a period over still keeps it", kPeriod * 1.49, kPeriod * 1.49, 0, kPeriod},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FrameClock clock{10.0};
    EXPECT_NEAR(clock.restBefore(10.0 + c.finished, kPeriod), c.rest, 1e-9);
    clock.shown(10.0 + c.shown, kPeriod);
    EXPECT_NEAR(clock.due, 10.0 + c.nextDue, 1e-9);
  }
}

// Wake-ups that are each a little late do not add up: after many frames the schedule is where
// the rate puts it, and each frame's wait shrinks by the last one's lateness.
TEST(FrameClock, LateWakeUpsDoNotAddUp) {
  FrameClock clock{0.0};
  double now = 0;
  for (int i = 1; i <= 600; ++i) {
    now += 0.005;  // drawing
    const double rest = clock.restBefore(now, kPeriod);
    ASSERT_GT(rest, 0) << "frame " << i;
    now += rest + (i % 3 == 0 ? 0.0006 : 0.0001);  // the sleep overshoots
    clock.shown(now, kPeriod);
  }
  EXPECT_NEAR(clock.due, 600 * kPeriod, 1e-6);
  EXPECT_NEAR(now, 600 * kPeriod, 0.001);
}

}  // namespace
}  // namespace aero
