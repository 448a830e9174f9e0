#pragma once
// The engine: the frame loop, time, lifecycle, scheduled calls, routines, destruction and
// the active scene. One instance per process; tests reset it between cases.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/object.h"

namespace aero {

class Scene {
 public:
  explicit Scene(std::string name = {}, int buildIndex = -1)
      : name_(std::move(name)), buildIndex_(buildIndex) {}
  ~Scene();

  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }
  const std::vector<std::unique_ptr<Object>>& roots() const { return roots_; }
  Object* root(const std::string& name) const;
  // Takes a detached object as the last root (no callbacks run).
  Object* adoptRoot(std::unique_ptr<Object> object);

 private:
  friend class Object;
  friend class Engine;
  std::string name_;
  int buildIndex_;
  bool live_ = false;  // the engine's active or persistent scene; objects elsewhere stay dormant
  std::vector<std::unique_ptr<Object>> roots_;
};

// A service's place within each phase it takes part in: services run in slot order, two in one
// slot in the order they joined. Each line says why the slot comes where it does.
enum class ServiceSlot {
  Input,            // samples the frame's events before anything reads them
  Ui,               // routes the touches, with this frame's clock, to the handlers
  DesktopControls,  // keys press the controls touches reach; after the UI, a held key has the last word
  Physics,          // the 3D world steps and reports its contacts first
  Physics2D,        // then the 2D world: a step's contact callbacks come in one order every run
  Animation,        // this frame's poses, before anything that follows objects
  Audio,            // voices advance and placed sounds take their sources' poses of this frame
  Render,           // draws once everything has moved
  Ads,              // the ad clock moves on after the frame is drawn
  Bots,             // the autopilot reads the frame's outcome (the ad's too), queues the next input
  Settings,         // the settings store writes last, after any service could change an entry
  Device,           // takes part in reset only; any place would do
  Probes,           // measurements see every other service's work in each phase (benchmarks, tests)
};

// A subsystem the frame loop calls at its fixed points (physics worlds, animation, input,
// rendering). Services are not owned by the engine.
class EngineService {
 public:
  virtual ~EngineService() = default;
  // The frame's hooks. The empty defaults note that the service leaves them empty, so the frame
  // loop stops calling them on it: an override must never call them.
  virtual void beginFrame() { emptyHooks_ |= kBeginFrameHook; }       // phase 1: input sampling
  virtual void afterTime() { emptyHooks_ |= kAfterTimeHook; }         // after phase 2: UI routing
  virtual void physicsStep(float /*dt*/) { emptyHooks_ |= kPhysicsStepHook; }  // phase 4: the step
  virtual void physicsContacts() { emptyHooks_ |= kPhysicsContactsHook; }     // phase 4: its contacts
  virtual void animate(float /*dt*/) { emptyHooks_ |= kAnimateHook; }  // phase 8
  virtual void render() { emptyHooks_ |= kRenderHook; }                // phase 10
  virtual void endFrame() { emptyHooks_ |= kEndFrameHook; }  // phase 11, after destroys and loads
  virtual void sceneUnloading(Scene&) {}  // before a scene's objects are destroyed
  virtual void sceneLoaded(Scene&) {}     // after a scene became active
  virtual void reset() {}                 // tests: back to a fresh state

  enum FrameHook : unsigned {
    kBeginFrameHook = 1, kAfterTimeHook = 2, kPhysicsStepHook = 4, kPhysicsContactsHook = 8,
    kAnimateHook = 16, kRenderHook = 32, kEndFrameHook = 64
  };
  // The FrameHook bits found to be the empty defaults.
  unsigned emptyHooks() const { return emptyHooks_; }

 private:
  unsigned emptyHooks_ = 0;
};

struct TimeState {
  double time = 0;              // game time, seconds
  float deltaTime = 0;          // frame time (0.02 inside physics-step callbacks)
  float unscaledDeltaTime = 0;  // real delta, capped
  float smoothDeltaTime = 0;
  float timeScale = 1;
  double realtime = 0;          // real time since start
  std::uint64_t frameCount = 0;
  double fixedAccumulator = 0;
  bool inFixedStep = false;
};

