// Cost of a headless frame of a real flight level (classic 1, Levl5_Final, aircraft 1) while the
// aircraft flies: objective panel answered, full throttle, taken off and circling at altitude, so
// the flight model, the physics world with its triggers, the HUD and the animations all run.
//   frame:   one whole frame at dt 0.02 (one fixed step each); median and p99 over the measured
//            frames; goal: at least 20,000 frames per second on one core (1 / mean frame), so
//            at most 50 us a frame;
//   physics: the same level's 3D world stepped alone (step and contact dispatch, as the frame
//            loop calls it), as many steps as the frame run took, with the aircraft moved along
//            the same flight: the poses the frames left on every object the world reads are
//            recorded in an untimed run and written back, untimed, before each step; goal: a
//            whole frame costs at most twice that. The same world with the aircraft parked is
//            printed too: with nothing moving it does little more than Bullet's fixed costs;
//   phases:  where a frame's time goes, from a probe behaviour (last in the behaviour loop) and
//            a probe service (last in the service list).
// Each prints "vs_goal" counters (below 1 meets the goal) and a summary table at the end.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <numeric>
#include <string>
#include <vector>

#include "frame_timing.h"
#include "flight/game_manager.h"
#include "flight/heli_controller.h"
#include "menus/menu_manager.h"
#include "platform/audio/audio.h"
#include "platform/core/assets.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/device/device.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "platform/physics/world.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/controls.h"
#include "state/keys.h"
#include "state/modes.h"

namespace {

using bench::Clock;
using bench::micros;
using bench::percentile;

constexpr const char* kScene = "Levl5_Final";
constexpr int kAircraft = 1;  // the aircraft the router lets fly classic 1
constexpr double kDt = 0.02;  // one fixed step per frame: frame and physics compare like with like
constexpr int kWarmup = 1500;   // take-off and climb; the circle is flown from about frame 1300
constexpr int kFrames = 5000;   // 100 s of flight, well before the fuel runs low
constexpr double kFpsGoal = 20000;
constexpr double kRatioGoal = 2.0;
constexpr float kRotateSpeed = 0.6f;    // pull up from this model speed
constexpr float kCruiseHeight = 30;     // then level off and hold a right turn


// ---- probes ------------------------------------------------------------------------------------

enum Mark { kAfterTime, kFixedLast, kStepped, kContacts, kUpdateLast, kAnimated, kLateLast, kRendered, kEnded, kMarks };
bool probing = false;
std::array<Clock::time_point, kMarks> marks;
int fixedSteps = 0;
// Per frame, summed over the measured frames, in microseconds.
enum Phase {
  kInput, kFixedUpdate, kPhysicsStep, kPhysicsContacts, kUpdate, kScheduledAnimate, kLateUpdate, kRender, kEndOfFrame,
  kPhases
};
const char* const kPhaseNames[kPhases] = {
    "input, time, UI routing", "starts + fixedUpdate", "physics step (all worlds)", "contact dispatch",
    "update", "scheduled, routines, animation", "lateUpdate", "render", "destroys, loads, endFrame"};
std::array<double, kPhases> phaseTotals{};
Clock::time_point lastContacts;

void mark(Mark m) {
  if (!probing) return;
  Clock::time_point now = Clock::now();
  marks[m] = now;
  // A frame may run zero or several fixed steps; each step's share is added as it ends.
  if (m == kStepped) {
    phaseTotals[kPhysicsStep] += micros(now - marks[kFixedLast]);
  } else if (m == kContacts) {
    phaseTotals[kPhysicsContacts] += micros(now - marks[kStepped]);
    lastContacts = now;
    ++fixedSteps;
  } else if (m == kFixedLast) {
    phaseTotals[kFixedUpdate] += micros(now - (fixedSteps ? lastContacts : marks[kAfterTime]));
  }
}

// Last in the behaviour loop: created after the level.
class FlightFrameLastProbe : public aero::Behaviour {
 public:
  void fixedUpdate() override { mark(kFixedLast); }
  void update() override { mark(kUpdateLast); }
  void lateUpdate() override { mark(kLateLast); }
};

// Last in the service list: each hook runs after every other service's.
class ProbeService : public aero::EngineService {
 public:
  void afterTime() override { mark(kAfterTime); }
  void physicsStep(float) override { mark(kStepped); }
  void physicsContacts() override { mark(kContacts); }
  void animate(float) override { mark(kAnimated); }
  void render() override { mark(kRendered); }
  void endFrame() override { mark(kEnded); }
};
ProbeService probeService;

}  // namespace
AERO_REGISTER(FlightFrameLastProbe, Behaviour) {}

