// The order inside the frame: services by slot in every phase whatever order they joined in,
// services joining or leaving from a hook, the end-of-frame steps, and the game's own services.
#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/animation/player.h"
#include "platform/audio/audio_system.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "platform/physics/world.h"
#include "platform/physics2d/physics2d.h"
#include "platform/physics2d/world2d.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/ui.h"
#include "support/harness.h"

namespace aero::test {
namespace {

// Shared by the probes and behaviours below, so one list shows how their calls interleave. Objects
// made during a test's preparation may log as well, which is why tests clear it right before the
// frame they measure.
std::vector<std::string> g_log;

// Logs "label.phase" for each hook (scene hooks and endFrame add the scene's name), then runs
// `on` for probes that act from inside a hook.
class Probe : public EngineService {
 public:
  explicit Probe(std::string label) : label_(std::move(label)) {}
  std::function<void(const std::string& phase)> on;

  void beginFrame() override { hit("begin"); }
  void afterTime() override { hit("afterTime"); }
  void physicsStep(float) override { hit("step"); }
  void physicsContacts() override { hit("contacts"); }
  void animate(float) override { hit("animate"); }
  void render() override { hit("render"); }
  void sceneUnloading(Scene& s) override { hit("unloading", s.name()); }
  void sceneLoaded(Scene& s) override { hit("loaded", s.name()); }
  // Asks the engine for the active scene at the moment of the call, so the entry shows whether
  // scene changes were finished before the services ended their frame.
  void endFrame() override { hit("endFrame", Engine::get().activeScene().name()); }
  void reset() override { hit("reset"); }

 private:
  // The entry is written before the callback runs, so whatever the callback causes is logged after
  // the hook that caused it. The detail follows a space, as in "svc.loaded Pending", and
  // calledIn() relies on that to cut it off.
  void hit(const std::string& phase, const std::string& detail = {}) {
    g_log.push_back(label_ + "." + phase + (detail.empty() ? "" : " " + detail));
    if (on) on(phase);
  }
  std::string label_;
};

// Animates and draws only: its other frame hooks are the empty defaults.
class DrawOnly : public EngineService {
 public:
  // Counts calls apart from the log, so a test can check that the hooks which do exist keep being
  // called frame after frame.
  int animated = 0, drawn = 0;
  void animate(float) override {
    ++animated;
    g_log.push_back("draw.animate");
  }
  void render() override {
    ++drawn;
    g_log.push_back("draw.render");
  }
};

// Logs its creation and destruction; `act` runs in its update.
class FrameMark : public Behaviour {
 public:
  std::string label;
  std::function<void()> act;
  // For a mark from scene data the label is filled in before this runs, which is how
  // "pending.awake" gets its name. A mark added from code receives its label only after
  // addComponent() has returned.
  void awake() override { g_log.push_back(label + ".awake"); }
  void update() override {
    if (act) act();
  }
  void onDestroy() override { g_log.push_back(label + ".destroy"); }
};

// Logs the trigger entries of both physics worlds.
class TriggerMark : public Behaviour {
 public:
  void onTriggerEnter(Collider&) override { g_log.push_back("3d.enter"); }
  void onTriggerEnter2D(Collider2D&) override { g_log.push_back("2d.enter"); }
};

}  // namespace
}  // namespace aero::test

using aero::test::FrameMark;
using aero::test::TriggerMark;
// The label is a registered field so that the scene texts in the tests can set it by name. The act
// callback is left out and can be set from code only.
AERO_REGISTER(FrameMark, Behaviour) { c.field("label", &FrameMark::label); }
AERO_REGISTER(TriggerMark, Behaviour) {}

namespace aero::test {
namespace {

class FrameOrder : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    g_log.clear();
  }
  void TearDown() override {
    // The engine holds plain pointers to the probes, so they leave it before the fixture destroys
    // them. The loop also covers probes that never joined or were already removed by their test.
    for (auto& p : probes_) eng().removeService(p.get());
    EngineTest::TearDown();
  }
  // Each probe has its own allocation, so the returned reference and the engine's pointer stay
  // valid when the vector grows and moves its elements.
  Probe& probe(const std::string& label) { return *probes_.emplace_back(std::make_unique<Probe>(label)); }
  Probe& joined(const std::string& label, ServiceSlot slot) {
    Probe& p = probe(label);
    eng().addService(&p, slot);
    return p;
  }
  // The probes' labels in the order the phase called them.
  static std::vector<std::string> calledIn(const std::string& phase) {
    std::vector<std::string> out;
    for (const std::string& entry : g_log) {
      // Compares the part between the first dot and the following space, or the end of the entry
      // when there is no space. "svc.loaded Pending" gives "loaded" and the label "svc". A label
      // must therefore not contain a dot itself.
      auto dot = entry.find('.');
      auto end = entry.find(' ', dot);
      if (entry.substr(dot + 1, end == std::string::npos ? std::string::npos : end - dot - 1) == phase)
        out.push_back(entry.substr(0, dot));
    }
    return out;
  }

