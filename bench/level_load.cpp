// Cost of loading each level scene of the manifest, headless: building the scene from its file
// and running its first frame (the managers' awake and start), from the store the router leaves
// (the level's mode and number set). Five loads of each scene; goal: a median of at most 50 ms.
// Prints a table, slowest first, and the worst median against the goal.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "frame_timing.h"
#include "platform/core/engine.h"
#include "platform/scene/scene_manager.h"
#include "state/manifest.h"

namespace {

constexpr int kLoads = 5;
constexpr double kGoalMs = 50;
constexpr double kDt = 0.02;

struct Load {
  std::string scene;
  int mode = 0;
  std::string levelKey;
  int level = 1;
};

std::map<std::string, double> medians;  // ms, by scene

// The scenes of every mode with the store that loads each one's first level.
std::vector<Load> levelLoads() {
  std::vector<Load> loads;
  for (const levels::Mode& m : levels::Manifest::get().modes())
    for (const std::string& scene : m.scenes()) {
      Load l{scene, m.number, m.currentLevelKey, 1};
      for (const levels::Level& level : m.levels)
        if (level.scene == scene) l.level = level.number;
      loads.push_back(l);
    }
  return loads;
}

void BM_LevelLoad(benchmark::State& state, Load load) {
  std::vector<double> samples;
  for (auto _ : state) {
    if (!bench::freshLevelRun(load.mode, load.levelKey, load.level)) {
      state.SkipWithError("cannot read the project's build list");
      return;
    }
    bench::Clock::time_point t0 = bench::Clock::now();
    const bool loaded = aero::SceneManager::get().loadNow(load.scene);
    aero::Engine::get().frame(kDt);
    bench::Clock::duration d = bench::Clock::now() - t0;
    if (!loaded) {
      state.SkipWithError("the scene does not load");
      return;
    }
    state.SetIterationTime(std::chrono::duration<double>(d).count());
    samples.push_back(bench::micros(d) / 1000);
  }
  const double median = bench::percentile(samples, 0.5);
  medians[load.scene] = median;
  state.counters["median_ms"] = median;
  state.counters["vs_goal"] = median / kGoalMs;
  aero::Engine::get().reset();
}

void printSummary() {
  if (medians.empty()) return;
  std::vector<std::pair<double, std::string>> rows;
  for (const auto& [scene, ms] : medians) rows.emplace_back(ms, scene);
  std::sort(rows.rbegin(), rows.rend());
  std::printf("\nlevel scenes loaded and run one frame, headless, median of %d loads (goal <= %.0f ms)\n", kLoads,
              kGoalMs);
  int met = 0;
  for (const auto& [ms, scene] : rows) {
    std::printf("  %-24s %8.1f ms   %s\n", scene.c_str(), ms, ms <= kGoalMs ? "met" : "MISSED");
    met += ms <= kGoalMs;
  }
  std::printf("  worst median %.1f ms: goal %s (%d of %zu scenes within it)\n", rows.front().first,
              rows.front().first <= kGoalMs ? "met" : "MISSED", met, rows.size());
}

}  // namespace

int main(int argc, char** argv) {
  for (const Load& load : levelLoads())
    benchmark::RegisterBenchmark(("BM_LevelLoad/" + load.scene).c_str(), BM_LevelLoad, load)
        ->Iterations(kLoads)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
  return bench::runThenSummarise(argc, argv, printSummary);
}
