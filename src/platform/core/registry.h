#pragma once
// The class registry: every component class by its exact name, with the public fields that
// scene data sets, the methods that bindings, messages, scheduled calls and routines reach by
// name, and the class-wide statics that survive scene loads.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/math.h"
#include "platform/core/value.h"

namespace aero {

class Component;
class Object;
class Routine;
struct ClassInfo;
using Json = nlohmann::json;

// A bad value in scene data; the loader adds the file and object path.
struct FieldError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Scene numbers become floats: a finite double within float range converts without harm.
inline bool fitsFloat(double v) { return v >= -3.4028234663852886e38 && v <= 3.4028234663852886e38; }

// What a field reader needs from the loader: references by path and known assets.
class LoadContext {
 public:
  virtual ~LoadContext() = default;
  // The object at `path`, or nullptr (the reader reports the error).
  virtual Object* resolveObject(const std::string& path) = 0;
  // Whether an asset of this kind and name exists.
  virtual bool assetExists(const std::string& kind, const std::string& name) = 0;
};

enum class FieldKind {
  Int, Float, Bool, String, Vec2, Vec3, Vec4, Color,
  ObjectRef, ComponentRef, AssetRef, Binding, Array
};

struct FieldType {
  FieldKind kind = FieldKind::Int;
  std::string refName;                  // component class or asset kind
  std::shared_ptr<FieldType> element;   // for arrays
  // For component references: where the class's info will be once it has registered
  // (registration order across files is not fixed).
  const ClassInfo* const* refClass = nullptr;
  std::string describe() const;
};

// Maps originals to their copies when a subtree is instantiated, so references inside the
// copied subtree point at the copies.
struct Remap {
  std::function<Instance*(Instance*)> lookup;  // the copy, or nullptr when outside
};

template <class T>
struct RefRemap {
  static void apply(T&, const Remap&) {}
};

struct FieldInfo {
  std::string name;
  FieldType type;
  std::function<void(Component&, const Json&, LoadContext&)> read;  // throws FieldError
  std::function<Json(const Component&)> write;
  std::function<void(Component&, const Component&)> copy;  // for instantiating templates
  std::function<void(Component&, const Remap&)> remap;
};

struct MethodInfo {
  std::string name;
  ArgKind arg = ArgKind::None;
  bool isRoutine = false;
  std::function<void(Component&, const Value&)> call;   // plain methods
  std::function<Routine(Component&)> makeRoutine;        // routines
  // Calls with `value` converted to the argument kind; false when it cannot be converted.
  bool invoke(Component& target, const Value& value) const;
};

struct StaticInfo {
  std::string name;
  std::function<Json()> get;
  std::function<void()> reset;
};

struct ClassInfo {
  std::string name;
  std::string parentName;
  std::function<std::unique_ptr<Component>()> create;  // empty for abstract classes
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;
  std::vector<StaticInfo> statics;
  bool (*isInstance)(const Component&) = nullptr;

  const ClassInfo* parent() const;
  bool isA(const ClassInfo& other) const;
  // Search this class and its ancestors.
  const FieldInfo* findField(const std::string& field) const;
  const MethodInfo* findMethod(const std::string& method) const;
  const StaticInfo* findStatic(const std::string& name) const;
  // Every field of the class and its ancestors, ancestors first.
  std::vector<const FieldInfo*> allFields() const;
};

class Registry {
 public:
  static Registry& get();
  ClassInfo& add(const std::string& name);
  const ClassInfo* find(const std::string& name) const;
  const std::map<std::string, std::unique_ptr<ClassInfo>>& classes() const { return classes_; }
  // Puts every registered class-wide static back to its starting value.
  void resetStatics() const;

