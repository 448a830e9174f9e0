/*
 * Implements the scene tree, in which an object owns its components and children and carries a
 * Transform for its pose. Pose changes mark cached world values stale, and the next read rebuilds
 * them through the parents. Moving an object detaches its owning pointer from one list and
 * attaches it to another, then tells the Engine if its active state changed. Timers, routines and
 * activation are handed to the Engine. The end of the code turns paths in scene data into objects
 * and components.
 */
#include "platform/core/object.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/camera_rig.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace aero {

// ---- Component ------------------------------------------------------------------------------

Component::~Component() = default;

// Null until the owner is set, which addComponent does only after the component has been
// constructed.
Transform* Component::transform() const { return object_ ? object_->transform() : nullptr; }

const std::string& Component::className() const {
  static const std::string unknown = "?";
  return class_ ? class_->name : unknown;
}

// The finished text is what logErrorOnce compares, so each object, field and index is reported
// separately. Index 2 of a field "wheels" reads "wheels[2]"; a negative index means the field is
// not a list.
void Component::reportUnset(std::string_view field, long index) const {
  std::string where = object_ ? object_->path() : std::string("?");
  std::string name = className() + "." + std::string(field);
  if (index >= 0) name += "[" + std::to_string(index) + "]";
  logErrorOnce(where + ": " + name + " is not set or was destroyed");
}

// ---- Behaviour ------------------------------------------------------------------------------

Behaviour::~Behaviour() = default;

void Behaviour::setEnabled(bool value) {
  if (enabled_ == value) return;
  // Stored before the call, so the Engine already finds the new value on the behaviour.
  enabled_ = value;
  Engine::get().behaviourEnabledChanged(*this);
}

void Behaviour::invoke(const std::string& method, double delay) {
  Engine::get().schedule(*this, method, delay, 0, false);
}
void Behaviour::invokeRepeating(const std::string& method, double delay, double rate) {
  Engine::get().schedule(*this, method, delay, rate, true);
}
void Behaviour::cancelInvoke() { Engine::get().cancelScheduled(*this, nullptr); }
void Behaviour::cancelInvoke(const std::string& method) {
  Engine::get().cancelScheduled(*this, &method);
}
bool Behaviour::isInvoking(const std::string& method) const {
  return Engine::get().isScheduled(*this, method);
}

void Behaviour::startRoutine(Routine routine, const std::string& name) {
  Engine::get().startRoutine(*this, std::move(routine), name);
}
void Behaviour::startRoutine(const std::string& name) {
  const MethodInfo* m = classInfo().findMethod(name);
  if (!m || !m->isRoutine) {
    logError("no routine \"" + name + "\" in " + className() + " on " + object()->path());
    return;
  }
  // Tested before makeRoutine, so no routine is created for an inactive behaviour.
  if (!live_) {
    logError("routine \"" + name + "\" not started: " + className() + " on " + object()->path() +
             " is inactive");
    return;
  }
  Engine::get().startRoutine(*this, m->makeRoutine(*this), name);
}
void Behaviour::stopRoutine(const std::string& name) { Engine::get().stopRoutines(*this, &name); }
void Behaviour::stopAllRoutines() { Engine::get().stopRoutines(*this, nullptr); }

// ---- Object ---------------------------------------------------------------------------------

Object::Object(std::string name) : name_(std::move(name)) {
  // Built by hand because Transform is registered as not addable. It is the first component in the
  // list, and transform_ merely points at it while components_ owns it.
  auto t = std::unique_ptr<Component>(new Transform());
  t->object_ = this;
  t->class_ = ClassOf<Transform>::info;
  transform_ = static_cast<Transform*>(t.get());
  components_.push_back(std::move(t));
}

Object::~Object() {
  // Children first, then components, so nothing outlives what it points at.
  children_.clear();
  components_.clear();
}

void Object::setTag(const std::string& tag) {
  // An unknown tag is refused and the previous one stays.
  if (!isKnownTag(tag)) {
    logError("unknown tag \"" + tag + "\" for " + path());
    return;
  }
  tag_ = tag;
}