namespace {

// ---- the flight ----------------------------------------------------------------------------------

struct LevelCounts {
  int objects = 0, behaviours = 0, bodies = 0, solids = 0, triggers = 0;
};

void countObject(const aero::Object& o, LevelCounts& n) {
  if (!o.activeInHierarchy()) return;
  ++n.objects;
  if (o.getComponent<aero::Rigidbody>()) ++n.bodies;
  for (const aero::Collider* c : o.getComponents<aero::Collider>())
    if (c->isActiveAndEnabled()) ++(c->isTrigger ? n.triggers : n.solids);
  for (std::size_t i = 0; i < o.childCount(); ++i) countObject(*o.child(i), n);
}

LevelCounts countLevel() {
  LevelCounts n;
  aero::Engine& engine = aero::Engine::get();
  for (aero::Scene* s : {&engine.activeScene(), &engine.persistentScene()})
    for (const auto& root : s->roots()) countObject(*root, n);
  n.behaviours = static_cast<int>(engine.behaviourCount());
  return n;
}

// The level as the router starts it from a first run's store, flown by a few key presses: the
// objective panel's OK, full throttle, pull up at rotation speed, then level off in a right turn
// that keeps the aircraft circling over the airfield at cruise height.
class Flight {
 public:
  // Returns an error, or nullptr when the aircraft is flying.
  const char* start(bool withProbes) {
    MenuManager::plane_number = kAircraft;
    if (!bench::freshLevelRun(mode::Classic, keys::NewLevels, 1)) return "cannot read the project's build list";

    aero::Engine& engine = aero::Engine::get();
    aero::SceneManager& sm = aero::SceneManager::get();
    if (!sm.loadNow(kScene)) return "the level does not load";
    if (withProbes) {
      engine.createObject("LastProbe")->addComponent<FlightFrameLastProbe>();
      engine.addService(&probeService, aero::ServiceSlot::Probes);
    } else {
      engine.removeService(&probeService);
    }
    stage_ = 0;

    engine.frame(kDt);  // first-frame calls: the controller zeroes the throttle here
    Game_Manager* gm = Game_Manager::instance.get();
    heli_ = HeliController::instance.get();
    if (!gm || !heli_) return "the level has no Game_Manager or no flying aircraft";
    gm->obj_okbtn();
    aero::Slider* throttle = heli_->Throttle.get();
    if (!throttle) return "the aircraft has no throttle slider";
    throttle->setValue(1);
    for (int i = 0; i < kWarmup; ++i) frame();
    if (!flying()) return "the aircraft is not circling at cruise height after the warm-up";
    return nullptr;
  }

  // The pilot's keys for the next frame, then the frame.
  void frame() {
    pilot();
    aero::Engine::get().frame(kDt);
  }
  void pilot() {
    aero::Input& in = aero::Input::get();
    float height = heli_->transform()->position().y;
    if (stage_ == 0 && heli_->currentSpeed() > kRotateSpeed) {
      in.keyDown("W");
      stage_ = 1;
    } else if (stage_ == 1 && height > kCruiseHeight) {
      in.keyUp("W");
      in.keyDown("D");
      stage_ = 2;
    }
  }