 private:
  std::map<std::string, std::unique_ptr<ClassInfo>> classes_;
};

// ---- field traits: how each field type reads from and writes to scene data --------------

template <class T>
struct FieldTraits;  // specialised below and by engine modules (references, bindings)

Json refToJson(const Object* object);  // {"name", "active"} or null

template <>
struct FieldTraits<int> {
  static FieldType type() { return {FieldKind::Int, {}, {}}; }
  static void read(int& v, const Json& j, LoadContext&) {
    // Whole numbers beyond an int would wrap, and converting such a double is undefined.
    const double d = j.is_number() ? j.get<double>() : 0.5;
    if (j.is_number_unsigned() && j.get<std::uint64_t>() <= 2147483647u) {
      v = static_cast<int>(j.get<std::uint64_t>());
    } else if (j.is_number_integer() && !j.is_number_unsigned() && j.get<std::int64_t>() >= -2147483648LL &&
               j.get<std::int64_t>() <= 2147483647LL) {
      v = static_cast<int>(j.get<std::int64_t>());
    } else if (j.is_number_float() && d >= -2147483648.0 && d <= 2147483647.0 && d == static_cast<int>(d)) {
      v = static_cast<int>(d);
    } else {
      throw FieldError("expected a whole number, got " + j.dump());
    }
  }
  static Json write(const int& v) { return v; }
};
template <>
struct FieldTraits<float> {
  static FieldType type() { return {FieldKind::Float, {}, {}}; }
  static void read(float& v, const Json& j, LoadContext&) {
    if (!j.is_number() || !fitsFloat(j.get<double>()))
      throw FieldError("expected a number within float range, got " + j.dump());
    v = j.get<float>();
  }
  static Json write(const float& v) { return v; }
};
template <>
struct FieldTraits<bool> {
  static FieldType type() { return {FieldKind::Bool, {}, {}}; }
  static void read(bool& v, const Json& j, LoadContext&) {
    if (!j.is_boolean()) throw FieldError("expected true or false, got " + j.dump());
    v = j.get<bool>();
  }
  static Json write(const bool& v) { return v; }
};
template <>
struct FieldTraits<std::string> {
  static FieldType type() { return {FieldKind::String, {}, {}}; }
  static void read(std::string& v, const Json& j, LoadContext&) {
    if (!j.is_string()) throw FieldError("expected a text, got " + j.dump());
    v = j.get<std::string>();
  }
  static Json write(const std::string& v) { return v; }
};

namespace detail {
void readFloats(float* out, int count, const Json& j);
}
template <>
struct FieldTraits<Vec2> {
  static FieldType type() { return {FieldKind::Vec2, {}, {}}; }
  static void read(Vec2& v, const Json& j, LoadContext&) { detail::readFloats(&v.x, 2, j); }
  static Json write(const Vec2& v) { return Json::array({v.x, v.y}); }
};
template <>
struct FieldTraits<Vec3> {
  static FieldType type() { return {FieldKind::Vec3, {}, {}}; }
  static void read(Vec3& v, const Json& j, LoadContext&) { detail::readFloats(&v.x, 3, j); }
  static Json write(const Vec3& v) { return Json::array({v.x, v.y, v.z}); }
};
template <>
struct FieldTraits<Vec4> {
  static FieldType type() { return {FieldKind::Vec4, {}, {}}; }
  static void read(Vec4& v, const Json& j, LoadContext&) { detail::readFloats(&v.x, 4, j); }
  static Json write(const Vec4& v) { return Json::array({v.x, v.y, v.z, v.w}); }
};
template <>
struct FieldTraits<Color> {
  static FieldType type() { return {FieldKind::Color, {}, {}}; }
  static void read(Color& c, const Json& j, LoadContext&);  // [r,g,b], [r,g,b,a] or "#rrggbb[aa]"
  static Json write(const Color& c) { return Json::array({c.r, c.g, c.b, c.a}); }
};

template <class E>
struct FieldTraits<std::vector<E>> {
  static FieldType type() {
    FieldType t{FieldKind::Array, {}, std::make_shared<FieldType>(FieldTraits<E>::type())};
    return t;
  }
  static void read(std::vector<E>& v, const Json& j, LoadContext& ctx) {
    if (!j.is_array()) throw FieldError("expected a list, got " + j.dump());
    std::vector<E> out(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
      try {
        FieldTraits<E>::read(out[i], j[i], ctx);
      } catch (const FieldError& e) {
        throw FieldError("[" + std::to_string(i) + "]: " + e.what());
      }
    }
    v = std::move(out);
  }
  static Json write(const std::vector<E>& v) {
    Json out = Json::array();
    for (const auto& e : v) out.push_back(FieldTraits<E>::write(e));
    return out;
  }
};

template <class E>
struct RefRemap<std::vector<E>> {
  static void apply(std::vector<E>& v, const Remap& m) {
    for (auto& e : v) RefRemap<E>::apply(e, m);
  }
};

// ---- registration -------------------------------------------------------------------------

template <class T>
struct ClassOf {
  static inline const ClassInfo* info = nullptr;
};

template <class T>
class ClassBuilder {
 public:
  ClassBuilder(const char* name, const char* parent) : info_(Registry::get().add(name)) {
    info_.parentName = parent ? parent : "";
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
      info_.create = [] { return std::unique_ptr<Component>(new T()); };
    }
    info_.isInstance = [](const Component& c) {
      if constexpr (std::is_same_v<T, Component>) {
        return true;
      } else {
        return dynamic_cast<const T*>(&c) != nullptr;
      }
    };
    ClassOf<T>::info = &info_;
  }

