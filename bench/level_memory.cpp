// Peak resident memory of a real flight level in a window: classic level 1 flown by the autopilot
// in 1280x720 for ten seconds of frames, from an empty settings store, as the player's process
// (the game run as a child; its peak from the kernel's accounting). Five runs; goal: a median of
// at most 150 MiB. For reference, not held to the goal: the same run keeping its last frame for
// `--screenshot` (a frame-sized buffer and a blit every frame). Needs an X display (xvfb-run).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "child_run.h"
#include "frame_timing.h"

namespace {

constexpr int kRuns = 5;
constexpr double kGoalMiB = 150;
constexpr const char* kGoalCase = "ClassicLevel1";

std::map<std::string, std::vector<double>> peaks;  // MiB, by case

void BM_LevelMemory(benchmark::State& state, std::string name, std::vector<std::string> extra) {
  std::vector<std::string> args{"--scene", "ClassicLevel1", "--autopilot", "--frames", "600"};
  args.insert(args.end(), extra.begin(), extra.end());
  for (auto _ : state) {
    const bench::ChildRun run = bench::runGame(args);
    if (!run.ok) {
      state.SkipWithError("the level did not run and exit cleanly");
      return;
    }
    state.SetIterationTime(run.seconds);
    peaks[name].push_back(run.peakMiB);
  }
  state.counters["median_MiB"] = bench::percentile(peaks[name], 0.5);
  state.counters["vs_goal"] = bench::percentile(peaks[name], 0.5) / kGoalMiB;
}

}  // namespace

int main(int argc, char** argv) {
  if (!bench::haveDisplay()) return 1;
  const std::string shot = (std::filesystem::temp_directory_path() / "aero_bench_memory.png").string();
  const std::vector<std::pair<std::string, std::vector<std::string>>> cases{
      {kGoalCase, {}}, {"ClassicLevel1+screenshot", {"--screenshot", shot}}};
  for (const auto& [name, extra] : cases)
    benchmark::RegisterBenchmark(("BM_LevelMemory/" + name).c_str(), BM_LevelMemory, name, extra)
        ->Iterations(kRuns)
        ->UseManualTime()
        ->Unit(benchmark::kSecond);
  if (!bench::runRegistered(argc, argv)) return 1;
  std::filesystem::remove(shot);
  if (peaks.empty()) return 1;
  std::printf("\nwindowed flight level, peak resident memory, median of %d runs (goal <= %.0f MiB)\n", kRuns,
              kGoalMiB);
  for (const auto& [name, v] : peaks) {
    const double median = bench::percentile(v, 0.5);
    const bool held = name == kGoalCase;
    std::printf("  %-34s %8.1f MiB   %s\n", name.c_str(), median,
                held ? (median <= kGoalMiB ? "goal met" : "goal MISSED") : "(reference)");
  }
  return 0;
}