 private:
  std::vector<std::unique_ptr<Probe>> probes_;
};

TEST_F(FrameOrder, ServicesJoinedInAScrambledOrderAreCalledInSlotOrderInEveryPhase) {
  struct Row {
    const char* label;
    ServiceSlot slot;
  } joins[] = {
      {"render", ServiceSlot::Render}, {"bots", ServiceSlot::Bots},         {"2d", ServiceSlot::Physics2D},
      {"input", ServiceSlot::Input},   {"anim", ServiceSlot::Animation},    {"probe", ServiceSlot::Probes},
      {"3d", ServiceSlot::Physics},    {"ui", ServiceSlot::Ui},             {"input2", ServiceSlot::Input},
      {"3d2", ServiceSlot::Physics},   {"keys", ServiceSlot::DesktopControls},
  };
  std::vector<Probe*> probes;
  for (const Row& r : joins) probes.push_back(&joined(r.label, r.slot));
  // The first probe is "render". If joining again moved it, it would appear among the input
  // services at the front and not between "anim" and "bots".
  eng().addService(probes.front(), ServiceSlot::Input);  // joining again keeps the first slot

  step(1, Engine::kFixedStep);  // one physics step
  // A frame alone does not reach the scene hooks or the reset hook. The switch triggers unloading
  // and loaded, and the reset after it triggers the last one, so the loop below finds entries for
  // its ten phases.
  eng().switchScene(std::make_unique<Scene>("Next"));
  eng().reset();

  // Same slot: join order ("input" before "input2", "3d" before "3d2").
  const std::vector<std::string> bySlot = {"input", "input2", "ui",     "keys", "3d",   "3d2",
                                           "2d",    "anim",   "render", "bots", "probe"};
  // The lists are compared whole, so a service that is skipped or called twice in a phase fails
  // just like one called out of order.
  for (const char* phase :
       {"begin", "afterTime", "step", "contacts", "animate", "render", "endFrame", "unloading", "loaded", "reset"})
    EXPECT_EQ(calledIn(phase), bySlot) << phase;
}

TEST_F(FrameOrder, AServiceIsAskedForTheHooksItHasEveryFrameInItsPlaceAndNoMoreForTheOthers) {
  joined("input", ServiceSlot::Input);
  DrawOnly draw;
  eng().addService(&draw, ServiceSlot::Animation);
  joined("bots", ServiceSlot::Bots);
  step(3, Engine::kFixedStep);
  EXPECT_EQ(draw.animated, 3);
  EXPECT_EQ(draw.drawn, 3);
  const std::vector<std::string> perFrame = {"input", "draw", "bots", "input", "draw", "bots", "input", "draw", "bots"};
  EXPECT_EQ(calledIn("animate"), perFrame);
  EXPECT_EQ(calledIn("render"), perFrame);
  using S = EngineService;
  // After three frames the service reports as empty exactly the five frame hooks it does not
  // override. The bits for animate and render must be missing, or the engine would stop calling
  // hooks that do something.
  EXPECT_EQ(draw.emptyHooks(),
            S::kBeginFrameHook | S::kAfterTimeHook | S::kPhysicsStepHook | S::kPhysicsContactsHook | S::kEndFrameHook);
  // This service is a local and not one of the fixture's probes, so TearDown() does not remove it.
  // The engine would otherwise keep a pointer to it after the test returns.
  eng().removeService(&draw);
}

