// The 3D physics step of the game's world against plain Bullet running the same world.
//   resting/N: N unit boxes on a static ground, settled and asleep;
//   moving/N:  N unit boxes dropped tilted from 1 to 3.4 m, timed through their first second
//              (falling, landing, tumbling), then dropped again.
// The peer is a btDiscreteDynamicsWorld built by hand with the same shapes, margins, masses,
// friction, sleeping thresholds, solver and step as the game's world gives Bullet, stepped in
// the same loop: one game step, then one peer step, so both see the same load. The game's step
// is the frame loop's: sync, Bullet, write-back, contact bookkeeping and delivery.
// Goal: with 1,000 resting boxes, the game's step at most as long as the peer's (median of the
// per-step ratios <= 1). The other sizes, and the moving boxes, show how the ratio grows; they
// print their ratios against 1 too, with no verdict.
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "frame_timing.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/physics.h"
#include "platform/physics/world.h"

namespace {

using bench::Clock;
using bench::micros;
using bench::percentile;

constexpr float kDt = 0.02f;
constexpr float kFriction = 0.7746f;  // what the game's world gives every collider
constexpr float kSleep = 0.05f;       // its linear and angular sleeping thresholds
constexpr float kMargin = 0.04f;      // its margin for a unit box
constexpr int kSettleSteps = 200;     // resting boxes are asleep well before this
constexpr int kDropSteps = 50;        // one second of a drop
constexpr double kRatioGoal = 1.0;
constexpr int kGoalBoxes = 1000;  // the goal's row: this many resting boxes

// Where box i starts: a grid two metres apart, centred on the origin.
struct Start {
  aero::Vec3 position;
  aero::Quat rotation;
};

Start startOf(int i, int n, bool moving) {
  int side = 1;
  while (side * side < n) ++side;
  const float x = (i % side - side / 2) * 2.0f, z = (i / side - side / 2) * 2.0f;
  if (!moving) return {aero::Vec3(x, 0.5f, z), aero::Quat(1, 0, 0, 0)};
  const float y = 1.0f + 0.6f * static_cast<float>(i % 5);
  const aero::Vec3 tilt(static_cast<float>(i * 37 % 80), static_cast<float>(i * 53 % 360),
                        static_cast<float>(i * 29 % 80));
  return {aero::Vec3(x, y, z), aero::math::euler(tilt)};
}

// ---- the game's world ---------------------------------------------------------------------

void buildGame(int n, bool moving) {
  aero::Engine& engine = aero::Engine::get();
  engine.reset();
  aero::Object* ground = engine.createObject("ground");
  ground->transform()->setPosition(aero::Vec3(0, -0.5f, 0));
  ground->addComponent<aero::BoxCollider>()->size = aero::Vec3(1000, 1, 1000);
  for (int i = 0; i < n; ++i) {
    const Start s = startOf(i, n, moving);
    aero::Object* box = engine.createObject("box");
    box->transform()->setPosition(s.position);
    box->transform()->setRotation(s.rotation);
    auto* rb = box->addComponent<aero::Rigidbody>();
    rb->angularDrag = 0;  // Bullet's own damping is off on the peer too
    box->addComponent<aero::BoxCollider>();
  }
  aero::PhysicsWorld::get().sync();
}

// One fixed step as the frame loop runs it.
void stepGame() { bench::stepWorldAlone(1); }

// ---- the peer -----------------------------------------------------------------------------

class Peer {
 public:
  Peer(int n, bool moving) {
    world_ = std::make_unique<btDiscreteDynamicsWorld>(&dispatcher_, &broadphase_, &solver_, &config_);
    world_->setGravity(btVector3(0, -9.81f, 0));

    groundShape_.setMargin(kMargin);
    ground_.setCollisionShape(&groundShape_);
    ground_.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
    ground_.setFriction(kFriction);
    ground_.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    world_->addCollisionObject(&ground_, 1, -1);
    ground_.forceActivationState(ISLAND_SLEEPING);

    boxShape_.setMargin(kMargin);
    btVector3 inertia;
    boxShape_.calculateLocalInertia(1, inertia);
    bodies_.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
      const Start s = startOf(i, n, moving);
      btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &boxShape_, inertia);
      info.m_friction = kFriction;
      info.m_restitution = 0;
      info.m_linearSleepingThreshold = kSleep;
      info.m_angularSleepingThreshold = kSleep;
      info.m_startWorldTransform =
          btTransform(btQuaternion(s.rotation.x, s.rotation.y, s.rotation.z, s.rotation.w),
                      btVector3(s.position.x, s.position.y, s.position.z));
      auto body = std::make_unique<btRigidBody>(info);
      world_->addRigidBody(body.get(), 1, -1);
      bodies_.push_back(std::move(body));
    }
  }
  ~Peer() {
    for (auto& b : bodies_) world_->removeRigidBody(b.get());
    world_->removeCollisionObject(&ground_);
  }
  void step() { world_->stepSimulation(kDt, 0, kDt); }
  int awake() const {
    return static_cast<int>(std::count_if(bodies_.begin(), bodies_.end(), [](auto& b) { return b->isActive(); }));
  }

 private:
  btDefaultCollisionConfiguration config_;
  btCollisionDispatcher dispatcher_{&config_};
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
  btBoxShape groundShape_{btVector3(500, 0.5f, 500)};
  btCollisionObject ground_;
  btBoxShape boxShape_{btVector3(0.5f, 0.5f, 0.5f)};
  std::vector<std::unique_ptr<btRigidBody>> bodies_;
};

