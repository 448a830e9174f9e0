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

// A subsystem the frame loop calls at its fixed points (physics worlds, animation, input,
// rendering). Services are not owned by the engine.
class EngineService {
 public:
  virtual ~EngineService() = default;
  virtual void beginFrame() {}                 // phase 1: input sampling
  virtual void afterTime() {}                  // after phase 2: UI routing of this frame's input
  virtual void physicsStep(float /*dt*/) {}    // phase 4: step the world
  virtual void physicsContacts() {}            // phase 4: dispatch contacts of that step
  virtual void animate(float /*dt*/) {}        // phase 8
  virtual void render() {}                     // phase 10
  virtual void sceneUnloading(Scene&) {}       // before a scene's objects are destroyed
  virtual void sceneLoaded(Scene&) {}          // after a scene became active
  virtual void endFrame() {}                   // phase 11, after destroys and scene loads
  virtual void reset() {}                      // tests: back to a fresh state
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

  void addService(EngineService* service);
  void removeService(EngineService* service);

  // Tests: unload everything, time back to zero, statics back to their starting values.
  void reset();
  // The quit request; the runner ends its loop after the frame.
  void requestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  // Hooks the scene manager installs: end-of-frame work (pending loads).
  std::function<void()> endOfFrameHook;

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
  template <class F>
  void forEachService(F&& call);
  void enable(Behaviour& b);
  void disable(Behaviour& b);
  void flushStarts();
  void runScheduled();
  void runRoutines();
  void flushDestroys();
  void destroyTree(Object& object);  // callbacks, then removes from the loop's lists
  void forgetComponent(Component& c);
  void compactBehaviours();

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
    Ref<Behaviour> owner;
    std::string name;
    Routine::Handle handle;
    bool stopped = false;
  };

  TimeState time_;
  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> persistent_;
  std::vector<Behaviour*> behaviours_;  // creation order; nulled on destroy, compacted later
  bool behavioursDirty_ = false;
  std::vector<Ref<Behaviour>> startQueue_;
  std::vector<ScheduledCall> scheduled_;
  std::uint64_t scheduleOrder_ = 0;
  std::vector<std::unique_ptr<RunningRoutine>> routines_;
  RunningRoutine* runningRoutine_ = nullptr;
  std::vector<Ref<Object>> pendingObjectDestroys_;
  std::vector<Ref<Component>> pendingComponentDestroys_;
  std::vector<EngineService*> services_;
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