void Object::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  // A root has the scene's live flag in place of a parent. Below something inactive only the
  // object's own flag changes, as the object is inactive in the hierarchy either way.
  bool parentLive = parent_ ? parent_->activeInHierarchy_ : (scene_ && scene_->live_);
  if (!parentLive) return;
  if (active)
    Engine::get().activate(*this);
  else
    Engine::get().deactivate(*this);
}

Object* Object::child(std::size_t index) const {
  return index < children_.size() ? children_[index].get() : nullptr;
}

// Follows one name per step: "Arm/Hand" looks for Arm among the children, then for Hand among
// Arm's. The first sibling with the name wins, and a step without a match gives null. An empty
// path looks for a child with an empty name, not for this object.
Object* Object::findChild(const std::string& path) const {
  const Object* at = this;
  std::size_t start = 0;
  while (at && start <= path.size()) {
    std::size_t slash = path.find('/', start);
    std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    const Object* next = nullptr;
    for (auto& c : at->children_)
      if (c->name_ == part) {
        next = c.get();
        break;
      }
    at = next;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return const_cast<Object*>(at == this ? nullptr : at);
}

// Gives the caller ownership, so dropping the result destroys the whole subtree. The object must
// be in its parent's list or its scene's roots; scene_ stays as it was.
std::unique_ptr<Object> Object::detach() {
  auto& list = parent_ ? parent_->children_ : scene_->roots_;
  auto it = std::find_if(list.begin(), list.end(), [this](auto& p) { return p.get() == this; });
  // Moved out before the erase, which then removes an empty pointer instead of destroying the
  // object.
  std::unique_ptr<Object> self = std::move(*it);
  list.erase(it);
  parent_ = nullptr;
  return self;
}

void Object::attach(std::unique_ptr<Object> self, Object* parent, Scene* scene, int index) {
  // Set before parentChanged runs, so that the transform already sees its new parent.
  parent_ = parent;
  Transform::hierarchyChanged();
  if (transform_) transform_->parentChanged();
  auto& list = parent ? parent->children_ : scene->roots_;
  // With three siblings, index 3 inserts at the end, and -1 or 4 append there as well.
  if (index < 0 || index > static_cast<int>(list.size()))
    list.push_back(std::move(self));
  else
    list.insert(list.begin() + index, std::move(self));
  setSceneRecursive(parent ? parent->scene_ : scene);
}

void Object::setSceneRecursive(Scene* scene) {
  scene_ = scene;
  for (auto& c : children_) c->setSceneRecursive(scene);
}

void Object::setParent(Object* parent, bool keepWorldPosition) {
  if (parent == parent_ && !(parent == nullptr && scene_ == nullptr)) return;
  // Climbs from the new parent to its root. Finding this object on the way would make it own
  // itself; passing the object as its own parent is caught too.
  for (Object* p = parent; p; p = p->parent_)
    if (p == this) {
      logError("cannot make " + path() + " a child of its own descendant");
      return;
    }
  // Read while the old parent is still in place, since both values are derived through it.
  Vec3 worldPos = transform_->position();
  Quat worldRot = transform_->rotation();
  bool wasActive = activeInHierarchy_;
  Scene* targetScene = parent ? parent->scene_ : (scene_ ? scene_ : &Engine::get().activeScene());
  auto self = detach();
  attach(std::move(self), parent, targetScene);
  // Only position and rotation are restored; the local scale is kept, so the world scale can
  // change with the parent. Without the flag all local values stay and the object moves along with
  // its new parent.
  if (keepWorldPosition) {
    transform_->setPosition(worldPos);
    transform_->setRotation(worldRot);
  }
  // Compared with the state before the move, so going from one active parent to another neither
  // activates nor deactivates.
  bool nowActive = activeSelf_ && (parent ? parent->activeInHierarchy_ : targetScene->live_);
  if (nowActive && !wasActive) Engine::get().activate(*this);
  if (!nowActive && wasActive) Engine::get().deactivate(*this);
}

int Object::siblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : scene_->roots_;
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return static_cast<int>(i);
  return -1;
}

// The index counts the list without this object: moving A to 1 in A, B, C gives B, A, C. Negative
// values become 0 because attach would take them as a request to append.
void Object::setSiblingIndex(int index) {
  Object* parent = parent_;
  Scene* scene = scene_;
  auto self = detach();
  attach(std::move(self), parent, scene, std::max(0, index));
}

