#pragma once
// What the level benchmarks share: a fresh headless run with the store the router leaves for a
// level, a frame's clock, percentiles, and the physics world stepped alone the way the frame
// loop steps it (the reference a whole frame is held to).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <numeric>
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/core/assets.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/device/device.h"
#include "platform/physics/world.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/scene_manager.h"
#include "state/keys.h"

namespace bench {

using Clock = std::chrono::steady_clock;

// Everything reset, headless and muted, a first run's store with `levelKey` at `level` in mode
// `mode`, and the project's build list read; false when it cannot be read.
inline bool freshLevelRun(int mode, const std::string& levelKey, int level) {
  aero::setLogVerbose(false);
  aero::SceneManager::get().reset();
  aero::Engine::get().reset();
  aero::Prefs::global().reset();
  aero::device::setHeadless(true);
  aero::audio::setMuted(true);
  aero::Prefs& p = aero::Prefs::global();
  p.setInt(keys::Level, 1);
  p.setInt(keys::Sounds, 1);
  p.setInt(keys::ModeSelect, mode);
  p.setInt(levelKey, level);
  return aero::SceneManager::get().loadProject(aero::dataDir());
}

inline double micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

inline double percentile(std::vector<double> v, double q) {
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<std::size_t>(q * static_cast<double>(v.size())))];
}

inline double mean(const std::vector<double>& v) {
  return std::accumulate(v.begin(), v.end(), 0.0) / static_cast<double>(v.size());
}

// Times `step` once per iteration of `state` (manual time); the samples in microseconds.
template <class Step>
std::vector<double> timeEach(benchmark::State& state, int reserve, Step step) {
  std::vector<double> samples;
  samples.reserve(static_cast<std::size_t>(reserve));
  for (auto _ : state) {
    Clock::time_point t0 = Clock::now();
    step();
    Clock::duration d = Clock::now() - t0;
    state.SetIterationTime(std::chrono::duration<double>(d).count());
    samples.push_back(micros(d));
  }
  return samples;
}

// Fixed steps a run of frames took: game time advanced, less what the accumulator still holds.
inline double fixedStepsSince(double timeBefore) {
  const aero::TimeState& t = aero::Engine::get().time();
  return (t.time - t.fixedAccumulator - timeBefore) / aero::Engine::kFixedStep;
}
inline double fixedTimeNow() {
  const aero::TimeState& t = aero::Engine::get().time();
  return t.time - t.fixedAccumulator;
}

// The 3D world alone: `steps` fixed steps with their contact delivery, under the loop's
// fixed-step time, as one frame of the loop would run them.
inline void stepWorldAlone(int steps) {
  aero::PhysicsWorld& world = aero::PhysicsWorld::get();
  aero::TimeState& time = aero::Engine::get().time();
  const float frameDelta = time.deltaTime;
  for (int s = 0; s < steps; ++s) {
    time.inFixedStep = true;
    time.deltaTime = aero::Engine::kFixedStep;
    world.physicsStep(aero::Engine::kFixedStep);
    world.physicsContacts();
    time.inFixedStep = false;
    time.deltaTime = frameDelta;
  }
}

// Runs the registered benchmarks; false when the command line has arguments they do not know.
inline bool runRegistered(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return false;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return true;
}

// A benchmark's main: the registered benchmarks, then `summary` (the figures against their goals).
inline int runThenSummarise(int argc, char** argv, void (*summary)()) {
  if (!runRegistered(argc, argv)) return 1;
  summary();
  return 0;
}

}  // namespace bench
