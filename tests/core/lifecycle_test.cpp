// Lifecycle order, first-frame timing, deferred destroy and handles.
#include <string>
#include <vector>

#include "support/harness.h"

namespace aero::test {
namespace {

// One log shared by the recorders and the single-callback classes further down, in call order. It
// outlives a test, so the fixture empties it before each one.
std::vector<std::string> g_calls;

class Recorder : public Behaviour {
 public:
  // Read at the moment of each call, so a recorder relabelled after addComponent may already have
  // logged awake and enable under "r".
  std::string label = "r";
  void awake() override { g_calls.push_back(label + ".awake"); }
  void onEnable() override { g_calls.push_back(label + ".enable"); }
  void start() override { g_calls.push_back(label + ".start"); }
  void update() override { g_calls.push_back(label + ".update"); }
  void fixedUpdate() override { g_calls.push_back(label + ".fixed"); }
  void lateUpdate() override { g_calls.push_back(label + ".late"); }
  void onDisable() override { g_calls.push_back(label + ".disable"); }
  void onDestroy() override { g_calls.push_back(label + ".destroy"); }
};

// Spawns a second recorder during its update; the child must not update in the same pass.
class Spawner : public Recorder {
 public:
  void update() override {
    Recorder::update();
    if (!spawned) {
      // Set before the child is added, so one spawner adds one child and not one per frame.
      spawned = true;
      // On an active object awake and enable run inside this call, so both are logged as "r"
      // before the next line relabels the child.
      auto* r = object()->addComponent<Recorder>();
      r->label = "late";
    }
  }
  bool spawned = false;
};

}  // namespace
}  // namespace aero::test

using aero::test::Recorder;
using aero::test::Spawner;
AERO_REGISTER(Recorder, Behaviour) { c.field("label", &Recorder::label); }
AERO_REGISTER(Spawner, Recorder) {}

namespace aero::test {
namespace {

class Lifecycle : public EngineTest {
 protected:
  // The base fixture goes first; clearing after it means no call from an earlier test or from its
  // setup is compared.
  void SetUp() override {
    EngineTest::SetUp();
    g_calls.clear();
  }
  // The awake and enable calls logged by addComponent are still in g_calls on return, so tests
  // clear the log before the calls they compare.
  Recorder* recorder(Object* o, const std::string& label) {
    auto* r = o->addComponent<Recorder>();
    // Created and enabled at once under the default label; relabel and forget those calls.
    r->label = label;
    return r;
  }
};

TEST_F(Lifecycle, CreationEnableThenFirstFrameBeforeUpdate) {
  Object* o = make("a");
  recorder(o, "a");
  g_calls.clear();
  // One frame of 0.02 s holds exactly one physics step, so "a.fixed" appears once, after start and
  // before update.
  step(1, 0.02);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.start", "a.fixed", "a.update", "a.late"}));
}

TEST_F(Lifecycle, InactiveObjectIsCreatedWhenFirstActivated) {
  Object* parent = make("p");
  // Deactivated before the child exists, so addComponent on the child holds back awake and enable.
  parent->setActive(false);
  Object* child = make("c", parent);
  auto* r = child->addComponent<Recorder>();
  // Relabelled before activation, so here even awake is logged as "c".
  r->label = "c";
  step(2);
  EXPECT_TRUE(g_calls.empty());
  parent->setActive(true);
  // Both calls happen inside setActive with no frame in between; start waits for the next frame.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"c.awake", "c.enable"}));
  g_calls.clear();
  step(1, 0.001);  // no physics step in so short a frame
  EXPECT_EQ(g_calls, (std::vector<std::string>{"c.start", "c.update", "c.late"}));
}

TEST_F(Lifecycle, DisabledComponentIsCreatedButNotEnabledNorStarted) {
  Object* parent = make("p");
  parent->setActive(false);
  auto* r = parent->addComponent<Recorder>();
  r->label = "r";
  // Disabled while the object is inactive, so the activation below runs awake but withholds
  // enable.
  r->setEnabled(false);
  parent->setActive(true);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r.awake"}));
  g_calls.clear();
  step(1, 0.001);
  EXPECT_TRUE(g_calls.empty());
  // Awake already ran on activation and is not repeated; enable, then start, come before the first
  // update.
  r->setEnabled(true);
  step(1, 0.001);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r.enable", "r.start", "r.update", "r.late"}));
}

TEST_F(Lifecycle, ComponentAddedDuringUpdateStartsNextFrame) {
  Object* o = make("s");
  auto* s = o->addComponent<Spawner>();
  s->label = "s";
  g_calls.clear();
  step(1, 0.001);
  // The child's awake and enable fall between "s.update" and "s.late" because they run inside
  // addComponent. It gets no lateUpdate in this frame either, although it was added before the
  // late pass.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"s.start", "s.update", "r.awake", "r.enable", "s.late"}));
  g_calls.clear();
  step(1, 0.001);
  // The new one (labelled "r" when its creation ran, "late" since) starts at the first phase
  // boundary of the next frame, before that frame's per-frame pass.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"late.start", "s.update", "late.update", "s.late",
                                               "late.late"}));
}