  bool flying() const {
    Game_Manager* gm = Game_Manager::instance.get();
    return stage_ == 2 && HeliController::instance.get() == heli_ && gm && !Game_Manager::isFailed &&
           !Game_Manager::isComplete && !Game_Manager::end_fuel_once && !Game_Manager::isPause &&
           aero::Time::timeScale() == 1 && heli_->transform()->position().y > kCruiseHeight - 5;
  }

  void stop() {
    probing = false;
    aero::Engine::get().removeService(&probeService);
    aero::SceneManager::get().reset();
    aero::Engine::get().reset();
    aero::Prefs::global().reset();
  }

 private:
  HeliController* heli_ = nullptr;
  int stage_ = 0;
};

// The poses the 3D world reads: every active object with a body or a collider and the parents
// above them, as each frame of a run left them. Written back before each step alone, only where
// they changed, so the world moves as in the frames and sync sees the same writes.
class PoseTrack {
 public:
  void collect() {
    transforms_.clear();
    aero::Engine& engine = aero::Engine::get();
    for (aero::Scene* s : {&engine.activeScene(), &engine.persistentScene()})
      for (const auto& root : s->roots()) collect(*root);
  }
  void record() {
    for (aero::Transform* t : transforms_)
      poses_.push_back({t->localPosition(), t->localRotation(), t->localScale()});
  }
  int frames() const { return transforms_.empty() ? 0 : static_cast<int>(poses_.size() / transforms_.size()); }
  std::size_t objects() const { return transforms_.size(); }
  void apply(int frame) {
    const Pose* now = &poses_[static_cast<std::size_t>(frame) * transforms_.size()];
    for (std::size_t i = 0; i < transforms_.size(); ++i) {
      aero::Transform* t = transforms_[i];
      if (t->localPosition() != now[i].position) t->setLocalPosition(now[i].position);
      if (t->localRotation() != now[i].rotation) t->setLocalRotation(now[i].rotation);
      if (t->localScale() != now[i].scale) t->setLocalScale(now[i].scale);
    }
  }

