#pragma once
// The render scale: the 3D view drawn at a fraction of the window's pixels and stretched over it,
// the UI always at full resolution. On a software rasteriser the cost of a frame is mostly its
// pixels, so a smaller 3D view is the lever when frames run long.
//
// The settings store's kRenderScaleKey holds it in percent: 0 (or absent) lets the game choose,
// 50 to 100 fixes it (values outside are held to that range).

#include <vector>

namespace aero {

inline constexpr const char* kRenderScaleKey = "aero.renderScale";

// The automatic choice. It watches each frame's work (drawing and presenting, without the frame
// hold's sleep) against the frame's budget: when the typical (median) frame of the last second
// runs long it draws the next step smaller; when the typical frame of the last two seconds stays
// well inside the budget it steps back up. The wide gap between the two keeps it from swinging
// between neighbouring steps; going by the median, a few slow frames (the machine busy with
// something else, a load) move nothing, as drawing fewer pixels would not have saved them.
class RenderScaleController {
 public:
  static constexpr float kSteps[] = {1.0f, 0.85f, 0.7f, 0.6f, 0.5f};  // the last is the floor
  static constexpr int kDownFrames = 60;    // frames looked at before stepping down
  static constexpr int kUpFrames = 120;     // and before stepping up
  static constexpr double kLong = 0.9;      // a frame over this share of its budget runs long
  static constexpr double kShort = 0.6;     // frames under this share leave room for a step up
  static constexpr double kHitch = 0.25;    // seconds: a load or a pause, not a frame running long

  // One frame's work and budget in seconds (work 0: no window loop presented it). Returns the
  // scale to draw the next frame at.
  float update(double workSeconds, double budgetSeconds);
  float scale() const { return kSteps[step_]; }
  void reset();

 private:
  int step_ = 0;
  std::vector<double> shares_;  // work / budget of the frames since the last step
};

// The scale a stored setting asks for: 0 for the automatic choice, else 0.5 .. 1.
float fixedRenderScale(int storedPercent);

}  // namespace aero
