/*
 * Runs the game: it owns the active and the persistent scene, the list of services and the clock,
 * and frame() drives them in a fixed order. Behaviours enter the hook lists when they first awake,
 * wait in a queue for their start call, and get frame hooks only while live and started.
 * Destruction is queued and carried out at the end of the frame. Since callbacks may create,
 * disable or destroy almost anything, loops here walk handles, copies or lists whose entries are
 * nulled and compacted later.
 */
#include "platform/core/engine.h"

#include <algorithm>
#include <bit>
#include <unordered_map>

#include "platform/core/log.h"

namespace aero {

// ---- tags -----------------------------------------------------------------------------------

namespace {
std::vector<std::string>& tags() {
  static std::vector<std::string> list = {"Untagged", "Respawn",    "Finish",        "EditorOnly",
                                          "MainCamera", "Player", "GameController"};
  return list;
}
}  // namespace

const std::vector<std::string>& tagList() { return tags(); }
bool isKnownTag(const std::string& tag) {
  return std::find(tags().begin(), tags().end(), tag) != tags().end();
}
void setTagList(std::vector<std::string> list) {
  // The list has to contain "Untagged"; a list without it gets it in front.
  if (std::find(list.begin(), list.end(), "Untagged") == list.end())
    list.insert(list.begin(), "Untagged");
  tags() = std::move(list);
}

void Time::setTimeScale(float scale) {
  Engine::get().time().timeScale = scale < 0 ? 0 : scale;
}

// ---- Scene ----------------------------------------------------------------------------------

Scene::~Scene() = default;

Object* Scene::root(const std::string& name) const {
  for (auto& r : roots_)
    if (r->name() == name) return r.get();
  return nullptr;
}

Object* Scene::adoptRoot(std::unique_ptr<Object> object) {
  Object* raw = object.get();
  raw->attach(std::move(object), nullptr, this);
  return raw;
}

// ---- Engine ---------------------------------------------------------------------------------

Engine& Engine::get() {
  static Engine instance;
  return instance;
}

Engine::Engine()
    : active_(std::make_unique<Scene>("", -1)), persistent_(std::make_unique<Scene>("DontDestroyOnLoad", -1)) {
  active_->live_ = true;
  persistent_->live_ = true;
}

// Services may join or leave from inside a hook (a tap that shows the run's first animated
// panel starts the animation service): while a walk is on, the list keeps its length, joiners
// wait in joining_ and leavers are nulled, and the outermost walk settles the list as it ends.
template <class F>
void Engine::forEachService(F&& call, unsigned hook) {
  struct Walk {
    Engine& e;
    explicit Walk(Engine& engine) : e(engine) { ++e.serviceWalks_; }
    // Being a destructor, this also runs when a hook throws, so the walk count cannot stay raised
    // and hold back later joiners.
    ~Walk() {
      if (--e.serviceWalks_ == 0 && e.servicesUnsettled_) e.settleServices();
    }
  } walk(*this);
  for (std::size_t i = 0; i < services_.size(); ++i)
    if (EngineService* s = services_[i].service; s && !(s->emptyHooks() & hook)) call(*s);
}

// Behaviours that join during the walk wait for the next one (they start at a boundary first).
template <void (Behaviour::*Hook)(), unsigned Bit>
void Engine::runFrameHook() {
  // The bit's position is the list's index: a Bit of 4 gives slot 2.
  constexpr std::size_t slot = std::countr_zero(Bit);  // the hook's list, as enlist() numbers them
  std::vector<Behaviour*>& list = hookLists_[slot];
  // The length is fixed before the first call, but entries are read by index each time, since a
  // behaviour created in a callback is pushed onto this same vector and may move its storage.
  const std::size_t n = list.size();
  for (std::size_t i = 0; i < n; ++i) {
    Behaviour* b = list[i];
    if (!b || !b->live_ || !b->started_) continue;
    (b->*Hook)();
    // Read back only while it is still listed: a callback may destroy other objects at once.
    if (list[i] == b && (b->emptyFrameHooks_ & Bit)) {
      // The slot is nulled, not erased, so the other behaviours' stored indices stay right until
      // compactBehaviours() renumbers them.
      list[i] = nullptr;
      b->hookIndex_[slot] = SIZE_MAX;
      behavioursDirty_ = true;
    }
  }
}

// The frame, in order. Every timing rule the components rely on is in this one function.
void Engine::frame(double realDelta) {
  // 1. Input (services sample their events).
  forEachService([&](EngineService& s) { s.beginFrame(); }, EngineService::kBeginFrameHook);

  // 2. Time.
  float real = static_cast<float>(std::clamp(realDelta, 0.0, static_cast<double>(kMaxDelta)));
  // Game time uses the clamped delta, so a long stall advances the game by at most kMaxDelta;
  // realtime below takes the full delta.
  time_.unscaledDeltaTime = real;
  time_.realtime += realDelta;
  time_.deltaTime = real * time_.timeScale;
  time_.time += time_.deltaTime;
  // Moves a fifth of the way to the new delta each frame: from 0.020 with a delta of 0.030 it
  // becomes 0.022. The first frame has nothing to smooth from and takes its delta as it is.
  time_.smoothDeltaTime = time_.frameCount == 0
                              ? time_.deltaTime
                              : time_.smoothDeltaTime + (time_.deltaTime - time_.smoothDeltaTime) * 0.2f;
  ++time_.frameCount;
  // The UI routes this frame's touches once game time is this frame's.
  forEachService([&](EngineService& s) { s.afterTime(); }, EngineService::kAfterTimeHook);

  // 3. Pending first-frame calls.
  flushStarts();

  // 4. Physics steps: every world steps before any contact of that step is dispatched.
  time_.fixedAccumulator += time_.deltaTime;
  const float frameDelta = time_.deltaTime;
  // The accumulator carries the remainder over: 2.5 steps' worth of time runs two steps and leaves
  // half a step for the next frame. The small tolerance lets a step run when rounding has left the
  // sum a hair short of it.
  while (time_.fixedAccumulator >= kFixedStep - 1e-7) {
    // Flushed before each step, so what the previous step's contacts created has started before
    // its first fixedUpdate.
    flushStarts();
    time_.inFixedStep = true;
    // During a step deltaTime reads as the step length, so the same component code works in both
    // kinds of update. The frame's own value must be put back afterwards, because the later phases
    // and animate() use it.
    time_.deltaTime = kFixedStep;
    runFrameHook<&Behaviour::fixedUpdate, Behaviour::kFixedUpdateHook>();
    forEachService([&](EngineService& s) { s.physicsStep(kFixedStep); }, EngineService::kPhysicsStepHook);
    forEachService([&](EngineService& s) { s.physicsContacts(); }, EngineService::kPhysicsContactsHook);
    time_.inFixedStep = false;
    time_.deltaTime = frameDelta;
    time_.fixedAccumulator -= kFixedStep;
  }

  // 5. Per-frame callbacks, in creation order.
  flushStarts();
  runFrameHook<&Behaviour::update, Behaviour::kUpdateHook>();

  // 6. Scheduled calls that are due.
  runScheduled();

  // 7. Timed routines whose wait is over.
  runRoutines();

  // 8. Animation clips.
  forEachService([&](EngineService& s) { s.animate(time_.deltaTime); }, EngineService::kAnimateHook);

  // 9. After-frame callbacks.
  runFrameHook<&Behaviour::lateUpdate, Behaviour::kLateUpdateHook>();

  // 10. Rendering.
  forEachService([&](EngineService& s) { s.render(); }, EngineService::kRenderHook);

  // 11. End of frame.
  runDeferredDestroys();
  loadPendingScene();
  advanceBackgroundLoads();
  endServiceFrames();
}

// ---- end of frame ---------------------------------------------------------------------------

// What the frame destroyed goes before any scene changes: its disable and destroy callbacks
// still see the scene they ran in.
void Engine::runDeferredDestroys() { flushDestroys(); }

// The last load request of the frame. What the new scene's creation callbacks destroyed goes
// at once, before the background loads or the services see it.
void Engine::loadPendingScene() {
  if (pendingLoadHook) pendingLoadHook();
  flushDestroys();
}

// A background load built in an earlier frame becomes active here, after the pending load.
void Engine::advanceBackgroundLoads() {
  if (backgroundLoadsHook) backgroundLoadsHook();
  flushDestroys();
}

// Services close the frame once its objects and scene are final.
void Engine::endServiceFrames() {
  // Compaction moves entries, so it waits until here, where the frame's hook walks are over.
  if (behavioursDirty_) compactBehaviours();
  forEachService([&](EngineService& s) { s.endFrame(); }, EngineService::kEndFrameHook);
}

// ---- lifecycle ------------------------------------------------------------------------------

namespace {
void markSubtree(Object& o, bool active, std::vector<Object*>& changed,
                 bool (*get)(const Object&), void (*set)(Object&, bool)) {
  // Pre-order: parents before children; stop at objects inactive by themselves.
  if (!o.activeSelf()) return;
  // An object already in the wanted state ends the descent, so its subtree is not reported a
  // second time.
  if (get(o) == active) return;
  set(o, active);
  changed.push_back(&o);
  for (std::size_t i = 0; i < o.childCount(); ++i) markSubtree(*o.child(i), active, changed, get, set);
}
}  // namespace

void Engine::activate(Object& root) {
  // Works in two phases. The whole subtree is marked active first, then callbacks run parents
  // first, so an awake() that looks at a child already sees it as active.
  std::vector<Object*> changed;
  markSubtree(root, true, changed, [](const Object& o) { return o.activeInHierarchy_; },
              [](Object& o, bool v) { o.activeInHierarchy_ = v; });
  // Handles replace the raw pointers because a callback may destroy objects further down the list.
  std::vector<Ref<Object>> refs(changed.begin(), changed.end());
  for (auto& ref : refs) {
    Object* o = ref.get();
    if (!o) continue;
    // The components are copied to handles as well: an awake() that adds a component changes
    // o->components_ while this loop is on it. The added one is handled by componentAdded().
    std::vector<Ref<Component>> comps;
    for (auto& c : o->components_) comps.emplace_back(c.get());
    for (auto& cref : comps) {
      Component* c = cref.get();
      if (!c || !o->activeInHierarchy_ || c->destroyed_) continue;
      if (!c->awoken_) {
        // Set before the call, so an activation nested inside awake() does not awake this
        // component again.
        c->awoken_ = true;
        if (Behaviour* b = c->asBehaviour()) enlist(*b);
        c->awake();
      }
      // Read again after awake(), which may have disabled the component or switched its object
      // off. If it toggled the component, live_ may already be set, and enabling twice would run
      // onEnable twice.
      if (auto* b = dynamic_cast<Behaviour*>(c); b && cref && b->enabled_ && !b->live_ &&
                                                 o->activeInHierarchy_)
        enable(*b);
    }
  }
}

void Engine::deactivate(Object& root) {
  std::vector<Object*> changed;
  // The root itself has just turned inactive (its own flag or its parent's).
  bool rootWas = root.activeInHierarchy_;
  if (!rootWas) return;
  // The root is marked by hand: markSubtree() stops at objects whose own flag is off, which is the
  // usual state of the root here, and would never reach the children.
  root.activeInHierarchy_ = false;
  changed.push_back(&root);
  for (std::size_t i = 0; i < root.childCount(); ++i)
    markSubtree(*root.child(i), false, changed, [](const Object& o) { return o.activeInHierarchy_; },
                [](Object& o, bool v) { o.activeInHierarchy_ = v; });
  std::vector<Ref<Object>> refs(changed.begin(), changed.end());
  for (auto& ref : refs) {
    Object* o = ref.get();
    if (!o) continue;
    std::vector<Ref<Component>> comps;
    for (auto& c : o->components_) comps.emplace_back(c.get());
    for (auto& cref : comps)
      if (auto* b = dynamic_cast<Behaviour*>(cref.get()); b && b->live_) disable(*b);
  }
}

void Engine::componentAdded(Component& c) {
  Object* o = c.object_;
  // On an inactive object nothing runs yet; activate() awakes the component when the object is
  // switched on.
  if (!o->activeInHierarchy_) return;
  Ref<Component> ref(&c);
  c.awoken_ = true;
  Behaviour* b = c.asBehaviour();
  if (b) enlist(*b);
  c.awake();
  if (b && ref && b->enabled_ && !b->live_ && o->activeInHierarchy_) enable(*b);
}

void Engine::behaviourEnabledChanged(Behaviour& b) {
  // Before awake() only the flag changes, and activate() reads it later. The live_ tests below
  // make a repeated change to the same value do nothing.
  if (!b.awoken_ || b.destroyed_ || !b.object_->activeInHierarchy_) return;
  if (b.enabled_ && !b.live_) enable(b);
  if (!b.enabled_ && b.live_) disable(b);
}

void Engine::enable(Behaviour& b) {
  // live_ is set before onEnable(), so a routine started from there is accepted. startQueued_
  // keeps a behaviour that is switched off and on within a frame from being queued twice, and a
  // behaviour that has started is not queued again.
  b.live_ = true;
  if (!b.started_ && !b.startQueued_) {
    b.startQueued_ = true;
    startQueue_.emplace_back(&b);
  }
  b.onEnable();
}

void Engine::disable(Behaviour& b) {
  // Cleared first, so onDisable() cannot start a new routine on this behaviour. Its running
  // routines are ended here and do not come back when it is enabled again; scheduled calls are
  // left in place.
  b.live_ = false;
  stopRoutines(b, nullptr);
  b.onDisable();
}

void Engine::flushStarts() {
  while (!startQueue_.empty()) {
    // start() may enable further behaviours and so push onto startQueue_. The batch is moved out
    // before it is walked, and the outer loop goes on until no new entries appear, so those also
    // start in this flush.
    auto queue = std::move(startQueue_);
    startQueue_.clear();
    for (auto& ref : queue) {
      Behaviour* b = ref.get();
      if (!b) continue;
      b->startQueued_ = false;
      if (b->started_ || !b->live_) continue;  // re-queued when enabled again
      b->started_ = true;
      b->start();
    }
  }
}

// ---- scheduled calls ------------------------------------------------------------------------

void Engine::schedule(Behaviour& owner, const std::string& method, double delay, double rate,
                      bool repeating) {
  const MethodInfo* m = owner.classInfo().findMethod(method);
  if (!m || m->isRoutine || m->arg != ArgKind::None) {
    logError("scheduled call \"" + method + "\": " + owner.className() +
             " has no such parameterless method (on " + owner.object()->path() + ")");
    return;
  }
  // Due times are in game time: at time 10 a delay of 2 comes due at 12, later in real time if the
  // game is slowed. The order number settles ties between calls due at the same moment.
  scheduled_.push_back(ScheduledCall{Ref<Behaviour>(&owner), method, m, time_.time + delay, rate,
                                     repeating, scheduleOrder_++});
}

void Engine::cancelScheduled(const Behaviour& owner, const std::string* method) {
  // Only marks the entries. runScheduled() may be holding indices into this list, so they are
  // erased at its end.
  for (auto& s : scheduled_)
    if (s.owner.get() == &owner && (!method || s.method == *method)) s.cancelled = true;
}

bool Engine::isScheduled(const Behaviour& owner, const std::string& method) const {
  for (auto& s : scheduled_)
    if (!s.cancelled && s.owner.get() == &owner && s.method == method) return true;
  return false;
}

void Engine::runScheduled() {
  // At time scale 0 game time stands still and nothing comes due.
  if (time_.deltaTime > 0) {
    // The lists are kept between frames: a call or two comes due in most frames.
    std::vector<std::size_t>& due = dueScratch_;
    std::vector<std::pair<Ref<Behaviour>, const MethodInfo*>>& calls = callScratch_;
    // Each pass runs one round of due calls, and passes repeat to catch up. With a rate of 0.1, a
    // due time of 10.0 and the clock at 10.25, the call fires for 10.0, 10.1 and 10.2 and is left
    // due at 10.3. The limit ends the loop for a call that keeps scheduling itself with no delay.
    for (int pass = 0; pass < 1000; ++pass) {
      due.clear();
      for (std::size_t i = 0; i < scheduled_.size(); ++i)
        if (!scheduled_[i].cancelled && scheduled_[i].due <= time_.time) due.push_back(i);
      if (due.empty()) break;
      // Scheduling orders are unique, so the order is total and a plain sort is a stable one
      // (and needs no buffer).
      std::sort(due.begin(), due.end(), [this](std::size_t a, std::size_t b) {
        const auto& x = scheduled_[a];
        const auto& y = scheduled_[b];
        return x.due != y.due ? x.due < y.due : x.order < y.order;
      });
      // Copy what the call needs: a call may schedule more and grow the list.
      calls.clear();
      for (std::size_t i : due) {
        auto& s = scheduled_[i];
        calls.emplace_back(s.owner, s.info);
        // The next time counts from the due time, not from now, so a late frame does not shift the
        // rhythm.
        if (s.repeating && s.rate > 0)
          s.due += s.rate;
        else if (s.repeating)
          s.due = time_.time + 1e-9;  // a zero rate fires once a frame
        else
          s.cancelled = true;
      }
      for (auto& [owner, info] : calls) {
        // An earlier call in this batch may have destroyed the owner. live_ is not asked, so a
        // disabled behaviour still gets its scheduled calls.
        Behaviour* b = owner.get();
        if (b && !b->destroyed_) info->invoke(*b, Value{});
      }
    }
    calls.clear();  // no handle outlives the frame
  }
  std::erase_if(scheduled_, [](const ScheduledCall& s) { return s.cancelled || !s.owner; });
}

// ---- routines -------------------------------------------------------------------------------

void Engine::startRoutine(Behaviour& owner, Routine routine, const std::string& name) {
  if (!routine.valid()) return;
  // A routine needs a live owner, since runRoutines() would end it at its next visit anyway.
  if (!owner.live_) {
    logError("routine " + (name.empty() ? std::string("(unnamed)") : name) + " not started: " +
             owner.className() + " on " + owner.object()->path() + " is inactive");
    return;
  }
  auto entry = std::make_unique<RunningRoutine>();
  entry->owner = &owner;
  entry->name = name;
  entry->handle = routine.release();
  RunningRoutine* raw = entry.get();
  routines_.push_back(std::move(entry));
  // A routine's body may start another one, so the outer routine is remembered and put back.
  // stopRoutines() relies on runningRoutine_ to recognise the body that is executing.
  RunningRoutine* outer = runningRoutine_;
  runningRoutine_ = raw;
  raw->handle.resume();  // the body runs at once up to its first wait
  runningRoutine_ = outer;
  // Either the body finished without waiting or it stopped itself. The frame is freed now, but the
  // entry stays in the list, marked stopped, because runRoutines() may be walking it by index.
  if (raw->handle.done() || raw->stopped) {
    raw->handle.destroy();
    raw->handle = {};
    raw->stopped = true;
  }
}

void Engine::stopRoutines(const Behaviour& owner, const std::string* name) {
  for (auto& r : routines_) {
    if (r->stopped || r->owner.get() != &owner || (name && r->name != *name)) continue;
    r->stopped = true;
    // A coroutine's frame must not be destroyed while its body is executing. The stopped mark is
    // enough: the code that resumed it frees the frame when control returns.
    if (r.get() == runningRoutine_) continue;  // destroyed once it suspends
    if (r->handle) {
      r->handle.destroy();
      r->handle = {};
    }
  }
}

void Engine::runRoutines() {
  // Routines started during this walk are appended beyond n and have already run to their first
  // wait. The entries are held by unique_ptr, so r stays valid when the vector grows.
  std::size_t n = routines_.size();
  for (std::size_t i = 0; i < n; ++i) {
    RunningRoutine* r = routines_[i].get();
    if (r->stopped || !r->handle) continue;
    Behaviour* owner = r->owner.get();
    if (!owner || !owner->live_) {
      r->stopped = true;
      r->handle.destroy();
      r->handle = {};
      continue;
    }
    auto& p = r->handle.promise();
    // With waitFrame at 7, the routine can go on from frame 8, even if its time or condition is
    // already met.
    if (time_.frameCount <= p.waitFrame) continue;  // never in the frame the wait began
    bool ready = false;
    switch (p.wait) {
      case Routine::promise_type::Wait::None:
      case Routine::promise_type::Wait::Frame: ready = true; break;
      // Measured in game time, so a wait in seconds stands still at time scale 0, while a frame
      // wait still ends.
      case Routine::promise_type::Wait::Seconds: ready = time_.time >= p.dueTime; break;
      case Routine::promise_type::Wait::Until: ready = !p.until || p.until(); break;
    }
    // stopped is tested again because the until() condition is game code and may have stopped this
    // very routine, which frees its handle.
    if (!ready || r->stopped) continue;
    runningRoutine_ = r;
    r->handle.resume();
    runningRoutine_ = nullptr;
    if (r->handle.done() || r->stopped) {
      r->handle.destroy();
      r->handle = {};
      r->stopped = true;
    }
  }
  std::erase_if(routines_, [](const std::unique_ptr<RunningRoutine>& r) { return r->stopped; });
}

// ---- destruction ----------------------------------------------------------------------------

void Engine::destroy(Object* object) {
  // Only queues the object; it stays usable until flushDestroys(). The flag makes further requests
  // for the same object do nothing.
  if (!object || object->destroyRequested_) return;
  object->destroyRequested_ = true;
  pendingObjectDestroys_.emplace_back(object);
}

void Engine::destroy(Component* component) {
  if (!component || component->destroyed_) return;
  // The transform lives as long as its object: copying and placing objects use transform() without
  // a null check.
  if (component == component->object_->transform()) {
    logError("the transform of " + component->object_->path() + " cannot be destroyed");
    return;
  }
  pendingComponentDestroys_.emplace_back(component);
}

void Engine::flushDestroys() {
  // Callbacks may ask for more destruction, so rounds repeat until both queues are empty. The
  // limit stops an endless chain; requests left after 100 rounds stay queued for the next flush.
  for (int guard = 0; guard < 100; ++guard) {
    if (pendingObjectDestroys_.empty() && pendingComponentDestroys_.empty()) return;
    auto comps = std::move(pendingComponentDestroys_);
    pendingComponentDestroys_.clear();
    for (auto& ref : comps) {
      Component* c = ref.get();
      // A component may be queued twice in a frame, since destroyed_ is set only here. The second
      // entry finds an empty handle or the mark and is skipped.
      if (!c || c->destroyed_) continue;
      c->destroyed_ = true;
      if (auto* b = dynamic_cast<Behaviour*>(c); b && b->live_) disable(*b);
      if (c->awoken_) c->onDestroy();
      // The behaviour and hook lists hold raw pointers, so the component must leave them before
      // the erase below frees it.
      forgetComponent(*c);
      Object* o = c->object_;
      auto it = std::find_if(o->components_.begin(), o->components_.end(),
                             [c](auto& p) { return p.get() == c; });
      if (it != o->components_.end()) o->components_.erase(it);
    }
    auto objs = std::move(pendingObjectDestroys_);
    pendingObjectDestroys_.clear();
    for (auto& ref : objs)
      if (Object* o = ref.get()) destroyNow(o);
  }
}

void Engine::destroyTree(Object& object) {
  // The whole tree is disabled before the first onDestroy(), so each live behaviour gets
  // onDisable() while its neighbours are not yet destroyed.
  if (object.activeInHierarchy_) deactivate(object);
  std::vector<Object*> all;
  std::vector<Object*> stack{&object};
  while (!stack.empty()) {
    Object* o = stack.back();
    stack.pop_back();
    all.push_back(o);
    // Children are pushed last to first, so the stack yields them first to last and "all" lists
    // each parent before its subtree.
    for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(it->get());
  }
  for (Object* o : all) {
    o->destroyRequested_ = true;
    for (auto& c : o->components_) {
      if (c->destroyed_) continue;
      c->destroyed_ = true;
      if (c->awoken_) c->onDestroy();
    }
  }
  // A separate pass after all the onDestroy() calls, so a call that one of them scheduled on
  // another component of the tree is cancelled too.
  for (Object* o : all)
    for (auto& c : o->components_) forgetComponent(*c);
}

void Engine::destroyNow(Object* object) {
  if (!object) return;
  Ref<Object> ref(object);
  destroyTree(*object);
  // The disable and destroy callbacks may have removed the object themselves; then there is
  // nothing left to detach.
  if (!ref) return;
  auto self = object->detach();
  self.reset();  // handles to the subtree read as missing from here
}

void Engine::enlist(Behaviour& b) {
  // The stored index lets forgetComponent() clear the entry without searching the list.
  b.loopIndex_ = behaviours_.size();
  behaviours_.push_back(&b);
  for (std::size_t h = 0; h < std::size(hookLists_); ++h) {
    // A set bit means the behaviour has nothing to do for that hook: with the value 5, lists 0 and
    // 2 are skipped.
    if (b.emptyFrameHooks_ & (1u << h)) continue;
    b.hookIndex_[h] = hookLists_[h].size();
    hookLists_[h].push_back(&b);
  }
}

void Engine::forgetComponent(Component& c) {
  if (Behaviour* b = c.asBehaviour()) {
    // The entry must still hold this behaviour before it is cleared. An index of SIZE_MAX, meaning
    // not listed, fails the range test.
    if (b->loopIndex_ < behaviours_.size() && behaviours_[b->loopIndex_] == b) {
      behaviours_[b->loopIndex_] = nullptr;
      behavioursDirty_ = true;
    }
    b->loopIndex_ = SIZE_MAX;
    for (std::size_t h = 0; h < std::size(hookLists_); ++h) {
      std::size_t& at = b->hookIndex_[h];
      if (at < hookLists_[h].size() && hookLists_[h][at] == b) {
        // Nulled in place because runFrameHook() may be walking this list; erasing would make it
        // skip a behaviour.
        hookLists_[h][at] = nullptr;
        behavioursDirty_ = true;
      }
      at = SIZE_MAX;
    }
    if (!scheduled_.empty()) cancelScheduled(*b, nullptr);
    if (!routines_.empty()) stopRoutines(*b, nullptr);
  }
}

void Engine::compactBehaviours() {
  // std::erase keeps the remaining order, which is what keeps the hooks running in creation order.
  // All indices after a gap shift, so they are written anew.
  std::erase(behaviours_, nullptr);
  for (std::size_t i = 0; i < behaviours_.size(); ++i) behaviours_[i]->loopIndex_ = i;
  for (std::size_t h = 0; h < std::size(hookLists_); ++h) {
    std::erase(hookLists_[h], nullptr);
    for (std::size_t i = 0; i < hookLists_[h].size(); ++i) hookLists_[h][i]->hookIndex_[h] = i;
  }
  behavioursDirty_ = false;
}

// ---- objects --------------------------------------------------------------------------------

Object* Engine::createObject(const std::string& name, Object* parent) {
  auto obj = std::make_unique<Object>(name);
  Object* raw = obj.get();
  if (parent)
    raw->attach(std::move(obj), parent, parent->scene_);
  else
    raw->attach(std::move(obj), nullptr, active_.get());
  // Activation comes after attaching, so callbacks find the object in its place. Under an inactive
  // parent it stays inactive until activate() reaches it through that parent.
  if (parent ? parent->activeInHierarchy_ : active_->live_) activate(*raw);
  return raw;
}

namespace {
std::unique_ptr<Object> copyTree(const Object& src, std::unordered_map<const Instance*, Instance*>& map) {
  auto dst = std::make_unique<Object>(src.name());
  dst->setTag(src.tag());
  dst->setLayer(src.layer());
  if (!src.activeSelf()) dst->setActive(false);
  Transform* t = dst->transform();
  t->setLocalPosition(src.transform()->localPosition());
  t->setLocalRotation(src.transform()->localRotation());
  t->setLocalScale(src.transform()->localScale());
  // Both the object and its transform are entered, since a field may refer to either. Children and
  // other components are left to instantiate().
  map[&src] = dst.get();
  map[src.transform()] = t;
  return dst;
}
}  // namespace

Object* Engine::instantiate(const Object& original, Object* parent) {
  // Copy the tree detached (no callbacks), remap references inside it, then attach.
  std::unordered_map<const Instance*, Instance*> map;
  std::vector<std::pair<const Object*, Object*>> pairs;
  std::function<std::unique_ptr<Object>(const Object&)> build = [&](const Object& src) {
    auto dst = copyTree(src, map);
    pairs.emplace_back(&src, dst.get());
    for (std::size_t i = 0; i < src.childCount(); ++i) {
      auto child = build(*src.child(i));
      Object* raw = child.get();
      // Linked directly, not through attach(), because the copy belongs to no scene until its root
      // is attached below.
      raw->parent_ = dst.get();
      dst->children_.push_back(std::move(child));
    }
    return dst;
  };
  auto root = build(original);
  std::vector<std::pair<const Component*, Component*>> compPairs;
  for (auto& [src, dst] : pairs) {
    for (auto& c : src->components_) {
      // The transform was already copied by copyTree(); a class without a create function cannot
      // be copied and is left out.
      if (c.get() == src->transform() || c->destroyed_ || !c->class_->create) continue;
      auto copy = c->class_->create();
      copy->object_ = dst;
      copy->class_ = c->class_;
      for (const FieldInfo* f : c->class_->allFields()) f->copy(*copy, *c);
      if (auto* sb = dynamic_cast<const Behaviour*>(c.get()))
        static_cast<Behaviour*>(copy.get())->enabled_ = sb->enabled_;
      map[c.get()] = copy.get();
      compPairs.emplace_back(c.get(), copy.get());
      dst->components_.push_back(std::move(copy));
      Object::componentsChanged();
    }
  }
  // nullptr tells the field that its target lies outside the copied tree.
  Remap remap{[&map](Instance* i) -> Instance* {
    auto it = map.find(i);
    return it == map.end() ? nullptr : it->second;
  }};
  // Runs after every component has been copied, because a field may refer to a component that
  // comes later in the tree.
  for (auto& [src, dst] : compPairs)
    for (const FieldInfo* f : dst->class_->allFields()) f->remap(*dst, remap);

  Object* raw = root.get();
  Scene* scene = parent ? parent->scene_ : active_.get();
  raw->attach(std::move(root), parent, scene);
  if (raw->activeSelf_ && (parent ? parent->activeInHierarchy_ : scene->live_)) activate(*raw);
  return raw;
}

Object* Engine::instantiate(const Object& original, const Vec3& position, const Quat& rotation,
                            Object* parent) {
  Object* o = instantiate(original, parent);
  o->transform()->setPosition(position);
  o->transform()->setRotation(rotation);
  return o;
}

void Engine::markSurvivesLoads(Object* object) {
  if (!object) return;
  // Only roots belong to a scene's list, so asking for a child keeps its whole tree.
  Object* root = object;
  while (root->parent_) root = root->parent_;
  root->survivesLoads_ = true;
  if (root->scene_ == persistent_.get()) return;
  // Ownership passes from the old scene to the persistent one, whose roots switchScene() does not
  // unload.
  auto self = root->detach();
  root->attach(std::move(self), nullptr, persistent_.get());
}

namespace {
// First object active in the hierarchy, depth first, that `match` accepts.
template <class Match>
Object* findActive(Object& o, const Match& match) {
  // An inactive object hides its whole subtree, so the search can stop here.
  if (!o.activeInHierarchy()) return nullptr;
  if (match(o)) return &o;
  for (std::size_t i = 0; i < o.childCount(); ++i)
    if (Object* f = findActive(*o.child(i), match)) return f;
  return nullptr;
}
void findAllTagDeep(Object& o, const std::string& tag, std::vector<Object*>& out) {
  if (!o.activeInHierarchy()) return;
  if (o.tag() == tag) out.push_back(&o);
  for (std::size_t i = 0; i < o.childCount(); ++i) findAllTagDeep(*o.child(i), tag, out);
}
}  // namespace

Object* Engine::find(const std::string& nameOrPath) const {
  auto slash = nameOrPath.find('/');
  for (Scene* s : {active_.get(), persistent_.get()}) {
    for (auto& r : s->roots_) {
      if (slash != std::string::npos) {
        // For "Canvas/Menu" the root must be named "Canvas", and the rest is looked up below it.
        // If that fails, the search goes on to other roots, which may share the name. A plain name
        // is matched at any depth.
        if (r->name() != nameOrPath.substr(0, slash) || !r->activeInHierarchy()) continue;
        Object* o = r->findChild(nameOrPath.substr(slash + 1));
        if (o && o->activeInHierarchy()) return o;
      } else if (Object* o = findActive(*r, [&](const Object& x) { return x.name() == nameOrPath; })) {
        return o;
      }
    }
  }
  return nullptr;
}

Object* Engine::findWithTag(const std::string& tag) const {
  for (Scene* s : {active_.get(), persistent_.get()})
    for (auto& r : s->roots_)
      if (Object* o = findActive(*r, [&](const Object& x) { return x.tag() == tag; })) return o;
  return nullptr;
}

std::vector<Object*> Engine::findAllWithTag(const std::string& tag) const {
  std::vector<Object*> out;
  for (Scene* s : {active_.get(), persistent_.get()})
    for (auto& r : s->roots_) findAllTagDeep(*r, tag, out);
  return out;
}

Component* Engine::findComponent(const ClassInfo& cls, bool includeInactive) const {
  // Depth first, an object before its children, with the active scene searched before the
  // persistent one.
  std::function<Component*(Object&)> walk = [&](Object& o) -> Component* {
    if (!includeInactive && !o.activeInHierarchy()) return nullptr;
    if (Component* c = o.getComponent(cls)) return c;
    for (std::size_t i = 0; i < o.childCount(); ++i)
      if (Component* c = walk(*o.child(i))) return c;
    return nullptr;
  };
  for (Scene* s : {active_.get(), persistent_.get()})
    for (auto& r : s->roots_)
      if (Component* c = walk(*r)) return c;
  return nullptr;
}

// ---- scenes ---------------------------------------------------------------------------------

void Engine::switchScene(std::unique_ptr<Scene> next) {
  Scene& old = *active_;
  // Services are told while the old scene is still whole, so they can read its objects.
  forEachService([&](EngineService& s) { s.sceneUnloading(old); });
  // Unload: disable and destroy callbacks for every root, in order.
  while (!old.roots_.empty()) destroyNow(old.roots_.front().get());
  flushDestroys();
  active_ = std::move(next);
  // Set before the activations, so objects that an awake() creates in this scene are activated at
  // once.
  active_->live_ = true;
  std::vector<Ref<Object>> roots;
  for (auto& r : active_->roots_) roots.emplace_back(r.get());
  // A root that an earlier root's callbacks have already activated or destroyed is passed over.
  for (auto& ref : roots)
    if (Object* r = ref.get(); r && r->activeSelf_ && !r->activeInHierarchy_) activate(*r);
  forEachService([&](EngineService& s) { s.sceneLoaded(*active_); });
}

void Engine::addService(EngineService* service, ServiceSlot slot) {
  auto same = [service](const JoinedService& j) { return j.service == service; };
  // Joining twice has no effect, whether the first join is already in the list or still waiting;
  // the first slot is kept.
  if (std::ranges::any_of(services_, same) || std::ranges::any_of(joining_, same)) return;
  if (serviceWalks_ > 0) {
    joining_.push_back({service, slot});
    servicesUnsettled_ = true;
  } else {
    insertService(service, slot);
  }
}

// After every service of a lower or the same slot: equal slots keep their join order.
void Engine::insertService(EngineService* service, ServiceSlot slot) {
  // Relies on the list being sorted by slot: among slots 1, 2, 2, 5 a new 2 goes in just before
  // the 5.
  auto at = std::ranges::upper_bound(services_, slot, std::less<>{}, &JoinedService::slot);
  services_.insert(at, {service, slot});
}

void Engine::settleServices() {
  servicesUnsettled_ = false;
  std::erase_if(services_, [](const JoinedService& j) { return !j.service; });
  auto joined = std::move(joining_);
  joining_.clear();
  for (const JoinedService& j : joined) insertService(j.service, j.slot);
}

void Engine::removeService(EngineService* service) {
  // A service that joined and leaves within the same walk is still waiting here and is simply
  // dropped.
  std::erase_if(joining_, [service](const JoinedService& j) { return j.service == service; });
  for (JoinedService& j : services_)
    if (j.service == service) {
      j.service = nullptr;
      servicesUnsettled_ = true;
    }
  if (serviceWalks_ == 0) settleServices();
}

std::vector<EngineService*> Engine::services() const {
  std::vector<EngineService*> out;
  for (const JoinedService& j : services_)
    if (j.service) out.push_back(j.service);
  return out;
}

void Engine::reset() {
  // Every object is about to go, so requests still queued are dropped. Those that callbacks make
  // meanwhile are handled by the flush below.
  pendingObjectDestroys_.clear();
  pendingComponentDestroys_.clear();
  for (Scene* s : {active_.get(), persistent_.get()})
    while (!s->roots_.empty()) destroyNow(s->roots_.front().get());
  flushDestroys();
  // The lists are cleared only after the objects are gone, as their destroy callbacks may still
  // schedule calls or use these lists.
  routines_.clear();  // each frees its routine's frame
  scheduled_.clear();
  startQueue_.clear();
  behaviours_.clear();
  for (auto& list : hookLists_) list.clear();
  behavioursDirty_ = false;
  active_ = std::make_unique<Scene>("", -1);
  active_->live_ = true;
  time_ = TimeState{};
  quitRequested_ = false;
  Registry::get().resetStatics();
  // Services reset last, when the scenes are empty and the clock is back at its start. They stay
  // registered.
  forEachService([&](EngineService& s) { s.reset(); });
}

}  // namespace aero