std::string Object::path() const {
  return parent_ ? parent_->path() + "/" + name_ : name_;
}

namespace {
// One count for all objects, so an addition to any of them changes it.
std::uint64_t g_componentsVersion = 1;
}
std::uint64_t Object::componentsVersion() { return g_componentsVersion; }
void Object::componentsChanged() { ++g_componentsVersion; }

Component* Object::addComponent(const ClassInfo& cls) {
  if (!cls.create) {
    logError("class " + cls.name + " cannot be added to " + path());
    return nullptr;
  }
  auto c = cls.create();
  // Owner, class and list entry are all in place before componentAdded, so the Engine is given a
  // complete component.
  c->object_ = this;
  c->class_ = &cls;
  Component* raw = c.get();
  components_.push_back(std::move(c));
  componentsChanged();
  Engine::get().componentAdded(*raw);
  return raw;
}

// Returns the first match in list order, counting derived classes as matches. Components marked
// destroyed can still be in the list and are passed over.
Component* Object::getComponent(const ClassInfo& cls) const {
  for (auto& c : components_)
    if (!c->destroyed_ && c->class_ && c->class_->isA(cls)) return c.get();
  return nullptr;
}

int Object::deliverMessage(const std::string& method, const Value& arg, bool broadcast) {
  if (!activeInHierarchy_) return 0;
  int delivered = 0;
  Ref<Object> self(this);
  // A handler may add or destroy components, which would upset a loop over components_ itself. The
  // weak handles are taken up front, so a component added by a handler does not get this message.
  std::vector<Ref<Component>> targets;
  for (auto& c : components_) targets.emplace_back(c.get());
  for (auto& ref : targets) {
    Component* c = ref.get();
    if (!c || !self || !activeInHierarchy_) break;
    // A routine of that name is not run by a message and does not count as a receiver.
    if (const MethodInfo* m = c->classInfo().findMethod(method); m && !m->isRoutine) {
      if (m->invoke(*c, arg))
        ++delivered;
      else
        logError("message \"" + method + "\" to " + path() + ": " + c->className() + " takes " +
                 argKindName(m->arg) + ", not " + argKindName(argKindOf(arg)));
    }
  }
  // A handler may have destroyed this object, so self is tested before children_ is touched. The
  // children are held by weak handles for the same reason.
  if (broadcast && self) {
    std::vector<Ref<Object>> kids;
    for (auto& ch : children_) kids.emplace_back(ch.get());
    for (auto& k : kids)
      if (Object* o = k.get()) delivered += o->deliverMessage(method, arg, true);
  }
  return delivered;
}

// An inactive object delivers nothing, so requiring a receiver logs an error for it even if it has
// the method.
void Object::sendMessage(const std::string& method, const Value& arg, bool requireReceiver) {
  if (deliverMessage(method, arg, false) == 0 && requireReceiver)
    logError("message \"" + method + "\" to " + path() + " had no receiver");
}

void Object::broadcastMessage(const std::string& method, const Value& arg, bool requireReceiver) {
  if (deliverMessage(method, arg, true) == 0 && requireReceiver)
    logError("broadcast \"" + method + "\" to " + path() + " had no receiver");
}

// ---- Transform ------------------------------------------------------------------------------

void Transform::invalidateSubtree(bool turns) {
  worldStale_ = inverseStale_ = true;
  // A pure move leaves world rotations valid, so they are kept unless something turned.
  if (turns) rotationStale_ = true;
  const Object* o = object();
  if (!o) return;
  for (std::size_t i = 0, n = o->childCount(); i < n; ++i)
    if (Transform* t = o->child(i)->transform()) t->invalidateWorld(turns);
}

// Parents first, so that a fresh transform never sits under a stale one.
void Transform::refreshWorld() const {
  // The rightmost factor acts first: scale, then rotation, then position. Unrotated, with scale 2
  // and position (5, 0, 0), the local point (1, 0, 0) becomes (7, 0, 0) in the parent's space.
  Mat4 local = glm::translate(Mat4(1), localPosition_) * glm::mat4_cast(localRotation_) *
               glm::scale(Mat4(1), localScale_);
  if (Transform* p = parent())
    world_ = p->localToWorld() * local;
  else
    world_ = local;
  worldStale_ = false;
  // The stored inverse belongs to the previous matrix; worldToLocal rebuilds it when next asked.
  inverseStale_ = true;
}

