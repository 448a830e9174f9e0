// Cost of the 2D world on a crowded puzzle apron: 16 vehicles, one of them dragged.
//   apron_frame: one display frame while a finger drags: one point query per vehicle, one
//                move of the dragged vehicle, and the clear-path ray in every physics step
//                (goal: 100 us per frame);
//   overlap_point: one point query against the apron, world sync included (goal: 5 us);
//   raycast: one 256-unit ray down a lane (goal: 5 us).
// Each prints its ratio against the goal as a counter ("vs_goal" below 1 meets it).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics2d/physics2d.h"

namespace {

using namespace aero;

// Casts the clear-path ray every physics step, as the player's vehicle does.
class LaneRay : public Behaviour {
 public:
  int hits = 0;
  void fixedUpdate() override {
    Vec3 p = transform()->position();
    if (Physics2D::raycast(Vec2(p.x, p.y), Vec2(0, -1), 256)) ++hits;
  }
};

}  // namespace
AERO_REGISTER(LaneRay, Behaviour) {}

namespace {

struct Apron {
  std::vector<Rigidbody2D*> cars;
  Rigidbody2D* dragged = nullptr;
};

// A 4 x 4 grid of vehicles (1 x 2, kinematic at rest), lanes 1.5 apart, with walls around.
Apron buildApron() {
  Engine& engine = Engine::get();
  engine.reset();
  Apron a;
  for (int i = 0; i < 16; ++i) {
    Object* o = engine.createObject("car" + std::to_string(i));
    o->transform()->setPosition(Vec3(1.5f * static_cast<float>(i % 4), 3.0f * static_cast<float>(i / 4), 0));
    auto* rb = o->addComponent<Rigidbody2D>();
    rb->bodyType = BodyType2D::Kinematic;
    rb->gravityScale = 0;
    rb->freezePositionX = true;
    rb->freezeRotation = true;
    o->addComponent<BoxCollider2D>()->size = Vec2(1, 2);
    a.cars.push_back(rb);
  }
  for (int side = 0; side < 4; ++side) {
    Object* wall = engine.createObject("wall" + std::to_string(side));
    bool vertical = side < 2;
    wall->transform()->setPosition(vertical ? Vec3(side == 0 ? -1.5f : 6, 4.5f, 0)
                                            : Vec3(2.25f, side == 2 ? -2.5f : 11.5f, 0));
    wall->addComponent<BoxCollider2D>()->size = vertical ? Vec2(1, 14) : Vec2(9, 1);
  }
  a.cars[0]->object()->addComponent<LaneRay>();
  a.dragged = a.cars[5];
  a.dragged->setKinematic(false);
  engine.frame(1.0 / 60);
  return a;
}

void BM_ApronFrame(benchmark::State& state) {
  setLogVerbose(false);
  Apron a = buildApron();
  Vec2 home = a.dragged->position();
  int frame = 0;
  for (auto _ : state) {
    // The finger sways along the lane; the vehicle bumps its neighbours at both ends.
    float t = static_cast<float>(frame++) * (1.0f / 60);
    Vec2 finger = home + Vec2(0, 2.0f * std::sin(t * 3.0f));
    for (Rigidbody2D* rb : a.cars) benchmark::DoNotOptimize(Physics2D::overlapPoint(rb->position()));
    a.dragged->movePosition(finger);
    Engine::get().frame(1.0 / 60);
  }
  state.counters["vs_goal"] = benchmark::Counter(
      100e-6, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  Engine::get().reset();
}
BENCHMARK(BM_ApronFrame)->Unit(benchmark::kMicrosecond);

void BM_OverlapPoint(benchmark::State& state) {
  setLogVerbose(false);
  Apron a = buildApron();
  Vec2 p = a.cars[9]->position() + Vec2(0.2f, 0.5f);
  for (auto _ : state) benchmark::DoNotOptimize(Physics2D::overlapPoint(p));
  state.counters["vs_goal"] = benchmark::Counter(
      5e-6, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  Engine::get().reset();
}
BENCHMARK(BM_OverlapPoint)->Unit(benchmark::kMicrosecond);

void BM_Raycast(benchmark::State& state) {
  setLogVerbose(false);
  Apron a = buildApron();
  Vec2 from = a.cars[12]->position();
  for (auto _ : state) benchmark::DoNotOptimize(Physics2D::raycast(from, Vec2(0, -1), 256));
  state.counters["vs_goal"] = benchmark::Counter(
      5e-6, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  Engine::get().reset();
}
BENCHMARK(BM_Raycast)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
