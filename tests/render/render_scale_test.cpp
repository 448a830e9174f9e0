// The render scale: the automatic choice by frame times, the stored setting, and a scaled 3D view
// stretched over the window under a UI still drawn at full resolution.

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/prefs/prefs.h"
#include "platform/render/camera.h"
#include "platform/render/render_scale.h"
#include "platform/render/renderer.h"
#include "platform/ui/screen_rect.h"
#include "render/render_fixture.h"

namespace aero::test {
namespace {

constexpr double kBudget = 1.0 / 60;

// Runs of frames, each `frames` long with work at `share` of the budget.
using Runs = std::vector<std::pair<int, double>>;

float scaleAfter(const Runs& runs) {
  RenderScaleController c;
  for (auto [frames, share] : runs)
    for (int i = 0; i < frames; ++i) c.update(share * kBudget, kBudget);
  return c.scale();
}

// `runs` over and over, `times` times.
Runs repeat(int times, const Runs& runs) {
  Runs out;
  for (int i = 0; i < times; ++i) out.insert(out.end(), runs.begin(), runs.end());
  return out;
}

TEST(RenderScaleController, StepsDownWhenFramesRunLongAndBackUpOnlyWellInsideTheBudget) {
  const struct {
    const char* what;
    Runs runs;
    float scale;
  } cases[] = {
      {"frames well inside the budget", {{600, 0.4}}, 1.0f},
      {"a second of long frames: one step down", {{60, 1.2}}, 0.85f},
      {"not yet a second's worth", {{59, 1.2}}, 1.0f},
      {"two seconds: two steps", {{120, 1.2}}, 0.7f},
      {"never below the floor", {{3000, 3.0}}, 0.5f},
      {"one slow frame in three moves nothing", repeat(100, {{2, 0.4}, {1, 2.5}}), 1.0f},
      {"two slow frames in three, for a second: one step", repeat(20, {{1, 0.4}, {2, 1.5}}), 0.85f},
      {"in between: the step down stays", {{60, 1.2}, {600, 0.7}}, 0.85f},
      {"quick again for two seconds: back up", {{60, 1.2}, {120, 0.3}}, 1.0f},
      {"quick again, but not for two seconds", {{60, 1.2}, {119, 0.3}}, 0.85f},
      {"loads and pauses are no frames running long", {{200, 0.25 / kBudget * 1.2}}, 1.0f},
      {"frames no window presented count for nothing", {{200, 0.0}}, 1.0f},
  };
  for (const auto& c : cases) EXPECT_FLOAT_EQ(scaleAfter(c.runs), c.scale) << c.what;
}

TEST(RenderScaleController, ResetStartsAgainAtFullSize) {
  RenderScaleController c;
  for (int i = 0; i < 90; ++i) c.update(1.5 * kBudget, kBudget);
  ASSERT_LT(c.scale(), 1.0f);
  c.reset();
  EXPECT_FLOAT_EQ(c.scale(), 1.0f);
  for (int i = 0; i < 59; ++i) c.update(1.5 * kBudget, kBudget);
  EXPECT_FLOAT_EQ(c.scale(), 1.0f) << "the frames before the reset are forgotten";
}

TEST(RenderScaleSetting, ZeroIsAutomaticAndOtherValuesAreHeldToHalfAndFullSize) {
  const struct {
    int stored;
    float scale;
  } cases[] = {{0, 0.0f}, {100, 1.0f}, {70, 0.7f}, {50, 0.5f}, {30, 0.5f}, {-20, 0.5f}, {150, 1.0f}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(fixedRenderScale(c.stored), c.scale) << c.stored;
}

class RenderScale : public RenderTest {
 protected:
  // A camera cleared blue looking at a red quad on the left half of the view; a one-pixel-wide
  // green line on the screen over it.
  void build() {
    orthoCamera({0, 0, 1, 1});
    meshObject("Left", "quad", {-0.7f, 0, 0}, {1, 0, 0, 1})->transform()->setLocalScale({1.2f, 1.2f, 1});
    auto* line = make("Line")->addComponent<ScreenRect>();
    line->setRect({200, 20, 1, 200});
    line->color = {0, 1, 0, 1};
  }
};

TEST_F(RenderScale, AtFullSizeTheFrameIsTheAutomaticChoicesFirstFrame) {
  build();
  const PixelBuffer automatic = frame();
  EXPECT_FLOAT_EQ(Renderer::get().stats().renderScale, 1.0f);
  Prefs::global().setInt(kRenderScaleKey, 100);
  const PixelBuffer full = frame();
  EXPECT_EQ(full.rgba, automatic.rgba);
}

TEST_F(RenderScale, AHalfSizeViewCoversTheWindowAndTheUiStaysSharp) {
  build();
  Prefs::global().setInt(kRenderScaleKey, 50);
  const PixelBuffer px = frame();
  EXPECT_FLOAT_EQ(Renderer::get().stats().renderScale, 0.5f);
  const Color kRed{1, 0, 0, 1}, kBlue{0, 0, 1, 1}, kGreen{0, 1, 0, 1};
  // The stretched view reaches every edge of the window.
  EXPECT_LT(colorDistance(px.at(20, 120), kRed), 0.05f);
  EXPECT_LT(colorDistance(px.at(2, 120), kBlue), 0.05f);
  EXPECT_LT(colorDistance(px.at(kWidth - 2, 2), kBlue), 0.05f);
  EXPECT_LT(colorDistance(px.at(kWidth - 2, kHeight - 2), kBlue), 0.05f);
  EXPECT_LT(colorDistance(px.at(60, kHeight - 50), kRed), 0.05f);
  // The line over it: one pixel wide, full colour, its neighbours the world's.
  EXPECT_LT(colorDistance(px.at(200, 120), kGreen), 0.02f);
  EXPECT_LT(colorDistance(px.at(199, 120), kBlue), 0.05f);
  EXPECT_LT(colorDistance(px.at(201, 120), kBlue), 0.05f);
}

}  // namespace
}  // namespace aero::test