int gameAwake() {
  int awake = 0;
  for (const auto& root : aero::Engine::get().activeScene().roots())
    if (auto* rb = root->getComponent<aero::Rigidbody>(); rb && !rb->isSleeping()) ++awake;
  return awake;
}

// ---- the benchmark ------------------------------------------------------------------------

struct Row {
  std::string name;
  int boxes = 0;
  double gameMedian = 0, peerMedian = 0, ratio = 0, meanRatio = 0;
  int gameAwake = 0, peerAwake = 0;
};
std::vector<Row> rows;

void run(benchmark::State& state, bool moving) {
  aero::setLogVerbose(false);
  const int n = static_cast<int>(state.range(0));
  std::vector<double> game, peer, ratios;
  std::unique_ptr<Peer> p;
  int phase = 0;
  Row row{moving ? "moving" : "resting", n};
  auto rebuild = [&] {
    p.reset();
    buildGame(n, moving);
    p = std::make_unique<Peer>(n, moving);
    if (!moving) {
      for (int i = 0; i < kSettleSteps; ++i) {
        stepGame();
        p->step();
      }
      row.gameAwake = gameAwake();
      row.peerAwake = p->awake();
    }
    phase = 0;
  };
  rebuild();
  for (auto _ : state) {
    if (moving && phase == kDropSteps) {
      state.PauseTiming();
      rebuild();
      state.ResumeTiming();
    }
    ++phase;
    Clock::time_point t0 = Clock::now();
    stepGame();
    Clock::time_point t1 = Clock::now();
    p->step();
    Clock::time_point t2 = Clock::now();
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    game.push_back(micros(t1 - t0));
    peer.push_back(micros(t2 - t1));
    ratios.push_back(game.back() / std::max(peer.back(), 1e-3));
  }
  p.reset();
  aero::Engine::get().reset();
  double gameSum = 0, peerSum = 0;
  for (std::size_t i = 0; i < game.size(); ++i) {
    gameSum += game[i];
    peerSum += peer[i];
  }
  row.gameMedian = percentile(game, 0.5);
  row.peerMedian = percentile(peer, 0.5);
  row.ratio = percentile(ratios, 0.5);
  row.meanRatio = gameSum / peerSum;
  state.counters["game_us"] = row.gameMedian;
  state.counters["peer_us"] = row.peerMedian;
  state.counters["ratio"] = row.ratio;
  if (!moving && n == kGoalBoxes) state.counters["vs_goal"] = row.ratio / kRatioGoal;
  rows.push_back(row);
}

void BM_Resting(benchmark::State& state) { run(state, false); }
void BM_Moving(benchmark::State& state) { run(state, true); }

// Enough steps for a steady median at every size; the moving runs are whole drops.
BENCHMARK(BM_Resting)->Arg(100)->Iterations(2000)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Resting)->Arg(1000)->Iterations(1000)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Resting)->Arg(10000)->Iterations(200)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Moving)->Arg(100)->Iterations(20 * kDropSteps)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Moving)->Arg(1000)->Iterations(6 * kDropSteps)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Moving)->Arg(10000)->Iterations(2 * kDropSteps)->UseManualTime()->Unit(benchmark::kMicrosecond);

void printSummary() {
  if (rows.empty()) return;
  std::printf("\n3D step, game world vs plain Bullet with the same world (median of per-step ratios)\n");
  std::printf("  %-8s %6s %12s %12s %8s %8s %14s\n", "boxes", "count", "game us", "peer us", "ratio", "mean", "awake g/p");
  const Row* goal = nullptr;
  for (const Row& r : rows) {
    const bool isGoal = r.name == "resting" && r.boxes == kGoalBoxes;
    if (isGoal) goal = &r;
    std::printf("  %-8s %6d %12.1f %12.1f %8.2f %8.2f %7d/%-6d %s\n", r.name.c_str(), r.boxes, r.gameMedian,
                r.peerMedian, r.ratio, r.meanRatio, r.gameAwake, r.peerAwake,
                !isGoal ? (r.ratio <= kRatioGoal ? "(growth; under 1)" : "(growth; over 1)")
                : r.ratio <= kRatioGoal ? "goal <= 1  met"
                                        : "goal <= 1  MISSED");
  }
  if (goal)
    std::printf("  %s (%d resting boxes)\n", goal->ratio <= kRatioGoal ? "goal met" : "goal MISSED", kGoalBoxes);
}

}  // namespace

int main(int argc, char** argv) { return bench::runThenSummarise(argc, argv, printSummary); }
