#pragma once
// A method argument as scene data, messages and button bindings carry it: nothing, or one
// int, float, bool, text or object.

#include <string>
#include <variant>

#include "platform/core/instance.h"

namespace aero {

class Object;

using Value = std::variant<std::monostate, int, float, bool, std::string, Ref<Object>>;

enum class ArgKind { None, Int, Float, Bool, String, Object };

const char* argKindName(ArgKind kind);
ArgKind argKindOf(const Value& value);

}  // namespace aero
