#pragma once
// Timing shared by the level benchmarks: a frame's clock, percentiles, and the physics world
// stepped alone the way the frame loop steps it (the reference a whole frame is held to).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <numeric>
#include <vector>

#include "platform/core/engine.h"
#include "platform/physics/world.h"

namespace bench {

using Clock = std::chrono::steady_clock;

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

}  // namespace bench
