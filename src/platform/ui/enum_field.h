#pragma once
// Enumerations in scene data: written by name ("Horizontal", "MiddleCenter"); an unknown name
// is a load error that lists the names allowed.

#include <string>
#include <utility>
#include <vector>

#include "platform/core/registry.h"

namespace aero {

// Specialise with `static const std::vector<std::pair<E, const char*>>& list();`.
template <class E>
struct EnumNames;

template <class E>
const char* enumName(E value) {
  for (auto& [v, name] : EnumNames<E>::list())
    if (v == value) return name;
  return "?";
}

template <class E>
struct EnumFieldTraits {
  static FieldType type() { return {FieldKind::String, {}, {}}; }
  static void read(E& v, const Json& j, LoadContext&) {
    std::string allowed;
    for (auto& [value, name] : EnumNames<E>::list()) {
      if (j.is_string() && j.get<std::string>() == name) {
        v = value;
        return;
      }
      allowed += allowed.empty() ? "" : ", ";
      allowed += name;
    }
    throw FieldError("expected one of " + allowed + ", got " + j.dump());
  }
  static Json write(const E& v) { return enumName(v); }
};

}  // namespace aero

// Makes E a field type; use inside namespace aero after EnumNames<E> is specialised.
#define AERO_ENUM_FIELD(E) \
  template <>              \
  struct FieldTraits<E> : EnumFieldTraits<E> {}
