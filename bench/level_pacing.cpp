// Frame pacing of a real flight level in a window: classic 1 (Levl5_Final, aircraft 1) flown by
// the autopilot in a 1280 x 720 window on Mesa's llvmpipe in a private Xvfb, through the loop the
// game runs (events, the frame at the real time step, swap with its 60 Hz hold, which ends
// Window::kPresentLead ahead of each period).
//   between swaps: the time from one presented frame to the next, what a player sees; goal: the
//                  median and the 99th percentile at most 16.7 ms;
//   handed over:   the time between the moments the swap hands its frames to the display, before
//                  the present's own copy (whose length varies by a few tenths of a millisecond
//                  under Xvfb); no goal, it shows how much of the spread is the present's;
//   present:       that copy's own length, from the hand-over until the swap returns;
//   work:          the same without the swap's sleep (frame, drawing and presenting), the headroom
//                  left under the 60 Hz hold.
// A summary at the end prints each figure against its goal ("goal met" or "MISSED").
#include <benchmark/benchmark.h>
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "../tests/render/xvfb.h"
#include "app/autopilot.h"
#include "frame_timing.h"
#include "menus/menu_manager.h"
#include "platform/device/device.h"
#include "platform/input/input.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"
#include "platform/scene/scene_manager.h"
#include "state/keys.h"
#include "state/modes.h"

namespace {

using bench::Clock;
using bench::percentile;

constexpr const char* kScene = "Levl5_Final";
constexpr int kAircraft = 1;
constexpr int kWidth = 1280, kHeight = 720;
constexpr int kWarmup = 60;    // uploads, first-frame calls, the briefing panel
constexpr int kFrames = 1800;  // 30 s of the autopilot's flight at 60 Hz
constexpr double kGoalMs = 16.7;

struct Display {
  aero::test::Xvfb xvfb;
  aero::Window window;
  std::string error;
  bool ok = false;
  Display() {
    if (!xvfb.start(kWidth, kHeight)) {
      error = "no X server: " + xvfb.failure();
      return;
    }
    aero::WindowOptions o;
    o.width = kWidth;
    o.height = kHeight;
    ok = window.open(o, &error);
  }
};

struct Results {
  bool ran = false;
  double median = 0, p90 = 0, p99 = 0, worst = 0, workMedian = 0, workP99 = 0, handedMedian = 0, handedP99 = 0;
  double presentMedian = 0, presentP90 = 0, presentP99 = 0;
  float smallestScale = 1;  // the automatic render scale's smallest choice during the run
  aero::RenderStats stats;
} results;

void BM_LevelPacing(benchmark::State& state) {
  static Display* display = new Display();  // the X server lives as long as the process
  if (!display->ok) {
    state.SkipWithError(display->error.c_str());
    return;
  }
  aero::Window& window = display->window;
  MenuManager::plane_number = kAircraft;
  if (!bench::freshLevelRun(mode::Classic, keys::NewLevels, 1)) {
    state.SkipWithError("cannot read the project's build list");
    return;
  }
  aero::device::setHeadless(false);
  window.syncScreenSize();
  aero::Renderer& renderer = aero::Renderer::get();
  renderer.attach(window);
  renderer.setAutomaticScale(true);  // as the game's real-time loop has it
  if (!aero::SceneManager::get().loadNow(kScene)) {
    state.SkipWithError("the level does not load");
    renderer.detach();
    return;
  }
  aero::app::Autopilot::get().enable(true);

  // One pass of the game's windowed loop; returns the seconds the swap slept.
  Clock::time_point last = Clock::now();
  auto loop = [&] {
    window.pollEvents([](const SDL_Event& e) { aero::Input::get().handleSdlEvent(e); });
    Clock::time_point now = Clock::now();
    double real = std::chrono::duration<double>(now - last).count();
    last = now;
    aero::Engine::get().frame(real);
    window.swap();
    return window.lastSleep();
  };
  for (int i = 0; i < kWarmup; ++i) loop();

  std::vector<double> between, work, handed, present;
  between.reserve(kFrames);
  present.reserve(kFrames);
  work.reserve(kFrames);
  handed.reserve(kFrames);
  Clock::time_point swapped = Clock::now();
  double presented = window.presentedAt();
  for (auto _ : state) {
    double slept = loop();
    results.smallestScale = std::min(results.smallestScale, renderer.stats().renderScale);
    Clock::time_point now = Clock::now();
    double seconds = std::chrono::duration<double>(now - swapped).count();
    swapped = now;
    state.SetIterationTime(seconds);
    between.push_back(seconds * 1000);
    work.push_back((seconds - slept) * 1000);
    handed.push_back((window.presentedAt() - presented) * 1000);
    presented = window.presentedAt();
    present.push_back(window.lastPresent() * 1000);
  }
  results.median = percentile(between, 0.5);
  results.p90 = percentile(between, 0.90);
  results.p99 = percentile(between, 0.99);
  results.worst = percentile(between, 1.0);
  results.workMedian = percentile(work, 0.5);
  results.workP99 = percentile(work, 0.99);
  results.handedMedian = percentile(handed, 0.5);
  results.handedP99 = percentile(handed, 0.99);
  results.presentMedian = percentile(present, 0.5);
  results.presentP90 = percentile(present, 0.9);
  results.presentP99 = percentile(present, 0.99);
  results.stats = renderer.stats();
  results.ran = true;
  state.counters["median_ms"] = results.median;
  state.counters["p99_ms"] = results.p99;
  state.counters["work_p99_ms"] = results.workP99;
  state.counters["vs_goal"] = results.p99 / kGoalMs;

  aero::app::Autopilot::get().enable(false);
  renderer.detach();
  aero::SceneManager::get().reset();
  aero::Engine::get().reset();
}
BENCHMARK(BM_LevelPacing)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMillisecond);

const char* verdict(bool met) { return met ? "goal met" : "MISSED"; }

void printSummary() {
  const Results& r = results;
  if (!r.ran) return;
  std::printf("\n%s, aircraft %d, autopilot, %d x %d window, %d frames after %d of warm-up\n", kScene, kAircraft,
              kWidth, kHeight, kFrames, kWarmup);
  std::printf("  render scale: automatic, smallest choice %.2f\n", r.smallestScale);
  std::printf("  last frame: %d meshes drawn (%d culled), %llu triangles, %d draw calls\n", r.stats.meshInstances,
              r.stats.culled, static_cast<unsigned long long>(r.stats.triangles), r.stats.drawCalls);
  std::printf("  %-28s %8.2f ms   goal <= %.1f ms   %s\n", "between swaps, median", r.median, kGoalMs,
              verdict(r.median <= kGoalMs));
  std::printf("  %-28s %8.2f ms   goal <= %.1f ms   %s\n", "between swaps, p99", r.p99, kGoalMs,
              verdict(r.p99 <= kGoalMs));
  std::printf("  %-28s %8.2f ms, worst %.2f ms\n", "between swaps, p90", r.p90, r.worst);
  std::printf("  %-28s %8.2f ms, p99 %.2f ms\n", "handed over, median", r.handedMedian, r.handedP99);
  std::printf("  %-28s %8.2f ms, p90 %.2f ms, p99 %.2f ms\n", "present (the copy), median", r.presentMedian,
              r.presentP90, r.presentP99);
  std::printf("  %-28s %8.2f ms\n", "work (no sleep), median", r.workMedian);
  std::printf("  %-28s %8.2f ms\n", "work (no sleep), p99", r.workP99);
}

}  // namespace

int main(int argc, char** argv) { return bench::runThenSummarise(argc, argv, printSummary); }