class Engine {
 public:
  static Engine& get();

  static constexpr float kFixedStep = 0.02f;
  static constexpr float kMaxDelta = 1.0f / 3.0f;

  // Runs one frame with `realDelta` seconds of real time since the last one.
  void frame(double realDelta);

  TimeState& time() { return time_; }
  const TimeState& time() const { return time_; }

  // The active scene (never null; empty at start).
  Scene& activeScene() { return *active_; }
  // Replaces the active scene: unloads the old one (objects that survive loads are kept),
  // then activates the new roots in order. Used by the scene manager.
  void switchScene(std::unique_ptr<Scene> next);
  // Objects marked to survive loads.
  Scene& persistentScene() { return *persistent_; }
  void markSurvivesLoads(Object* object);

  // A new empty object, a root of the active scene (or under `parent`), created at once.
  Object* createObject(const std::string& name, Object* parent = nullptr);
  // Copies `original`'s subtree under `parent` (or as a root of the active scene); creation and
  // enable run at once for what is active, first frame at the next boundary.
  Object* instantiate(const Object& original, Object* parent = nullptr);
  Object* instantiate(const Object& original, const Vec3& position, const Quat& rotation,
                      Object* parent = nullptr);
  // Deferred to the end of the frame.
  void destroy(Object* object);
  void destroy(Component* component);
  // Destroys at once; never call inside a callback of the destroyed thing.
  void destroyNow(Object* object);