TEST_F(Lifecycle, DeactivationDisablesSubtreeAndReactivationReEnablesWithoutRecreation) {
  Object* a = make("a");
  Object* b = make("b", a);
  recorder(a, "a");
  recorder(b, "b");
  step(1, 0.001);
  g_calls.clear();
  a->setActive(false);
  // The parent's component is told first, then the child's, and both calls are made before
  // setActive returns.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.disable", "b.disable"}));
  // Deactivating a leaves b's own flag set, which is why b comes back by itself when a does.
  EXPECT_FALSE(b->activeInHierarchy());
  EXPECT_TRUE(b->activeSelf());
  g_calls.clear();
  a->setActive(true);
  // No awake or start here: a component gets those once, however often it is switched off and on.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.enable", "b.enable"}));
}

TEST_F(Lifecycle, DestroyIsDeferredToEndOfFrameAndHandlesThenMiss) {
  Object* a = make("a");
  Object* b = make("b", a);
  auto* ra = recorder(a, "a");
  recorder(b, "b");
  step(1, 0.001);
  // The handles cover the object, its child and its component, so destroying a alone has to empty
  // all three.
  Ref<Object> ha(a), hb(b);
  Ref<Recorder> hr(ra);
  g_calls.clear();
  eng().destroy(a);
  EXPECT_TRUE(ha);  // still there until the end of the frame
  EXPECT_TRUE(g_calls.empty());
  step(1, 0.001);
  // The doomed objects still run a whole frame. Teardown then goes over the subtree twice,
  // disabling parent and child before either is destroyed. No physics step shows, as 0.002 s in
  // all stays under the 0.02 s step.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.update", "b.update", "a.late", "b.late", "a.disable",
                                               "b.disable", "a.destroy", "b.destroy"}));
  EXPECT_FALSE(ha);
  EXPECT_FALSE(hb);
  EXPECT_FALSE(hr);
  EXPECT_EQ(hr.get(), nullptr);
}

TEST_F(Lifecycle, DestroyedSlotReusedDoesNotRevive) {
  Object* a = make("a");
  Ref<Object> ha(a);
  eng().destroy(a);
  // Runs the end of frame that carries out the destroy; without it ha would still find a.
  step();
  Object* b = make("b");  // likely takes the freed slot
  // Must hold whether or not b took the slot: an old handle may not resolve to a newer object in
  // the same place.
  EXPECT_FALSE(ha);
  EXPECT_TRUE(Ref<Object>(b));
}

TEST_F(Lifecycle, DestroyComponentOnly) {
  Object* a = make("a");
  auto* r = recorder(a, "a");
  step(1, 0.001);
  g_calls.clear();
  // The component alone goes: it runs one more frame, then is disabled and destroyed, while a
  // lives on and can still be queried.
  eng().destroy(r);
  step(1, 0.001);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.update", "a.late", "a.disable", "a.destroy"}));
  EXPECT_EQ(a->getComponent<Recorder>(), nullptr);
  g_calls.clear();
  step(1, 0.001);
  EXPECT_TRUE(g_calls.empty());
}

TEST_F(Lifecycle, PhysicsStepsFollowTheAccumulator) {
  Object* a = make("a");
  recorder(a, "a");
  // Gets start out of the way and leaves 0.001 s accumulated. That keeps the sums below clear of
  // exact multiples of 0.02: 0.051 gives two steps and leaves 0.011, then 0.021 gives one.
  step(1, 0.001);
  g_calls.clear();
  step(1, 0.05);  // 0.05 s: two steps, 0.01 left over
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "a.fixed"), 2);
  g_calls.clear();
  step(1, 0.01);  // 0.02 now accumulated
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "a.fixed"), 1);
}