 private:
  struct Pose {
    aero::Vec3 position;
    aero::Quat rotation;
    aero::Vec3 scale;
  };
  // Returns whether `o` or something below it is read by the world.
  bool collect(const aero::Object& o) {
    if (!o.activeInHierarchy()) return false;
    const std::size_t at = transforms_.size();
    bool read = o.getComponent<aero::Rigidbody>() || !o.getComponents<aero::Collider>().empty();
    for (std::size_t i = 0; i < o.childCount(); ++i) read = collect(*o.child(i)) || read;
    if (read) transforms_.insert(transforms_.begin() + static_cast<std::ptrdiff_t>(at), o.transform());
    return read;
  }
  std::vector<aero::Transform*> transforms_;
  std::vector<Pose> poses_;  // frame-major
};

// ---- results ------------------------------------------------------------------------------------

struct Results {
  bool frameRan = false, physicsRan = false, phasesRan = false;
  double median = 0, p99 = 0, mean = 0, fps = 0;
  double stepsPerFrame = 0;
  double physicsMean = 0, physicsMedian = 0;  // per frame, the aircraft moved as in the frames
  double parkedMean = 0;                       // per frame, nothing moved
  std::size_t trackedObjects = 0;
  double probedMean = 0;
  std::array<double, kPhases> phases{};  // per frame
  LevelCounts counts;
} results;


void BM_FlightFrame(benchmark::State& state) {
  Flight flight;
  if (const char* error = flight.start(false)) {
    state.SkipWithError(error);
    flight.stop();
    return;
  }
  results.counts = countLevel();
  std::vector<double> samples;
  samples.reserve(kFrames);
  aero::Engine& engine = aero::Engine::get();
  const double timeBefore = bench::fixedTimeNow();
  for (auto _ : state) {
    flight.pilot();
    Clock::time_point t0 = Clock::now();
    engine.frame(kDt);
    Clock::duration d = Clock::now() - t0;
    state.SetIterationTime(std::chrono::duration<double>(d).count());
    samples.push_back(micros(d));
  }
  const double steps = bench::fixedStepsSince(timeBefore);
  if (!flight.flying()) {
    state.SkipWithError("the flight ended during the measurement");
    flight.stop();
    return;
  }
  results.median = percentile(samples, 0.5);
  results.p99 = percentile(samples, 0.99);
  results.mean = bench::mean(samples);
  results.fps = 1e6 / results.mean;
  results.stepsPerFrame = steps / static_cast<double>(samples.size());
  results.frameRan = true;
  state.counters["median_us"] = results.median;
  state.counters["p99_us"] = results.p99;
  state.counters["fps"] = results.fps;
  state.counters["vs_goal"] = kFpsGoal / results.fps;
  flight.stop();
}
BENCHMARK(BM_FlightFrame)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The world alone: the same fixed step the frame loop runs, with the loop's fixed-step time and
// the flight's poses, recorded from a run of frames and replayed from the same start.
void BM_FlightPhysics(benchmark::State& state) {
  Flight flight;
  PoseTrack track;
  const char* error = flight.start(false);
  if (!error) {
    track.collect();
    for (int i = 0; i < kFrames && !error; ++i) {
      flight.frame();
      track.record();
    }
    if (!flight.flying()) error = "the flight ended during the recorded run";
    flight.stop();
  }
  if (!error) error = flight.start(false);
  if (error) {
    state.SkipWithError(error);
    flight.stop();
    return;
  }
  track.collect();  // the same objects, made again by the same start
  const int steps = results.frameRan ? static_cast<int>(results.stepsPerFrame + 0.5) : 1;
  std::vector<double> samples;
  samples.reserve(kFrames);
  int frame = 0;
  for (auto _ : state) {
    track.apply(frame++ % track.frames());  // outside the timed part, as the flight model's writes
    Clock::time_point t0 = Clock::now();
    bench::stepWorldAlone(steps);
    Clock::duration d = Clock::now() - t0;
    state.SetIterationTime(std::chrono::duration<double>(d).count());
    samples.push_back(micros(d));
  }
  // Parked: the same world with no pose written.
  const std::vector<double> parked = [&] {
    std::vector<double> out;
    out.reserve(kFrames);
    for (int i = 0; i < kFrames; ++i) {
      Clock::time_point t0 = Clock::now();
      bench::stepWorldAlone(steps);
      out.push_back(micros(Clock::now() - t0));
    }
    return out;
  }();
  results.physicsMedian = percentile(samples, 0.5);
  results.physicsMean = bench::mean(samples);
  results.parkedMean = bench::mean(parked);
  results.trackedObjects = track.objects();
  results.physicsRan = true;
  state.counters["median_us"] = results.physicsMedian;
  state.counters["parked_us"] = results.parkedMean;
  state.counters["steps_per_frame"] = steps;
  if (results.frameRan) {
    state.counters["frame_ratio"] = results.mean / results.physicsMean;
    state.counters["vs_goal"] = results.mean / results.physicsMean / kRatioGoal;
  }
  flight.stop();
}
BENCHMARK(BM_FlightPhysics)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The frame again, split at the probes (their clock reads cost a little on top).
void BM_FlightPhases(benchmark::State& state) {
  Flight flight;
  if (const char* error = flight.start(true)) {
    state.SkipWithError(error);
    flight.stop();
    return;
  }
  aero::Engine& engine = aero::Engine::get();
  phaseTotals.fill(0);
  double total = 0;
  for (auto _ : state) {
    flight.pilot();
    probing = true;
    fixedSteps = 0;
    Clock::time_point t0 = Clock::now();
    engine.frame(kDt);
    Clock::time_point t1 = Clock::now();
    probing = false;
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    total += micros(t1 - t0);
    phaseTotals[kInput] += micros(marks[kAfterTime] - t0);
    phaseTotals[kUpdate] += micros(marks[kUpdateLast] - (fixedSteps ? lastContacts : marks[kAfterTime]));
    phaseTotals[kScheduledAnimate] += micros(marks[kAnimated] - marks[kUpdateLast]);
    phaseTotals[kLateUpdate] += micros(marks[kLateLast] - marks[kAnimated]);
    phaseTotals[kRender] += micros(marks[kRendered] - marks[kLateLast]);
    phaseTotals[kEndOfFrame] += micros(t1 - marks[kRendered]);
  }
  if (!flight.flying()) {
    state.SkipWithError("the flight ended during the measurement");
    flight.stop();
    return;
  }
  const double n = static_cast<double>(state.iterations());
  results.probedMean = total / n;
  for (int i = 0; i < kPhases; ++i) {
    results.phases[i] = phaseTotals[i] / n;
    std::string key = "p" + std::to_string(i) + "_us";
    state.counters[key] = results.phases[i];
  }
  results.phasesRan = true;
  flight.stop();
}
BENCHMARK(BM_FlightPhases)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMicrosecond);

