/*
 * Finds component classes and their members by name, and fits loose values to the types those
 * members take. Classes registered with AERO_REGISTER arrive through add during static
 * initialisation; later lookups climb from a ClassInfo to its parent by name through the one
 * Registry. Method calls go through invoke, which converts the argument before the stored wrapper
 * runs, while the readers turn JSON into floats and colours or throw FieldError. Lookups return
 * pointers into the registry's own storage, so a class must have all its members before such
 * pointers are kept.
 */
#include "platform/core/registry.h"

#include <cstdio>

#include "platform/core/log.h"
#include "platform/core/object.h"

namespace aero {

const char* argKindName(ArgKind kind) {
  switch (kind) {
    case ArgKind::None: return "none";
    case ArgKind::Int: return "int";
    case ArgKind::Float: return "float";
    case ArgKind::Bool: return "bool";
    case ArgKind::String: return "string";
    case ArgKind::Object: return "object";
  }
  return "?";
}

// The numbers are positions in the Value variant, so reordering its alternatives means changing
// this switch too.
ArgKind argKindOf(const Value& value) {
  switch (value.index()) {
    case 1: return ArgKind::Int;
    case 2: return ArgKind::Float;
    case 3: return ArgKind::Bool;
    case 4: return ArgKind::String;
    case 5: return ArgKind::Object;
    default: return ArgKind::None;
  }
}

std::string FieldType::describe() const {
  switch (kind) {
    case FieldKind::Int: return "int";
    case FieldKind::Float: return "float";
    case FieldKind::Bool: return "bool";
    case FieldKind::String: return "string";
    case FieldKind::Vec2: return "vector2";
    case FieldKind::Vec3: return "vector3";
    case FieldKind::Vec4: return "vector4";
    case FieldKind::Color: return "colour";
    case FieldKind::ObjectRef: return "object";
    // refClass leads to a pointer that stays null until the class registers; until then refName is
    // used.
    case FieldKind::ComponentRef: return refClass && *refClass ? (*refClass)->name : refName;
    case FieldKind::AssetRef: return refName + " asset";
    case FieldKind::Binding: return "binding";
    case FieldKind::Array: return (element ? element->describe() : "?") + "[]";
  }
  return "?";
}

// The wrappers made by ClassBuilder::method read the value with std::get, which throws on another
// alternative, so each case must pass exactly the kind it names. False means nothing was called.
bool MethodInfo::invoke(Component& target, const Value& value) const {
  if (isRoutine || !call) return false;
  switch (arg) {
    case ArgKind::None:
      call(target, Value{});
      return true;
    case ArgKind::Int:
      if (auto* i = std::get_if<int>(&value)) return call(target, *i), true;
      // The cast drops the fraction: 2.9 arrives as 2 and -2.9 as -2.
      if (auto* f = std::get_if<float>(&value)) return call(target, static_cast<int>(*f)), true;
      return false;
    case ArgKind::Float:
      if (auto* f = std::get_if<float>(&value)) return call(target, *f), true;
      if (auto* i = std::get_if<int>(&value)) return call(target, static_cast<float>(*i)), true;
      return false;
    case ArgKind::Bool:
      if (std::holds_alternative<bool>(value)) return call(target, value), true;
      return false;
    case ArgKind::String:
      if (std::holds_alternative<std::string>(value)) return call(target, value), true;
      return false;
    case ArgKind::Object:
      if (std::holds_alternative<Ref<Object>>(value)) return call(target, value), true;
      // An empty value counts as no object, so it is passed on as an empty reference.
      if (std::holds_alternative<std::monostate>(value)) return call(target, Ref<Object>()), true;
      return false;
  }
  return false;
}

// Looked up on each call because a parent may register after its child. An unregistered parent
// name gives nullptr, which ends the ancestor walks below.
const ClassInfo* ClassInfo::parent() const {
  return parentName.empty() ? nullptr : Registry::get().find(parentName);
}

// Comparing addresses is enough, as the registry holds one ClassInfo per name. A class counts as
// its own kind.
bool ClassInfo::isA(const ClassInfo& other) const {
  for (const ClassInfo* c = this; c; c = c->parent())
    if (c == &other) return true;
  return false;
}

// The nearest class wins, so a field hides an ancestor's field of the same name.
const FieldInfo* ClassInfo::findField(const std::string& field) const {
  for (const ClassInfo* c = this; c; c = c->parent())
    for (auto& f : c->fields)
      if (f.name == field) return &f;
  return nullptr;
}

const MethodInfo* ClassInfo::findMethod(const std::string& method) const {
  for (const ClassInfo* c = this; c; c = c->parent())
    for (auto& m : c->methods)
      if (m.name == method) return &m;
  return nullptr;
}

// Looks at this class alone, without climbing to its ancestors.
const StaticInfo* ClassInfo::findStatic(const std::string& name) const {
  for (auto& s : statics)
    if (s.name == name) return &s;
  return nullptr;
}

std::vector<const FieldInfo*> ClassInfo::allFields() const {
  std::vector<const ClassInfo*> chain;
  // The walk runs from child to root, so inserting at the front puts the root first.
  for (const ClassInfo* c = this; c; c = c->parent()) chain.insert(chain.begin(), c);
  std::vector<const FieldInfo*> out;
  for (auto* c : chain)
    for (auto& f : c->fields) out.push_back(&f);
  return out;
}

Registry& Registry::get() {
  // Built on the first call, so registrations in other files can use it whatever order their
  // static initialisers run in.
  static Registry registry;
  return registry;
}

ClassInfo& Registry::add(const std::string& name) {
  auto& slot = classes_[name];
  if (slot) {
    // Two classes under one name would make scene data ambiguous.
    std::fprintf(stderr, "[error] class %s registered twice\n", name.c_str());
    std::abort();
  }
  // Held by pointer, so the address kept in ClassOf and in the builder stays valid as the map
  // grows.
  slot = std::make_unique<ClassInfo>();
  slot->name = name;
  return *slot;
}

const ClassInfo* Registry::find(const std::string& name) const {
  auto it = classes_.find(name);
  return it == classes_.end() ? nullptr : it->second.get();
}

void Registry::resetStatics() const {
  // Each reset writes back the value its variable held when it was registered.
  for (auto& [name, cls] : classes_)
    for (auto& s : cls->statics) s.reset();
}

namespace detail {
void readFloats(float* out, int count, const Json& j) {
  if (!j.is_array() || static_cast<int>(j.size()) != count)
    throw FieldError("expected a list of " + std::to_string(count) + " numbers, got " + j.dump());
  // Elements are stored as they pass, so a bad third number throws with the first two already
  // written.
  for (int i = 0; i < count; ++i) {
    if (!j[i].is_number() || !fitsFloat(j[i].get<double>()))
      throw FieldError("expected numbers within float range, got " + j.dump());
    out[i] = j[i].get<float>();
  }
}
}  // namespace detail

void FieldTraits<Color>::read(Color& c, const Json& j, LoadContext&) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    unsigned r = 0, g = 0, b = 0, a = 255;
    bool ok = false;
    if (s.size() == 7 && s[0] == '#')
      ok = std::sscanf(s.c_str() + 1, "%2x%2x%2x", &r, &g, &b) == 3;
    else if (s.size() == 9 && s[0] == '#')
      ok = std::sscanf(s.c_str() + 1, "%2x%2x%2x%2x", &r, &g, &b, &a) == 4;
    if (!ok) throw FieldError("expected a colour \"#rrggbb\" or \"#rrggbbaa\", got " + j.dump());
    // "#ff8000" scans as 255, 128, 0 and becomes about (1, 0.502, 0, 1), alpha keeping its default
    // of 255.
    c = {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    return;
  }
  if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
    // Three numbers leave alpha at 1. List values are not clamped to 0..1.
    float v[4] = {1, 1, 1, 1};
    detail::readFloats(v, static_cast<int>(j.size()), j);
    c = {v[0], v[1], v[2], v[3]};
    return;
  }
  throw FieldError("expected a colour [r, g, b(, a)] or \"#rrggbb\", got " + j.dump());
}

Json refToJson(const Object* object) {
  if (!object) return nullptr;
  return Json{{"name", object->name()}, {"active", object->activeInHierarchy()}};
}

}  // namespace aero
