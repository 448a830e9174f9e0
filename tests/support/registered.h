#pragma once
// What scene data needs of a component class: the class, a behaviour, its fields by name, the
// parameterless methods and the routines it reaches by name.

#include <string>
#include <vector>

namespace aero::test {

struct RegisteredBehaviour {
  const char* cls;
  std::vector<std::string> fields;  // every registered field, sorted
  std::vector<std::string> methods;
  std::vector<std::string> routines = {};
};

// Adds a failure for every name the registry lacks or registers otherwise.
void expectRegistered(const RegisteredBehaviour& want);

}  // namespace aero::test
