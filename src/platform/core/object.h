#pragma once
// Scene objects, components, transforms and behaviours.

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/instance.h"
#include "platform/core/math.h"
#include "platform/core/registry.h"
#include "platform/core/routine.h"
#include "platform/core/value.h"

namespace aero {

class Behaviour;
class Object;
class Scene;
class Transform;
class CameraRig;
struct Collision;
class Collider;
struct Collision2D;
class Collider2D;

class Component : public Instance {
 public:
  ~Component() override;

  Object* object() const { return object_; }
  Transform* transform() const;
  const ClassInfo& classInfo() const { return *class_; }
  const std::string& className() const;

  template <class T>
  T* getComponent() const;

  // The target of a reference the scene must set, or nullptr after one error naming this
  // component's object, class and `field` (once per component and field).
  template <class T>
  T* need(const Ref<T>& ref, std::string_view field) const {
    if (T* t = ref.get()) return t;
    reportUnset(field, -1);
    return nullptr;
  }
  // The same for entry `index` of a reference list; an index past its end is unset too.
  template <class T>
  T* need(const std::vector<Ref<T>>& list, std::size_t index, std::string_view field) const {
    if (T* t = index < list.size() ? list[index].get() : nullptr) return t;
    reportUnset(field, static_cast<long>(index));
    return nullptr;
  }

  // Being destroyed (its destroy callbacks are running) or destroyed: getComponent passes over it.
  bool destroying() const { return destroyed_; }

  // This component as a behaviour, or nullptr; cheaper than a cast in per-step loops.
  virtual Behaviour* asBehaviour() { return nullptr; }

  // Creation: once, the first time the object is active in the hierarchy.
  virtual void awake() {}
  // Destruction (scene unload included), after any disable.
  virtual void onDestroy() {}

 protected:
  Component() = default;

 private:
  friend class Object;
  friend class Engine;
  void reportUnset(std::string_view field, long index) const;  // index -1: not a list
  Object* object_ = nullptr;
  const ClassInfo* class_ = nullptr;
  bool awoken_ = false;
  bool destroyed_ = false;  // destroy requested or done
};

// A component with an enabled flag and the frame callbacks.
class Behaviour : public Component {
 public:
  ~Behaviour() override;
  Behaviour* asBehaviour() final { return this; }

  bool enabled() const { return enabled_; }
  void setEnabled(bool value);
  // Enabled and its object active in the hierarchy: it receives callbacks.
  bool isActiveAndEnabled() const { return live_; }

  virtual void onEnable() {}
  virtual void onDisable() {}
  virtual void start() {}
  // The empty defaults note that the class leaves them empty, so the frame loop stops visiting
  // this behaviour for that callback: an override must never call them.
  virtual void update() { emptyFrameHooks_ |= kUpdateHook; }
  virtual void fixedUpdate() { emptyFrameHooks_ |= kFixedUpdateHook; }
  virtual void lateUpdate() { emptyFrameHooks_ |= kLateUpdateHook; }
  enum FrameHook : unsigned { kFixedUpdateHook = 1, kUpdateHook = 2, kLateUpdateHook = 4 };

  // The empty defaults note that the class leaves them empty, so the 3D world stops calling
  // them on this behaviour (see handles()).
  virtual void onCollisionEnter(const Collision&) { emptyContacts_ |= kCollisionEnter; }
  virtual void onCollisionStay(const Collision&) { emptyContacts_ |= kCollisionStay; }
  virtual void onCollisionExit(const Collision&) { emptyContacts_ |= kCollisionExit; }
  virtual void onTriggerEnter(Collider&) { emptyContacts_ |= kTriggerEnter; }
  virtual void onTriggerStay(Collider&) { emptyContacts_ |= kTriggerStay; }
  virtual void onTriggerExit(Collider&) { emptyContacts_ |= kTriggerExit; }
  enum ContactCallback : unsigned {
    kCollisionEnter = 1, kCollisionStay = 2, kCollisionExit = 4,
    kTriggerEnter = 8, kTriggerStay = 16, kTriggerExit = 32
  };
  // False once the callback was found to be the empty default: calling it again does nothing.
  bool handles(ContactCallback callback) const { return !(emptyContacts_ & callback); }
  // The ContactCallback bits not yet found empty.
  unsigned handledContacts() const { return ~emptyContacts_ & 63u; }
  virtual void onCollisionEnter2D(const Collision2D&) {}
  virtual void onCollisionExit2D(const Collision2D&) {}
  virtual void onTriggerEnter2D(Collider2D&) {}
  virtual void onTriggerStay2D(Collider2D&) {}
  virtual void onTriggerExit2D(Collider2D&) {}