// Multiplies quaternions up the chain instead of reading the matrix, so scale does not enter the
// result.
void Transform::refreshRotation() const {
  if (Transform* p = parent())
    rotation_ = p->rotation() * localRotation_;
  else
    rotation_ = localRotation_;
  rotationStale_ = false;
}

void Transform::deferAim(CameraRig& rig, bool turnsOnly) {
  if (pendingAim_ && pendingAim_ != &rig) aimPending();  // another rig's aim stays first
  // The aim is only noted here, so repeated requests from one rig before a read cost a single aim.
  // The raw pointer is the quick test for a pending aim; the weak handle tells whether the rig
  // still exists.
  pendingAim_ = &rig;
  pendingRig_ = &rig;
  pendingMoves_ = !turnsOnly;
  // Cached world poses here and below would miss the aim: the next read asks for it.
  invalidateWorld(true);
}

void Transform::aimPending() const {
  CameraRig* rig = pendingAim_;
  // Must be read before the handle is reset below. The pending fields are cleared before aim(),
  // because the rig may read this transform and would otherwise be sent back here endlessly.
  const bool live = pendingRig_.get() != nullptr;
  pendingAim_ = nullptr;
  pendingRig_.reset();
  pendingMoves_ = false;
  if (live) rig->aim();
}
void Transform::hierarchyChanged() { ++versionCounter_; }

Transform* Transform::parent() const {
  Object* p = object()->parent();
  return p ? p->transform() : nullptr;
}
std::size_t Transform::childCount() const { return object()->childCount(); }
Transform* Transform::child(std::size_t index) const {
  Object* c = object()->child(index);
  return c ? c->transform() : nullptr;
}
Transform* Transform::find(const std::string& path) const {
  Object* c = object()->findChild(path);
  return c ? c->transform() : nullptr;
}

const Mat4& Transform::localToWorld() const {
  // The aim comes first because it can change the local pose, which the refresh then picks up. The
  // returned reference is to the cache, so a caller that needs the old matrix after a change must
  // copy it.
  if (pendingAim_) aimPending();
  if (worldStale_) refreshWorld();
  return world_;
}

const Mat4& Transform::worldToLocal() const {
  if (worldStale_ || inverseStale_) {
    // localToWorld may refresh the matrix and mark the inverse stale, so the flag is cleared after
    // this call. An inverse exists only while no scale along the chain is zero.
    inverse_ = glm::inverse(localToWorld());
    inverseStale_ = false;
  }
  return inverse_;
}

// Uses the parent's matrix alone, so this transform's own matrix need not be rebuilt.
Vec3 Transform::position() const {
  Transform* p = parent();
  return p ? p->transformPoint(localPosition()) : localPosition();
}

Quat Transform::rotation() const {
  if (pendingAim_) aimPending();
  if (rotationStale_) refreshRotation();
  return rotation_;
}

// Multiplies scales axis by axis and ignores rotation. Under a parent scaled (2, 1, 1), a child
// turned 90 degrees about z reports (2, 1, 1), although its own y axis is the one stretched.
Vec3 Transform::lossyScale() const {
  Transform* p = parent();
  return p ? p->lossyScale() * localScale_ : localScale_;
}

void Transform::setPosition(const Vec3& pos) {
  Transform* p = parent();
  setLocalPosition(p ? p->inverseTransformPoint(pos) : pos);
}

void Transform::setRotation(const Quat& q) {
  Transform* p = parent();
  // Solves world = parent * local for local: with both about y, a parent at 90 degrees and a
  // target of 120 leave a local turn of 30.
  setLocalRotation(p ? glm::inverse(p->rotation()) * q : q);
}

void Transform::translate(const Vec3& delta, bool local) {
  // A local delta is turned but not scaled, so its length is in world units.
  setPosition(position() + (local ? rotation() * delta : delta));
}