const char* verdict(bool met) { return met ? "met" : "MISSED"; }

void printSummary() {
  const Results& r = results;
  if (!r.frameRan) return;
  const double budget = 1e6 / kFpsGoal;
  std::printf("\n%s, aircraft %d, dt %.2f (%.2f fixed steps a frame), %d frames after %d of warm-up\n", kScene,
              kAircraft, kDt, r.stepsPerFrame, kFrames, kWarmup);
  std::printf("  level: %d active objects, %d behaviours, %d rigid bodies, %d solid colliders, %d triggers\n",
              r.counts.objects, r.counts.behaviours, r.counts.bodies, r.counts.solids, r.counts.triggers);
  std::printf("  %-34s %10.2f us   goal <= %.0f us   %s\n", "(a) frame, median", r.median, budget,
              verdict(r.median <= budget));
  std::printf("  %-34s %10.2f us   goal <= %.0f us   %s\n", "(a) frame, p99", r.p99, budget, verdict(r.p99 <= budget));
  std::printf("  %-34s %10.2f us\n", "(a) frame, mean", r.mean);
  if (r.physicsRan) {
    std::printf("  %-34s %10.2f us   (median %.2f us; %zu posed objects; the reference for the ratio)\n",
                "(b) 3D physics alone, mean a frame", r.physicsMean, r.physicsMedian, r.trackedObjects);
    std::printf("  %-34s %10.2f us   (frame / parked %.2f; not a goal)\n", "    the same, aircraft parked",
                r.parkedMean, r.mean / r.parkedMean);
    const double ratio = r.mean / r.physicsMean;
    std::printf("  %-34s %10.2f      goal <= %.0f      %s\n", "(c) frame / physics alone", ratio, kRatioGoal,
                verdict(ratio <= kRatioGoal));
  }
  std::printf("  %-34s %10.0f      goal >= %.0f  %s\n", "(d) frames per second, one core", r.fps, kFpsGoal,
              verdict(r.fps >= kFpsGoal));
  if (r.phasesRan) {
    std::printf("  where a frame goes (probed run, mean %.2f us a frame):\n", r.probedMean);
    for (int i = 0; i < kPhases; ++i)
      std::printf("    %-32s %8.2f us  %5.1f %%\n", kPhaseNames[i], r.phases[i], 100.0 * r.phases[i] / r.probedMean);
    const double inFrame = r.phases[kPhysicsStep] + r.phases[kPhysicsContacts];
    std::printf("    frame / in-frame physics: %.2f\n", r.probedMean / inFrame);
  }
}

}  // namespace

int main(int argc, char** argv) { return bench::runThenSummarise(argc, argv, printSummary); }