  // Scheduled calls of this class's own parameterless methods, by registered name, in
  // seconds of game time. They go on while this behaviour is disabled or hidden and end
  // when it is destroyed or cancelled.
  void invoke(const std::string& method, double delay);
  void invokeRepeating(const std::string& method, double delay, double rate);
  void cancelInvoke();
  void cancelInvoke(const std::string& method);
  bool isInvoking(const std::string& method) const;

  // Timed routines; they end when this behaviour is disabled or destroyed or its object is
  // deactivated. Starting one while not active and enabled is refused with a logged error.
  void startRoutine(Routine routine, const std::string& name = {});
  void startRoutine(const std::string& name);
  void stopRoutine(const std::string& name);
  void stopAllRoutines();

 private:
  friend class Object;
  friend class Engine;
  bool enabled_ = true;
  bool live_ = false;     // onEnable delivered, onDisable not yet
  unsigned emptyContacts_ = 0;  // ContactCallback bits
  unsigned emptyFrameHooks_ = 0;  // FrameHook bits
  bool started_ = false;  // start() delivered
  bool startQueued_ = false;
  std::size_t loopIndex_ = SIZE_MAX;  // position in the engine's callback list
  std::size_t hookIndex_[3] = {SIZE_MAX, SIZE_MAX, SIZE_MAX};  // in the engine's list of each FrameHook
};

class Object : public Instance {
 public:
  explicit Object(std::string name = "Object");
  ~Object() override;

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  // Tags come from the project's tag list; an unknown tag is a logged error and ignored.
  void setTag(const std::string& tag);
  bool compareTag(const std::string& tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void setLayer(int layer) { layer_ = layer; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Runs creation, enable and disable callbacks for the subtree as its activity changes.
  void setActive(bool active);

  Transform* transform() const { return transform_; }
  Object* parent() const { return parent_; }
  Scene* scene() const { return scene_; }
  std::size_t childCount() const { return children_.size(); }
  Object* child(std::size_t index) const;
  // The child (or descendant, with "a/b") by name, inactive ones included.
  Object* findChild(const std::string& path) const;
  // Moves this object under `parent` (nullptr: a root of its scene), as the last child.
  void setParent(Object* parent, bool keepWorldPosition = true);
  int siblingIndex() const;
  void setSiblingIndex(int index);
  // "Root/Child/Grandchild".
  std::string path() const;

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  // Bumped whenever a component joins any object: what was gathered from component lists
  // before is still complete while it reads the same.
  static std::uint64_t componentsVersion();
  Component* addComponent(const ClassInfo& cls);
  template <class T>
  T* addComponent() {
    return static_cast<T*>(addComponent(*ClassOf<T>::info));
  }
  template <class T>
  T* getComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
    return nullptr;
  }
  Component* getComponent(const ClassInfo& cls) const;
  template <class T>
  std::vector<T*> getComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
    return out;
  }
  // Depth first, this object first; inactive objects only when asked.
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = getComponent<T>()) return t;
    for (auto& ch : children_)
      if (auto* t = ch->getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    collectInChildren<T>(out, includeInactive);
    return out;
  }
  template <class T>
  T* getComponentInParent() const {
    for (const Object* o = this; o; o = o->parent_)
      if (o->activeInHierarchy_)
        if (auto* t = o->getComponent<T>()) return t;
    return nullptr;
  }

