/*
 * Chooses how large the 3D view is drawn, from recent frame times or a stored percentage. update()
 * records each frame's share of its budget and moves one step when a median crosses its threshold.
 * fixedRenderScale() handles the stored setting and shares no state with it.
 */
#include "platform/render/render_scale.h"

#include <algorithm>
#include <iterator>

namespace aero {

namespace {

// The median share of its budget over the last `frames` frames.
double median(const std::vector<double>& shares, int frames) {
  // Needs at least `frames` entries, which update() checks first. It copies because nth_element
  // reorders.
  std::vector<double> last(shares.end() - frames, shares.end());
  auto at = last.begin() + static_cast<std::ptrdiff_t>(last.size() / 2);
  std::nth_element(last.begin(), at, last.end());
  return *at;
}

}  // namespace

float RenderScaleController::update(double workSeconds, double budgetSeconds) {
  if (workSeconds <= 0 || budgetSeconds <= 0 || workSeconds > kHitch) return scale();
  shares_.push_back(workSeconds / budgetSeconds);
  const int lastStep = static_cast<int>(std::size(kSteps)) - 1;
  const int n = static_cast<int>(shares_.size());
  if (step_ < lastStep && n >= kDownFrames && median(shares_, kDownFrames) > kLong) {
    ++step_;
    // Without this, the old size's long frames would trigger another step on the next update.
    shares_.clear();
  } else if (step_ > 0 && n >= kUpFrames && median(shares_, kUpFrames) < kShort) {
    --step_;
    shares_.clear();
  } else if (n > kUpFrames) {
    shares_.erase(shares_.begin());
  }
  return scale();
}

void RenderScaleController::reset() {
  step_ = 0;
  shares_.clear();
}

float fixedRenderScale(int storedPercent) {
  if (storedPercent == 0) return 0;
  return static_cast<float>(std::clamp(storedPercent, 50, 100)) / 100.0f;
}

}  // namespace aero
