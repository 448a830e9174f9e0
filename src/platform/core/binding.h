#pragma once
// Bindings: a target component, one of its registered methods and an optional argument, as
// buttons, sliders, scroll views and pointer handlers carry them in scene data:
//   {"target": "Canvas/Menu", "component": "MenuManager", "method": "Trainning_Mode"}

#include <string>
#include <vector>

#include "platform/core/object.h"

namespace aero {

struct Binding {
  Ref<Component> target;
  const MethodInfo* method = nullptr;
  Value arg;
  // Calls the method (with `dynamicArg` when the binding has no argument of its own and the
  // method takes one); a missing target is logged once and skipped.
  void invoke(const Value& dynamicArg = {}) const;
};

// Every binding in order.
using Event = std::vector<Binding>;
void invokeAll(const Event& event, const Value& dynamicArg = {});

template <>
struct FieldTraits<Binding> {
  static FieldType type() { return {FieldKind::Binding, {}, {}}; }
  static void read(Binding& b, const Json& j, LoadContext& ctx);
  static Json write(const Binding& b);
};

template <>
struct RefRemap<Binding> {
  static void apply(Binding& b, const Remap& m) {
    RefRemap<Ref<Component>>::apply(b.target, m);
    if (auto* o = std::get_if<Ref<Object>>(&b.arg)) RefRemap<Ref<Object>>::apply(*o, m);
  }
};

}  // namespace aero