  // First object active in the hierarchy with that name ("a/b" paths from a root too) or tag.
  Object* find(const std::string& nameOrPath) const;
  Object* findWithTag(const std::string& tag) const;
  std::vector<Object*> findAllWithTag(const std::string& tag) const;
  template <class T>
  T* findComponent(bool includeInactive = false) const {
    for (Scene* s : {active_.get(), persistent_.get()})
      for (auto& r : s->roots_)
        if (auto* t = r->getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  Component* findComponent(const ClassInfo& cls, bool includeInactive = false) const;

  // Joins the frame loop at `slot` (a service already joined keeps its slot). A service that
  // joins while services are being called (from inside a hook) is first called in the next
  // phase: joining during the UI's routing, it animates in phase 8 of that frame. Otherwise it
  // is in place at once.
  void addService(EngineService* service, ServiceSlot slot);
  // Leaves at once: not called again, not even later in the phase being walked.
  void removeService(EngineService* service);
  // The joined services in the order they are called.
  std::vector<EngineService*> services() const;

  // Tests: unload everything, time back to zero, statics back to their starting values.
  void reset();
  // The quit request; the runner ends its loop after the frame.
  void requestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  // Hooks the scene manager installs, called at the end of the frame: the pending load, then
  // the background loads.
  std::function<void()> pendingLoadHook;
  std::function<void()> backgroundLoadsHook;

  // ---- internal, used by objects and behaviours -------------------------------------
  void activate(Object& root);    // root just became active in the hierarchy
  void deactivate(Object& root);  // root just became inactive in the hierarchy
  void componentAdded(Component& c);
  void behaviourEnabledChanged(Behaviour& b);
  void schedule(Behaviour& owner, const std::string& method, double delay, double rate,
                bool repeating);
  void cancelScheduled(const Behaviour& owner, const std::string* method);
  bool isScheduled(const Behaviour& owner, const std::string& method) const;
  void startRoutine(Behaviour& owner, Routine routine, const std::string& name);
  void stopRoutines(const Behaviour& owner, const std::string* name);
  std::size_t behaviourCount() const { return behaviours_.size(); }

 private:
  Engine();
  // Every service in order; with a FrameHook bit, those whose hook is not known to be empty.
  template <class F>
  void forEachService(F&& call, unsigned hook = 0);
  void insertService(EngineService* service, ServiceSlot slot);
  void settleServices();
  // Phase 11, in order.
  void runDeferredDestroys();
  void loadPendingScene();
  void advanceBackgroundLoads();
  void endServiceFrames();
  void enable(Behaviour& b);
  void disable(Behaviour& b);
  void flushStarts();
  void runScheduled();
  void runRoutines();
  void flushDestroys();
  void destroyTree(Object& object);  // callbacks, then removes from the loop's lists
  void forgetComponent(Component& c);
  void compactBehaviours();
  // Joins the callback lists: last in creation order.
  void enlist(Behaviour& b);
  // One frame callback for the live, started behaviours of its list, in creation order. A
  // behaviour whose class leaves the callback empty leaves the list after its first call.
  template <void (Behaviour::*Hook)(), unsigned Bit>
  void runFrameHook();

  struct ScheduledCall {
    Ref<Behaviour> owner;
    std::string method;
    const MethodInfo* info;
    double due;
    double rate;
    bool repeating;
    std::uint64_t order;
    bool cancelled = false;
  };
  struct RunningRoutine {
    RunningRoutine() = default;
    RunningRoutine(const RunningRoutine&) = delete;
    RunningRoutine& operator=(const RunningRoutine&) = delete;
    // A routine still waiting when the engine goes (the game quitting) frees its frame.
    ~RunningRoutine() {
      if (handle) handle.destroy();
    }
    Ref<Behaviour> owner;
    std::string name;
    Routine::Handle handle;
    bool stopped = false;
  };

  TimeState time_;
  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> persistent_;
  std::vector<Behaviour*> behaviours_;  // creation order; nulled on destroy, compacted later
  // Per Behaviour::FrameHook (by bit position): the behaviours not yet found to leave it empty,
  // in creation order; nulled like behaviours_.
  std::vector<Behaviour*> hookLists_[3];
  bool behavioursDirty_ = false;
  std::vector<Ref<Behaviour>> startQueue_;
  std::vector<ScheduledCall> scheduled_;
  std::uint64_t scheduleOrder_ = 0;
  std::vector<std::size_t> dueScratch_;  // runScheduled's working lists
  std::vector<std::pair<Ref<Behaviour>, const MethodInfo*>> callScratch_;
  std::vector<std::unique_ptr<RunningRoutine>> routines_;
  RunningRoutine* runningRoutine_ = nullptr;
  std::vector<Ref<Object>> pendingObjectDestroys_;
  std::vector<Ref<Component>> pendingComponentDestroys_;
  struct JoinedService {
    EngineService* service;  // null once removed during a walk; dropped when the walk ends
    ServiceSlot slot;
  };
  std::vector<JoinedService> services_;  // by slot, then join order
  std::vector<JoinedService> joining_;   // joined during a walk; placed when it ends
  int serviceWalks_ = 0;                 // walks in progress (a hook may start another)
  bool servicesUnsettled_ = false;       // a walk left a leaver or a joiner to settle
  bool quitRequested_ = false;
};

inline Engine& engine() { return Engine::get(); }

// The time facade components read.
namespace Time {
inline float deltaTime() { return Engine::get().time().deltaTime; }
inline float unscaledDeltaTime() { return Engine::get().time().unscaledDeltaTime; }
inline float smoothDeltaTime() { return Engine::get().time().smoothDeltaTime; }
inline double time() { return Engine::get().time().time; }
inline float timeScale() { return Engine::get().time().timeScale; }
void setTimeScale(float scale);
inline std::uint64_t frameCount() { return Engine::get().time().frameCount; }
inline double realtimeSinceStartup() { return Engine::get().time().realtime; }
inline constexpr float fixedDeltaTime() { return Engine::kFixedStep; }
}  // namespace Time

// The project's tag list; setTag and scene data accept only these.
const std::vector<std::string>& tagList();
bool isKnownTag(const std::string& tag);
void setTagList(std::vector<std::string> tags);

}  // namespace aero