TEST_F(FrameOrder, AServiceJoiningOrLeavingFromAHookTakesEffectFromTheNextPhase) {
  // Frames of one physics step. The host acts once, in `phase`, on the other probe; a tail
  // probe right behind the host (its slot, joined later) shows that the walk misses no one.
  struct Row {
    // A service that joins is not called in the phase it joined in, even if its slot is still
    // ahead in the walk: one added during "step" gets "contacts" as its first call. One removed
    // before its turn is left out of that same phase, so its last entry is "begin" when it goes
    // during "afterTime".
    const char* name;
    ServiceSlot hostSlot, otherSlot;
    bool otherJoinedBefore;  // false: the host joins it; true: the host removes it
    const char* phase;
    bool tail;
    std::vector<std::string> firstFrame;
    std::vector<std::string> secondFrameBegin;
  } rows[] = {
      {"joins ahead of the host during the UI's routing", ServiceSlot::Ui, ServiceSlot::Input, false, "afterTime", false,
       {"host.begin", "host.afterTime", "other.step", "host.step", "other.contacts", "host.contacts",
        "other.animate", "host.animate", "other.render", "host.render", "other.endFrame", "host.endFrame"},
       {"other", "host"}},
      {"joins behind the host during animation", ServiceSlot::Animation, ServiceSlot::Probes, false, "animate", false,
       {"host.begin", "host.afterTime", "host.step", "host.contacts", "host.animate", "host.render",
        "other.render", "host.endFrame", "other.endFrame"},
       {"host", "other"}},
      {"joins during the 3D step, first called for its contacts", ServiceSlot::Physics, ServiceSlot::Physics2D,
       false, "step", false,
       {"host.begin", "host.afterTime", "host.step", "host.contacts", "other.contacts", "host.animate",
        "other.animate", "host.render", "other.render", "host.endFrame", "other.endFrame"},
       {"host", "other"}},
      {"leaves before its turn in the walk", ServiceSlot::Input, ServiceSlot::Render, true, "afterTime", false,
       {"host.begin", "other.begin", "host.afterTime", "host.step", "host.contacts", "host.animate",
        "host.render", "host.endFrame"},
       {"host"}},
      {"leaves after its turn in the walk", ServiceSlot::Ui, ServiceSlot::Input, true, "afterTime", true,
       {"other.begin", "host.begin", "tail.begin", "other.afterTime", "host.afterTime", "tail.afterTime",
        "host.step", "tail.step", "host.contacts", "tail.contacts", "host.animate", "tail.animate",
        "host.render", "tail.render", "host.endFrame", "tail.endFrame"},
       {"host", "tail"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Probe& host = joined("host", row.hostSlot);
    Probe& other = probe("other");
    if (row.otherJoinedBefore) eng().addService(&other, row.otherSlot);
    Probe& tail = probe("tail");
    if (row.tail) eng().addService(&tail, row.hostSlot);
    bool acted = false;
    // The flag limits the change to the first matching call, since the phase comes round again in
    // the second frame. The callback refers to variables of this loop pass, so the host must be
    // out of the engine before the pass ends.
    host.on = [&](const std::string& phase) {
      if (acted || phase != row.phase) return;
      acted = true;
      if (row.otherJoinedBefore)
        eng().removeService(&other);
      else
        eng().addService(&other, row.otherSlot);
    };
    g_log.clear();
    step(1, Engine::kFixedStep);
    EXPECT_EQ(g_log, row.firstFrame);
    g_log.clear();
    // A second frame shows the lasting result: a service that joined now takes the place of its
    // slot from the beginning of the frame, and one that left stays away.
    step(1, Engine::kFixedStep);
    EXPECT_EQ(calledIn("begin"), row.secondFrameBegin);
    // Each row makes new probes with the same labels. Left in the engine, the old ones would mix
    // their entries into the next row's log.
    for (Probe* p : {&host, &other, &tail}) eng().removeService(p);
  }
}

TEST_F(FrameOrder, AServiceJoiningFromABehavioursUpdateIsCalledFromAnimationOn) {
  Probe& late = probe("late");
  Object* o = make("joiner");
  auto* mark = o->addComponent<FrameMark>();
  mark->label = "joiner";
  // By the time behaviours update, the begin, afterTime and physics phases of this frame are over.
  // The early Input slot does not bring them back, so the first call is animate.
  mark->act = [&] { eng().addService(&late, ServiceSlot::Input); };
  g_log.clear();
  step(1, Engine::kFixedStep);
  EXPECT_EQ(g_log, (std::vector<std::string>{"late.animate", "late.render", "late.endFrame"}));
}

TEST_F(FrameOrder, TheEndOfTheFrameDestroysThenLoadsThePendingSceneThenAdvancesBackgroundLoadsThenEndsServices) {
  // These two helpers assemble the scene texts: this one wraps a list of objects into a scene, and
  // the next one writes an object with a single FrameMark that carries the given label.
  auto scene = [](const char* objects) { return std::string(R"({"objects": [)") + objects + "]}"; };
  auto marked = [](const char* name, const char* label) {
    return std::string(R"({"name": ")") + name + R"(", "components": [{"class": "FrameMark", "label": ")" + label +
           R"("}]})";
  };
  useScenes({{"Start", scene((marked("Stay", "start") + ", " + marked("Doomed", "doomed")).c_str())},
             {"Pending", scene(marked("Root", "pending").c_str())},
             {"Background", scene(marked("Root", "background").c_str())}});
  SceneManager& sm = SceneManager::get();
  ASSERT_TRUE(sm.loadNow("Start"));
  Object* keeper = make("Keeper");
  keeper->addComponent<FrameMark>()->label = "keeper";
  // The keeper would outlive the scene changes, so its "keeper.destroy" entry can come only from
  // the explicit destroy() below.
  eng().markSurvivesLoads(keeper);
  joined("svc", ServiceSlot::Settings);
  auto op = sm.loadSceneAsync("Background");
  // Shorter than the fixed step, so the expected log has no step or contacts entries between
  // afterTime and animate.
  const double shortFrame = 0.001;  // no physics step
  step(1, shortFrame);  // the background scene is built at the end of this frame, active at the end of the next
  ASSERT_FALSE(op->isDone());

  g_log.clear();
  // The three requests take effect only at the end of the frame. Had one of them run at once, its
  // entries would stand before "svc.begin" in the log.
  eng().destroy(eng().activeScene().root("Doomed"));
  eng().destroy(keeper);
  sm.loadScene("Pending");
  step(1, shortFrame);
  EXPECT_EQ(g_log, (std::vector<std::string>{
                       "svc.begin", "svc.afterTime", "svc.animate", "svc.render",
                       // deferred destroys, in the scene they ran in
                       "doomed.destroy", "keeper.destroy",
                       // the pending load
                       "svc.unloading Start", "start.destroy", "pending.awake", "svc.loaded Pending",
                       // the background load built last frame
                       "svc.unloading Pending", "pending.destroy", "background.awake", "svc.loaded Background",
                       // the services, on the frame's final scene
                       "svc.endFrame Background"}));
  EXPECT_TRUE(op->isDone());
  EXPECT_EQ(sm.activeName(), "Background");
}