// Keeps the delta time last seen by each kind of callback; -1 marks one that has not run.
class DeltaProbe : public Behaviour {
 public:
  float seenFixed = -1, seenUpdate = -1;
  void fixedUpdate() override { seenFixed = Time::deltaTime(); }
  void update() override { seenUpdate = Time::deltaTime(); }
};

}  // namespace
}  // namespace aero::test
using aero::test::DeltaProbe;
AERO_REGISTER(DeltaProbe, Behaviour) {}
namespace aero::test {
namespace {

TEST_F(Lifecycle, FrameTimeReadsFixedStepInsidePhysicsCallbacks) {
  auto* p = make("p")->addComponent<DeltaProbe>();
  // A frame several physics steps long, so the two readings differ: each step sees 0.02 while
  // update sees the whole frame.
  step(1, 0.1);
  EXPECT_FLOAT_EQ(p->seenFixed, 0.02f);
  EXPECT_FLOAT_EQ(p->seenUpdate, 0.1f);
}

TEST_F(Lifecycle, RealDeltaIsCappedAndScaled) {
  step(1, 5.0);
  // The 5 s frame is cut to a third of a second.
  EXPECT_FLOAT_EQ(eng().time().deltaTime, 1.0f / 3.0f);
  Time::setTimeScale(0.5f);
  step(1, 0.1);
  EXPECT_FLOAT_EQ(eng().time().deltaTime, 0.05f);
  // Total time adds up the capped and scaled deltas, not the real ones: 1/3 from the first frame,
  // 0.1 * 0.5 from the second.
  EXPECT_NEAR(eng().time().time, 1.0 / 3.0 + 0.05, 1e-6);
  Time::setTimeScale(0);
  double before = eng().time().time;
  step(3, 0.1);
  EXPECT_EQ(eng().time().time, before);
  // Frames are counted even while time stands still: 1 + 1 + 3.
  EXPECT_EQ(eng().time().frameCount, 5u);
}

TEST_F(Lifecycle, TimeScaleZeroStillRunsPerFrameButNoPhysics) {
  Object* a = make("a");
  recorder(a, "a");
  Time::setTimeScale(0);
  g_calls.clear();
  step(3, 0.1);
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "a.update"), 3);
  // The 0.3 s of real time would hold about fifteen physics steps, so none at all shows that the
  // accumulator is fed scaled time.
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "a.fixed"), 0);
}

// Each overrides one frame callback; the frame loop leaves the others out after their first call.
class UpdateOnly : public Behaviour {
 public:
  std::string label;
  void update() override { g_calls.push_back(label + ".update"); }
};
class LateOnly : public Behaviour {
 public:
  std::string label;
  void lateUpdate() override { g_calls.push_back(label + ".late"); }
};
// Adds the callback its base leaves empty.
class LateAndUpdate : public LateOnly {
 public:
  // lateUpdate is inherited, so both callbacks log the label held in the base.
  void update() override { g_calls.push_back(label + ".update"); }
};

}  // namespace
}  // namespace aero::test
using aero::test::LateAndUpdate;
using aero::test::LateOnly;
using aero::test::UpdateOnly;
AERO_REGISTER(UpdateOnly, Behaviour) {}
AERO_REGISTER(LateOnly, Behaviour) {}
AERO_REGISTER(LateAndUpdate, LateOnly) {}
namespace aero::test {
namespace {

// Behaviours that leave some callbacks empty still get the others in creation order, frame after
// frame, through late creation, destroys and additions.
TEST_F(Lifecycle, CallbacksAClassLeavesEmptyDoNotDisturbTheOthersOrder) {
  Object* uo = make("u");
  uo->addComponent<UpdateOnly>()->label = "u";
  make("l")->addComponent<LateOnly>()->label = "l";
  Object* sleeper = make("s");
  sleeper->setActive(false);
  sleeper->addComponent<UpdateOnly>()->label = "s";  // created when first active
  auto* b = make("b")->addComponent<LateAndUpdate>();
  b->label = "b";
  recorder(make("r"), "r");
  // A first frame gives each callback its first call, so the frames compared next are past the
  // point where empty ones are left out.
  step(1, 0.02);
  g_calls.clear();
  step(2, 0.02);
  using Calls = std::vector<std::string>;
  // Creation order holds within each phase: u, b, r for update and l, b, r for late, with b in its
  // place in both. The sleeper is absent while inactive.
  const Calls frame = {"r.fixed", "u.update", "b.update", "r.update", "l.late", "b.late", "r.late"};
  Calls twice = frame;
  twice.insert(twice.end(), frame.begin(), frame.end());
  EXPECT_EQ(g_calls, twice);

  sleeper->setActive(true);
  g_calls.clear();
  step(1, 0.02);
  // The sleeper's component was added before b's but created only on activation, so it updates
  // last.
  EXPECT_EQ(g_calls, (Calls{"r.fixed", "u.update", "b.update", "r.update", "s.update", "l.late", "b.late",
                            "r.late"}));

  eng().destroy(b->object());
  step(1, 0.02);
  // Added to the oldest object yet expected after "s.update": a component's place follows its own
  // creation, not its object's.
  uo->addComponent<UpdateOnly>()->label = "n";
  g_calls.clear();
  step(1, 0.02);
  EXPECT_EQ(g_calls, (Calls{"r.fixed", "u.update", "r.update", "s.update", "n.update", "l.late", "r.late"}));
}

}  // namespace
}  // namespace aero::test
