// Cost of a headless frame of a real tow-chain level (day, level 10: the buses on the apron)
// while the tug drives a slow circle with the aircraft on its hitch, so the vehicle, the tow
// joint, the hit counters, the checkpoint chain, the HUD and the props all run:
//   frame:   one whole frame at dt 0.02 (one fixed step each); median, p99 and mean;
//   physics: the same level's 3D world stepped alone (step and contact dispatch, as the frame
//            loop calls it), as many steps as the frame run took; goal: a whole frame costs at
//            most twice that.
// Each prints "vs_goal" counters (below 1 meets the goal) and a summary at the end.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <numeric>
#include <vector>

#include "frame_timing.h"
#include "ground/parking_tow_chain.h"
#include "ground/tow_chain_parking.h"
#include "menus/menu_manager.h"
#include "platform/audio/audio.h"
#include "platform/core/assets.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/device/device.h"
#include "platform/input/input.h"
#include "platform/physics/world.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/scene_manager.h"
#include "platform/vehicle/vehicle.h"
#include "state/keys.h"
#include "state/modes.h"

namespace {

using bench::Clock;
using bench::micros;
using bench::percentile;

constexpr const char* kScene = "TowChainMode";
constexpr int kLevel = 10;
constexpr double kDt = 0.02;
constexpr int kWarmup = 150;  // the cut-scene's absence, the manager and the hitch start, the tug rolls
constexpr int kFrames = 3000;
constexpr double kRatioGoal = 2.0;


// The level as the router starts it, the tug on full gas with a little right steer: it circles
// on the apron, clear of the course's obstacles, with the aircraft in tow.
class Towing {
 public:
  const char* start() {
    MenuManager::plane_number = 0;
    if (!bench::freshLevelRun(mode::TowChain, keys::TC_NewLevels, kLevel)) return "cannot read the project's build list";
    aero::SceneManager& sm = aero::SceneManager::get();
    if (!sm.loadNow(kScene)) return "the level does not load";
    for (int i = 0; i < 3; ++i) aero::Engine::get().frame(kDt);
    tug_ = aero::VehicleController::current();
    if (!tug_) return "the level has no vehicle";
    tug_->setInputs(1, 0, 0.3f);
    for (int i = 0; i < kWarmup; ++i) aero::Engine::get().frame(kDt);
    if (!towing()) return "the tug is not towing after the warm-up";
    return nullptr;
  }
  bool towing() const {
    auto* hitch = tug_ ? tug_->getComponent<aero::TowHitch>() : nullptr;
    return hitch && hitch->attached() && tug_->speed() > 1 && !TowChainParking::isFailed &&
           !TowChainParking::dropBool && Parking_TowChain::count == 3;
  }
  void stop() {
    aero::SceneManager::get().reset();
    aero::Engine::get().reset();
    aero::Prefs::global().reset();
  }

 private:
  aero::VehicleController* tug_ = nullptr;
};

struct Results {
  bool frameRan = false, physicsRan = false;
  double median = 0, p99 = 0, mean = 0, stepsPerFrame = 0, physicsMean = 0;
} results;


void BM_TowChainFrame(benchmark::State& state) {
  Towing towing;
  if (const char* error = towing.start()) {
    state.SkipWithError(error);
    towing.stop();
    return;
  }
  aero::Engine& engine = aero::Engine::get();
  const double timeBefore = bench::fixedTimeNow();
  const std::vector<double> samples = bench::timeEach(state, kFrames, [&] { engine.frame(kDt); });
  const double steps = bench::fixedStepsSince(timeBefore);
  if (!towing.towing()) {
    state.SkipWithError("the tow ended during the measurement");
    towing.stop();
    return;
  }
  results.median = percentile(samples, 0.5);
  results.p99 = percentile(samples, 0.99);
  results.mean = bench::mean(samples);
  results.stepsPerFrame = steps / static_cast<double>(samples.size());
  results.frameRan = true;
  state.counters["median_us"] = results.median;
  state.counters["p99_us"] = results.p99;
  towing.stop();
}
BENCHMARK(BM_TowChainFrame)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The world alone: the same fixed steps the frame loop runs.
void BM_TowChainPhysics(benchmark::State& state) {
  Towing towing;
  if (const char* error = towing.start()) {
    state.SkipWithError(error);
    towing.stop();
    return;
  }
  const int steps = results.frameRan ? static_cast<int>(results.stepsPerFrame + 0.5) : 1;
  const std::vector<double> samples = bench::timeEach(state, kFrames, [&] { bench::stepWorldAlone(steps); });
  results.physicsMean = bench::mean(samples);
  results.physicsRan = true;
  state.counters["median_us"] = percentile(samples, 0.5);
  if (results.frameRan) {
    state.counters["frame_ratio"] = results.mean / results.physicsMean;
    state.counters["vs_goal"] = results.mean / results.physicsMean / kRatioGoal;
  }
  towing.stop();
}
BENCHMARK(BM_TowChainPhysics)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMicrosecond);

void printSummary() {
  const Results& r = results;
  if (!r.frameRan) return;
  std::printf("\n%s level %d, dt %.2f (%.2f fixed steps a frame), %d frames after %d of warm-up\n", kScene, kLevel,
              kDt, r.stepsPerFrame, kFrames, kWarmup);
  std::printf("  %-34s %10.2f us\n", "(a) frame, median", r.median);
  std::printf("  %-34s %10.2f us\n", "(a) frame, p99", r.p99);
  std::printf("  %-34s %10.2f us\n", "(a) frame, mean", r.mean);
  if (r.physicsRan) {
    std::printf("  %-34s %10.2f us\n", "(b) 3D physics alone, mean a frame", r.physicsMean);
    const double ratio = r.mean / r.physicsMean;
    std::printf("  %-34s %10.2f      goal <= %.0f      %s\n", "(c) frame / physics alone", ratio, kRatioGoal,
                ratio <= kRatioGoal ? "met" : "MISSED");
  }
}

}  // namespace

int main(int argc, char** argv) { return bench::runThenSummarise(argc, argv, printSummary); }