TEST_F(FrameOrder, TheGamesServicesRunInTheirSlotOrder) {
  anim::Service::get().join();  // otherwise it joins when the first clip plays
  struct Row {
    const char* name;
    EngineService* service;
  } inOrder[] = {
      {"input", &Input::get()},
      {"UI routing", &ui::touchRouting()},
      {"3D physics", &PhysicsWorld::get()},
      {"2D physics", &Physics2DWorld::get()},
      {"animation", &anim::Service::get()},
      {"audio", &audio::AudioSystem::get()},
  };
  const std::vector<EngineService*> services = eng().services();
  // Starts below the first valid index, so a service at position 0 passes. Each row must then lie
  // behind the one before it, while other services may stand in between because only the relative
  // order counts.
  std::ptrdiff_t previous = -1;
  for (const Row& row : inOrder) {
    auto at = std::find(services.begin(), services.end(), row.service);
    ASSERT_NE(at, services.end()) << row.name << " has not joined the frame loop";
    EXPECT_GT(at - services.begin(), previous) << row.name << " runs before the service listed above it";
    previous = at - services.begin();
  }
}

// The 2D world is built first here, so creation order would put its contacts first.
TEST_F(FrameOrder, TheGamesWorldsDispatchAStepsContacts3DThen2D) {
  // The four objects are left where they are made, so each body overlaps the trigger of its own
  // world and both worlds have an entry to report in the very first physics step.
  Object* trigger2d = make("Trigger2D");
  trigger2d->addComponent<BoxCollider2D>()->isTrigger = true;
  trigger2d->addComponent<TriggerMark>();
  Object* body2d = make("Body2D");
  body2d->addComponent<Rigidbody2D>()->gravityScale = 0;
  body2d->addComponent<CircleCollider2D>()->radius = 0.25f;

  Object* trigger3d = make("Trigger3D");
  trigger3d->addComponent<BoxCollider>()->isTrigger = true;
  trigger3d->addComponent<TriggerMark>();
  Object* body3d = make("Body3D");
  body3d->addComponent<Rigidbody>();
  body3d->addComponent<SphereCollider>()->radius = 0.25f;

  g_log.clear();
  // Exactly one physics step, so each world reports one entry, and their order in the log is the
  // order in which the worlds dispatch their contacts.
  step(1, Engine::kFixedStep);
  EXPECT_EQ(g_log, (std::vector<std::string>{"3d.enter", "2d.enter"}));
}

}  // namespace
}  // namespace aero::test