  // Named messages: every component of this object (send) or of the active subtree
  // (broadcast) whose class has the method. Objects inactive in the hierarchy are skipped.
  // With requireReceiver, finding no receiver is a logged error.
  void sendMessage(const std::string& method, const Value& arg = {}, bool requireReceiver = false);
  void broadcastMessage(const std::string& method, const Value& arg = {},
                        bool requireReceiver = false);

  bool survivesLoads() const { return survivesLoads_; }
  bool destroyRequested() const { return destroyRequested_; }

 private:
  friend class Engine;
  friend class Scene;
  friend struct SceneLinker;
  static void componentsChanged();
  template <class T>
  void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto* t : getComponents<T>()) out.push_back(t);
    for (auto& ch : children_) ch->collectInChildren<T>(out, includeInactive);
  }
  int deliverMessage(const std::string& method, const Value& arg, bool broadcast);
  std::unique_ptr<Object> detach();
  void attach(std::unique_ptr<Object> self, Object* parent, Scene* scene, int index = -1);
  void setSceneRecursive(Scene* scene);

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;  // false until placed in a live scene
  bool survivesLoads_ = false;
  bool destroyRequested_ = false;
  Object* parent_ = nullptr;
  Scene* scene_ = nullptr;
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Object>> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

class Transform : public Component {
 public:
  Vec3 localPosition() const {
    if (pendingMoves_) aimPending();
    return localPosition_;
  }
  Quat localRotation() const {
    if (pendingAim_) aimPending();
    return localRotation_;
  }
  Vec3 localScale() const { return localScale_; }
  Vec3 localEulerAngles() const { return math::eulerAngles(localRotation()); }
  void setLocalPosition(const Vec3& p) { write(localPosition_, p, false); }
  void setLocalRotation(const Quat& q) { write(localRotation_, math::normalized(q), true); }
  void setLocalEulerAngles(const Vec3& e) { setLocalRotation(math::euler(e)); }
  void setLocalScale(const Vec3& s) { write(localScale_, s, false); }

  Vec3 position() const;
  Quat rotation() const;
  Vec3 eulerAngles() const { return math::eulerAngles(rotation()); }
  Vec3 lossyScale() const;
  void setPosition(const Vec3& p);
  void setRotation(const Quat& q);
  void setEulerAngles(const Vec3& e) { setRotation(math::euler(e)); }

  Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
  Vec3 up() const { return rotation() * Vec3(0, 1, 0); }
  Vec3 right() const { return rotation() * Vec3(1, 0, 0); }

  // Moves in world space (or along its own axes when `local`).
  void translate(const Vec3& delta, bool local = true);
  // Turns by Euler degrees about its own axes (or the world's).
  void rotate(const Vec3& eulerDegrees, bool local = true);
  void rotateAround(const Vec3& point, const Vec3& axis, float degrees);
  void lookAt(const Vec3& target, const Vec3& worldUp = Vec3(0, 1, 0));

  // Cached until this transform or one above it changes (world reads far outnumber writes).
  const Mat4& localToWorld() const;
  const Mat4& worldToLocal() const;
  Vec3 transformPoint(const Vec3& p) const;
  Vec3 inverseTransformPoint(const Vec3& p) const;
  Vec3 transformDirection(const Vec3& d) const;
  Vec3 inverseTransformDirection(const Vec3& d) const;

  Transform* parent() const;
  std::size_t childCount() const;
  Transform* child(std::size_t index) const;
  Transform* find(const std::string& path) const;

  // Bumped on every write by code; physics uses it to move bodies before a step.
  std::uint64_t version() const {
    if (pendingAim_) aimPending();
    return version_;
  }
  static std::uint64_t globalVersion() { return versionCounter_; }
  // A parent changed somewhere: cached world matrices are stale.
  static void hierarchyChanged();
  // This transform's parent changed: its subtree's cached world state is stale.
  void parentChanged() { invalidateWorld(true); }

  // The rig's aim of this transform, left to be worked out when it is next read or written
  // (see CameraRig). `turnsOnly`: the aim writes the rotation alone, so reading the position
  // does not need it.
  void deferAim(CameraRig& rig, bool turnsOnly);
  // Works out the aim left by `rig`, if it is the one pending.
  void aimNow(const CameraRig& rig) {
    if (pendingAim_ == &rig) aimPending();
  }