void Transform::rotate(const Vec3& eulerDegrees, bool local) {
  Quat r = math::euler(eulerDegrees);
  // Multiplying on the right turns about the object's own axes, on the left about the world's.
  if (local)
    setLocalRotation(localRotation() * r);
  else
    setRotation(r * rotation());
}

void Transform::rotateAround(const Vec3& point, const Vec3& axis, float degrees) {
  Quat r = math::angleAxis(degrees, axis);
  // Swings the offset from the pivot: around the origin, (1, 0, 0) turned 90 degrees about y lands
  // at (0, 0, -1). The same turn is then applied to the rotation, so the object keeps its side
  // towards the pivot.
  setPosition(point + r * (position() - point));
  setRotation(r * rotation());
}

void Transform::lookAt(const Vec3& target, const Vec3& worldUp) {
  Vec3 dir = target - position();
  // Closer than about a millionth of a unit there is no usable direction, so the rotation is kept.
  if (glm::dot(dir, dir) < 1e-12f) return;
  setRotation(math::lookRotation(dir, worldUp));
}

Vec3 Transform::transformPoint(const Vec3& p) const {
  // The fourth component 1 lets the matrix's translation apply to the point.
  return Vec3(localToWorld() * Vec4(p, 1));
}
Vec3 Transform::inverseTransformPoint(const Vec3& p) const {
  return Vec3(worldToLocal() * Vec4(p, 1));
}
// Uses rotation only, so position and scale have no effect and the length is kept.
Vec3 Transform::transformDirection(const Vec3& d) const { return rotation() * d; }
Vec3 Transform::inverseTransformDirection(const Vec3& d) const {
  return glm::inverse(rotation()) * d;
}

// ---- references in scene data ---------------------------------------------------------------

void FieldTraits<Ref<Object>>::read(Ref<Object>& v, const Json& j, LoadContext& ctx) {
  // Null is a valid unset reference, while a path that finds nothing throws and leaves v
  // unchanged.
  if (j.is_null()) {
    v.reset();
    return;
  }
  if (!j.is_string()) throw FieldError("expected an object path, got " + j.dump());
  Object* o = ctx.resolveObject(j.get<std::string>());
  if (!o) throw FieldError("no object at path \"" + j.get<std::string>() + "\"");
  v = o;
}

namespace detail {
// Accepts a plain path, which looks for the field's own class, or an object such as {"path":
// "Car", "component": "Wheel"}, which names the class to look for.
Component* readComponentRef(const Json& j, LoadContext& ctx, const ClassInfo* cls,
                            const char* className) {
  if (j.is_null()) return nullptr;
  std::string path;
  const ClassInfo* want = cls;
  if (j.is_string()) {
    path = j.get<std::string>();
  } else if (j.is_object() && j.contains("path") && j["path"].is_string()) {
    path = j["path"].get<std::string>();
    if (j.contains("component")) {
      if (!j["component"].is_string()) throw FieldError("\"component\" must be a class name");
      want = Registry::get().find(j["component"].get<std::string>());
      if (!want) throw FieldError("unknown class \"" + j["component"].get<std::string>() + "\"");
      // The named class may narrow the field's class but not leave its family.
      if (cls && !want->isA(*cls))
        throw FieldError("class " + want->name + " is not a " + cls->name);
    }
  } else {
    throw FieldError("expected an object path, got " + j.dump());
  }
  // Reached without a class when the field's own is not registered and the entry names none; a
  // null entry has already returned by then.
  if (!want) throw FieldError(std::string("reference to unregistered class ") +
                              (className ? className : "?"));
  Object* o = ctx.resolveObject(path);
  if (!o) throw FieldError("no object at path \"" + path + "\"");
  Component* c = o->getComponent(*want);
  if (!c) throw FieldError("object \"" + path + "\" has no " + want->name);
  return c;
}
}  // namespace detail

AERO_REGISTER(Component, ) {}
// "enabled" is a key of every component entry in scene data, read by the loader.
AERO_REGISTER(Behaviour, Component) {}
// Each object creates its one Transform in its constructor.
AERO_REGISTER(Transform, Component) { c.notAddable(); }

}  // namespace aero
