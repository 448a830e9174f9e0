/*
 * Turns scene data into a call on a component and makes that call. Reading resolves the path,
 * class and method names once into a handle, a method pointer and an argument, so a wrong name
 * fails while the scene loads and not when a button is pressed. Invoking then only checks that the
 * target still exists, picks the argument and either starts a routine or calls the method.
 */
#include "platform/core/binding.h"

#include "platform/core/log.h"

namespace aero {

void Binding::invoke(const Value& dynamicArg) const {
  Component* c = target.get();
  if (!c || !method) {
    logErrorOnce("binding to " + std::string(method ? method->name : "?") +
                 " has no target (destroyed or unset)");
    return;
  }
  // A routine is started by name through its Behaviour, so it ends when that behaviour is
  // disabled. Neither argument is passed on.
  if (method->isRoutine) {
    if (auto* b = dynamic_cast<Behaviour*>(c)) b->startRoutine(method->name);
    return;
  }
  // The binding's own argument wins: with arg 3 in the scene data, a slider that sends 0.5 still
  // calls the method with 3.
  const Value& use = std::holds_alternative<std::monostate>(arg) ? dynamicArg : arg;
  if (!method->invoke(*c, use))
    logErrorOnce("binding " + c->className() + "." + method->name + " on " +
                 c->object()->path() + ": argument does not fit");
}

void invokeAll(const Event& event, const Value& dynamicArg) {
  // A binding may change the list's owner; call a copy.
  Event copy = event;
  for (const Binding& b : copy) b.invoke(dynamicArg);
}

// Every check comes before the first write to b, so a FieldError leaves the binding as it was.
void FieldTraits<Binding>::read(Binding& b, const Json& j, LoadContext& ctx) {
  if (!j.is_object()) throw FieldError("expected a binding {target, component, method}, got " + j.dump());
  for (auto& [key, _] : j.items())
    if (key != "target" && key != "component" && key != "method" && key != "arg")
      throw FieldError("unknown binding key \"" + key + "\"");
  if (!j.contains("target") || !j["target"].is_string())
    throw FieldError("binding needs \"target\": an object path");
  if (!j.contains("component") || !j["component"].is_string())
    throw FieldError("binding needs \"component\": a class name");
  if (!j.contains("method") || !j["method"].is_string())
    throw FieldError("binding needs \"method\": a method name");
  std::string path = j["target"].get<std::string>();
  std::string cls = j["component"].get<std::string>();
  std::string method = j["method"].get<std::string>();
  const ClassInfo* info = Registry::get().find(cls);
  if (!info) throw FieldError("binding names unknown class \"" + cls + "\"");
  const MethodInfo* m = info->findMethod(method);
  if (!m) throw FieldError("class " + cls + " has no method \"" + method + "\"");
  Object* o = ctx.resolveObject(path);
  if (!o) throw FieldError("binding target: no object at path \"" + path + "\"");
  Component* c = o->getComponent(*info);
  if (!c) throw FieldError("binding target \"" + path + "\" has no " + cls);
  Value arg;
  if (j.contains("arg")) {
    const Json& a = j["arg"];
    switch (m->arg) {
      case ArgKind::Int:
        // A JSON 2.0 is refused here because it is stored as a float, while the Float case below
        // takes both 2 and 2.5.
        if (!a.is_number_integer()) throw FieldError(cls + "." + method + " takes an int argument");
        arg = a.get<int>();
        break;
      case ArgKind::Float:
        if (!a.is_number()) throw FieldError(cls + "." + method + " takes a float argument");
        arg = a.get<float>();
        break;
      case ArgKind::Bool:
        if (!a.is_boolean()) throw FieldError(cls + "." + method + " takes a bool argument");
        arg = a.get<bool>();
        break;
      case ArgKind::String:
        if (!a.is_string()) throw FieldError(cls + "." + method + " takes a text argument");
        arg = a.get<std::string>();
        break;
      case ArgKind::Object: {
        // null leaves arg empty, which invoke() treats as no argument of its own: the caller's
        // dynamic argument is used.
        if (a.is_null()) break;
        if (!a.is_string()) throw FieldError(cls + "." + method + " takes an object path argument");
        Object* target = ctx.resolveObject(a.get<std::string>());
        if (!target) throw FieldError("binding argument: no object at path " + a.dump());
        arg = Ref<Object>(target);
        break;
      }
      case ArgKind::None:
        throw FieldError(cls + "." + method + " takes no argument");
    }
  }
  b.target = c;
  b.method = m;
  b.arg = std::move(arg);
}

Json FieldTraits<Binding>::write(const Binding& b) {
  Component* c = b.target.get();
  return Json{{"target", c ? Json(c->object()->path()) : Json(nullptr)},
              {"component", c ? Json(c->className()) : Json(nullptr)},
              {"method", b.method ? Json(b.method->name) : Json(nullptr)}};
}

}  // namespace aero
