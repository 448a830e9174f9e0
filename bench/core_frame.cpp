// Per-frame cost of the engine loop and scene loading.
//   frame/N: one frame of N objects with one trivial per-frame behaviour (goal: at most 100 ns
//            per object per frame);
//   load_5000: building and activating a 5,000-object scene from its file (goal: 50 ms).
// Each prints its ratio against the goal as a counter ("vs_goal" below 1 meets it).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/scene/scene_file.h"

namespace {

class Spinner : public aero::Behaviour {
 public:
  float angle = 0;
  void update() override { angle += 90.0f * aero::Time::deltaTime(); }
};

}  // namespace
AERO_REGISTER(Spinner, Behaviour) { c.field("angle", &Spinner::angle); }

namespace {

void BM_Frame(benchmark::State& state) {
  aero::setLogVerbose(false);
  aero::Engine& engine = aero::Engine::get();
  engine.reset();
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) engine.createObject("spinner")->addComponent<Spinner>();
  engine.frame(1.0 / 60);  // first-frame calls out of the way
  for (auto _ : state) engine.frame(1.0 / 60);
  // Seconds per iteration per object, shown in ns; the goal is 100 ns.
  state.counters["ns_per_object"] = benchmark::Counter(
      static_cast<double>(n) * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["vs_goal"] = benchmark::Counter(
      static_cast<double>(n) * 1e-9 * 100.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  engine.reset();
}
BENCHMARK(BM_Frame)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

std::filesystem::path writeBigScene(int objects) {
  auto file = std::filesystem::temp_directory_path() / "aero-bench-5000.json";
  std::ofstream out(file);
  out << "{\"objects\": [";
  for (int i = 0; i < objects / 10; ++i) {
    if (i) out << ",";
    out << "{\"name\": \"Group" << i << "\", \"position\": [" << i << ", 0, 0], \"children\": [";
    for (int j = 0; j < 9; ++j) {
      if (j) out << ",";
      out << "{\"name\": \"Item" << j << "\", \"components\": [{\"class\": \"Spinner\", \"angle\": " << j << "}]}";
    }
    out << "]}";
  }
  out << "]}";
  return file;
}

void BM_Load5000(benchmark::State& state) {
  aero::setLogVerbose(false);
  auto file = writeBigScene(5000);
  aero::Engine& engine = aero::Engine::get();
  for (auto _ : state) {
    auto result = aero::buildSceneFile(file, "Big", 0);
    if (!result.ok()) state.SkipWithError("scene did not build");
    engine.switchScene(std::move(result.scene));
  }
  engine.reset();
  std::filesystem::remove(file);
  // Seconds per load against 50 ms.
  state.counters["vs_goal"] = benchmark::Counter(0.05, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Load5000)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
