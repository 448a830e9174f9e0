#pragma once
// The schedule the window's frame hold keeps: each frame is due a period after the one before was
// due, so a late wake-up or a frame a little over its time is made up by the next one and the
// rate holds on average. A frame far over its time (half a period or more) starts the schedule
// again from when it was shown, rather than hurrying the frames after it.

#include <algorithm>

namespace aero {

struct FrameClock {
  double due = 0;  // seconds: when the last frame was due

  // Seconds to sleep before showing a frame finished at `now` (0 when it is late).
  double restBefore(double now, double period) const { return std::max(0.0, due + period - now); }
  // The frame was shown at `now`.
  void shown(double now, double period) {
    const double next = due + period;
    due = now - next < period * 0.5 ? next : now;
  }
};

}  // namespace aero