 private:
  // Every write counts as one (the version moves: physics places the body); only a value that
  // changes in some bit makes the cached world poses below stale. Many behaviours write the
  // same pose frame after frame.
  template <class V>
  void write(V& field, const V& value, bool turns) {
    if (pendingAim_) aimPending();  // the aim goes first, as it would have
    const bool same = math::sameBits(field, value);
    field = value;
    version_ = nextVersion();
    if (!same) invalidateWorld(turns);
  }
  // Inline, as every write takes one.
  static std::uint64_t nextVersion() { return ++versionCounter_; }
  // Bumped by every write to any transform and by every change of parent: a world matrix
  // computed at the current count is still right.
  static inline std::uint64_t versionCounter_ = 1;
  // Marks this subtree's world matrices stale, and its world rotations when `turns`. A
  // transform's descendants are stale in each cache it is stale in (a world read refreshes the
  // path from the root down), so the walk stops at one already stale in what is asked: most
  // writes stop here, before any call.
  void invalidateWorld(bool turns) {
    if (worldStale_ && (rotationStale_ || !turns)) return;
    invalidateSubtree(turns);
  }
  void invalidateSubtree(bool turns);
  void refreshWorld() const;
  void refreshRotation() const;
  Vec3 localPosition_{0, 0, 0};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1, 1, 1};
  std::uint64_t version_ = 0;
  mutable Mat4 world_{1}, inverse_{1};
  mutable Quat rotation_{1, 0, 0, 0};
  // Each cache on its own: a rotation read (forward, a turn in world space) needs no matrix.
  mutable bool worldStale_ = true;
  mutable bool rotationStale_ = true;
  mutable bool inverseStale_ = true;
  // A deferred aim: the rig, checked through its handle before it is asked.
  void aimPending() const;
  mutable CameraRig* pendingAim_ = nullptr;
  mutable Ref<Behaviour> pendingRig_;
  mutable bool pendingMoves_ = false;  // the aim places the position too
};

template <class T>
T* Component::getComponent() const {
  return object_ ? object_->getComponent<T>() : nullptr;
}

// A component's getComponent<T>() kept between calls: it looks again only once the one it found
// is going (one added later comes after it, so it would not be the first).
template <class T>
class SiblingRef {
 public:
  T* get(const Component& owner) {
    if (T* t = found_.get(); t && !t->destroying()) return t;
    found_ = owner.getComponent<T>();
    return found_.get();
  }

 private:
  Ref<T> found_;
};

// The JSON form of references: object paths in scene data.
template <>
struct FieldTraits<Ref<Object>> {
  static FieldType type() { return {FieldKind::ObjectRef, {}, {}}; }
  static void read(Ref<Object>& v, const Json& j, LoadContext& ctx);
  static Json write(const Ref<Object>& v) { return refToJson(v.get()); }
};

template <class T>
struct RefRemap<Ref<T>> {
  static void apply(Ref<T>& r, const Remap& m) {
    if (T* t = r.get())
      if (Instance* copy = m.lookup(t)) r = static_cast<T*>(copy);
  }
};

namespace detail {
Component* readComponentRef(const Json& j, LoadContext& ctx, const ClassInfo* cls,
                            const char* className);
}

template <class T>
  requires std::is_base_of_v<Component, T>
struct FieldTraits<Ref<T>> {
  static FieldType type() { return {FieldKind::ComponentRef, typeName(), {}, &ClassOf<T>::info}; }
  static std::string typeName() {
    return ClassOf<T>::info ? ClassOf<T>::info->name : std::string("?");
  }
  static void read(Ref<T>& v, const Json& j, LoadContext& ctx) {
    v = static_cast<T*>(detail::readComponentRef(j, ctx, ClassOf<T>::info, nullptr));
  }
  static Json write(const Ref<T>& v) {
    return refToJson(v.get() ? v.get()->object() : nullptr);
  }
};

}  // namespace aero
