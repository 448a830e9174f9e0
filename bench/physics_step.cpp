// Cost of the 3D physics step and of ray casts in a level-sized world.
//   step/N: one fixed step with N static colliders (in groups of ten, as scene data nests
//           them) and 50 bodies resting on the ground (goal: 2 ms at N = 2000);
//   raycast/N: one downward probe over the same world. A query first syncs every collider
//              with what code wrote, so it scales with N; goal: 0.5 % of a 60 fps frame
//              (83 us) at N = 2000.
// Each prints its ratio against the goal as a counter ("vs_goal" below 1 meets it).
#include <benchmark/benchmark.h>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/physics.h"

namespace {

void buildWorld(int statics) {
  aero::Engine& engine = aero::Engine::get();
  engine.reset();
  aero::Object* ground = engine.createObject("ground");
  ground->transform()->setPosition(aero::Vec3(0, -0.5f, 0));
  ground->addComponent<aero::BoxCollider>()->size = aero::Vec3(1000, 1, 1000);
  for (int g = 0; g < statics / 10; ++g) {
    aero::Object* group = engine.createObject("block");
    group->transform()->setPosition(aero::Vec3((g % 40) * 20.0f - 400, 0, (g / 40) * 20.0f - 400));
    for (int i = 0; i < 10; ++i) {
      aero::Object* house = engine.createObject("house", group);
      house->transform()->setLocalPosition(aero::Vec3((i % 5) * 3.0f, 1, (i / 5) * 3.0f));
      house->addComponent<aero::BoxCollider>()->size = aero::Vec3(2, 2, 2);
    }
  }
  for (int i = 0; i < 50; ++i) {
    aero::Object* crate = engine.createObject("crate");
    crate->transform()->setPosition(aero::Vec3(i * 2.0f - 50, 0.5f + (i % 3), 450));
    crate->addComponent<aero::Rigidbody>();
    crate->addComponent<aero::BoxCollider>();
  }
  for (int i = 0; i < 10; ++i) engine.frame(0.02);
}

void BM_Step(benchmark::State& state) {
  aero::setLogVerbose(false);
  const int n = static_cast<int>(state.range(0));
  buildWorld(n);
  aero::Engine& engine = aero::Engine::get();
  for (auto _ : state) engine.frame(0.02);  // exactly one fixed step
  state.counters["vs_goal"] = benchmark::Counter(
      0.002 * n / 2000.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  engine.reset();
}
BENCHMARK(BM_Step)->Arg(200)->Arg(2000)->Unit(benchmark::kMicrosecond);

void BM_Raycast(benchmark::State& state) {
  aero::setLogVerbose(false);
  const int n = static_cast<int>(state.range(0));
  buildWorld(n);
  aero::RaycastHit hit;
  for (auto _ : state) {
    bool found = aero::Physics::raycast(aero::Vec3(1, 50, 1), aero::Vec3(0, -1, 0), hit);
    benchmark::DoNotOptimize(found);
  }
  state.counters["vs_goal"] = benchmark::Counter(
      83e-6 * n / 2000.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  aero::Engine::get().reset();
}
BENCHMARK(BM_Raycast)->Arg(200)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