  template <class F>
  ClassBuilder& field(const char* name, F T::*member) {
    FieldInfo f;
    f.name = name;
    f.type = FieldTraits<F>::type();
    f.read = [member](Component& c, const Json& j, LoadContext& ctx) {
      FieldTraits<F>::read(static_cast<T&>(c).*member, j, ctx);
    };
    f.write = [member](const Component& c) {
      return FieldTraits<F>::write(static_cast<const T&>(c).*member);
    };
    f.copy = [member](Component& dst, const Component& src) {
      static_cast<T&>(dst).*member = static_cast<const T&>(src).*member;
    };
    f.remap = [member](Component& c, const Remap& m) {
      RefRemap<F>::apply(static_cast<T&>(c).*member, m);
    };
    info_.fields.push_back(std::move(f));
    return *this;
  }

  ClassBuilder& method(const char* name, void (T::*fn)()) {
    return addMethod(name, ArgKind::None,
                     [fn](Component& c, const Value&) { (static_cast<T&>(c).*fn)(); });
  }
  ClassBuilder& method(const char* name, void (T::*fn)(int)) {
    return addMethod(name, ArgKind::Int, [fn](Component& c, const Value& v) {
      (static_cast<T&>(c).*fn)(std::get<int>(v));
    });
  }
  ClassBuilder& method(const char* name, void (T::*fn)(float)) {
    return addMethod(name, ArgKind::Float, [fn](Component& c, const Value& v) {
      (static_cast<T&>(c).*fn)(std::get<float>(v));
    });
  }
  ClassBuilder& method(const char* name, void (T::*fn)(bool)) {
    return addMethod(name, ArgKind::Bool, [fn](Component& c, const Value& v) {
      (static_cast<T&>(c).*fn)(std::get<bool>(v));
    });
  }
  ClassBuilder& method(const char* name, void (T::*fn)(const std::string&)) {
    return addMethod(name, ArgKind::String, [fn](Component& c, const Value& v) {
      (static_cast<T&>(c).*fn)(std::get<std::string>(v));
    });
  }
  ClassBuilder& method(const char* name, void (T::*fn)(Object*)) {
    return addMethod(name, ArgKind::Object, [fn](Component& c, const Value& v) {
      (static_cast<T&>(c).*fn)(std::get<Ref<Object>>(v).get());
    });
  }
  // Present on every object already (the transform): scene data cannot add it.
  ClassBuilder& notAddable() {
    info_.create = nullptr;
    return *this;
  }

  // A timed routine reachable by name (started by name, or by a binding).
  ClassBuilder& routine(const char* name, Routine (T::*fn)());

  template <class S>
  ClassBuilder& statik(const char* name, S* variable) {
    S initial = *variable;
    info_.statics.push_back(StaticInfo{
        name, [variable] { return Json(FieldTraits<S>::write(*variable)); },
        [variable, initial] { *variable = initial; }});
    return *this;
  }

 private:
  ClassBuilder& addMethod(const char* name, ArgKind arg,
                          std::function<void(Component&, const Value&)> call) {
    MethodInfo m;
    m.name = name;
    m.arg = arg;
    m.call = std::move(call);
    info_.methods.push_back(std::move(m));
    return *this;
  }
  ClassInfo& info_;
};

#define AERO_CONCAT_INNER(a, b) a##b
#define AERO_CONCAT(a, b) AERO_CONCAT_INNER(a, b)

// Registers a class in one block in its own .cpp:
//   AERO_REGISTER(Loadings, Behaviour) { c.field("speed", &Loadings::speed); ... }
#define AERO_REGISTER(Class, Parent)                                                   \
  static void AERO_CONCAT(aero_register_, Class)(::aero::ClassBuilder<Class> & c);     \
  static const bool AERO_CONCAT(aero_registered_, Class) = [] {                        \
    ::aero::ClassBuilder<Class> builder(#Class, #Parent);                              \
    AERO_CONCAT(aero_register_, Class)(builder);                                       \
    return true;                                                                       \
  }();                                                                                 \
  static void AERO_CONCAT(aero_register_, Class)([[maybe_unused]] ::aero::ClassBuilder<Class> & c)

}  // namespace aero
