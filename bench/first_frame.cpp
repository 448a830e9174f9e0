// How soon the main menu is on screen: the game started as a player starts it, in a 1280x720
// window from an empty settings store, with `--scene MainMenu --frames 1`, timed from spawning
// the process to its exit. That is an upper bound on exec-to-first-frame (it also counts closing
// the window and the sound device). Five runs; goal: a median of at most 400 ms.
// Needs an X display (xvfb-run).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "child_run.h"
#include "frame_timing.h"

namespace {

constexpr int kRuns = 5;
constexpr double kGoalMs = 400;

std::vector<double> samples;  // ms

void BM_FirstFrame(benchmark::State& state) {
  for (auto _ : state) {
    const bench::ChildRun run = bench::runGame({"--scene", "MainMenu", "--frames", "1"});
    if (!run.ok) {
      state.SkipWithError("the game did not start and exit cleanly");
      return;
    }
    state.SetIterationTime(run.seconds);
    samples.push_back(run.seconds * 1000);
  }
  state.counters["median_ms"] = bench::percentile(samples, 0.5);
  state.counters["vs_goal"] = bench::percentile(samples, 0.5) / kGoalMs;
}

}  // namespace

int main(int argc, char** argv) {
  if (!bench::haveDisplay()) return 1;
  benchmark::RegisterBenchmark("BM_FirstFrame/MainMenu", BM_FirstFrame)
      ->Iterations(kRuns)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
  if (!bench::runRegistered(argc, argv)) return 1;
  if (samples.empty()) return 1;
  const double median = bench::percentile(samples, 0.5);
  std::printf("\nmain menu, exec to exit of a one-frame windowed run, %zu runs\n", samples.size());
  std::printf("  %-34s %8.1f ms   goal <= %.0f ms   %s\n", "median", median, kGoalMs,
              median <= kGoalMs ? "met" : "MISSED");
  std::printf("  %-34s %8.1f ms\n", "slowest", bench::percentile(samples, 1.0));
  return 0;
}
