/*
 * Compares one registered class with the names a test lists, stopping at the first missing class
 * or method, since later checks would dereference null.
 */
#include "support/registered.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "platform/core/registry.h"

namespace aero::test {

void expectRegistered(const RegisteredBehaviour& want) {
  SCOPED_TRACE(want.cls);
  const ClassInfo* cls = Registry::get().find(want.cls);
  ASSERT_NE(cls, nullptr);
  EXPECT_TRUE(cls->create);
  EXPECT_TRUE(cls->isA(*Registry::get().find("Behaviour")));
  std::vector<std::string> fields;
  for (const FieldInfo* f : cls->allFields()) fields.push_back(f->name);
  std::sort(fields.begin(), fields.end());
  // Fields must match exactly, so want.fields has to be sorted and complete, whereas methods and
  // routines not listed go unnoticed.
  EXPECT_EQ(fields, want.fields);
  for (const std::string& m : want.methods) {
    const MethodInfo* info = cls->findMethod(m);
    ASSERT_NE(info, nullptr) << m;
    EXPECT_EQ(info->arg, ArgKind::None);
    EXPECT_FALSE(info->isRoutine);
  }
  for (const std::string& m : want.routines) {
    const MethodInfo* info = cls->findMethod(m);
    ASSERT_NE(info, nullptr) << m;
    EXPECT_TRUE(info->isRoutine);
  }
}

}  // namespace aero::test
