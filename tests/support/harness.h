#pragma once
// The test harness: a fresh engine per test, frames stepped by hand with a chosen frame
// time, objects built in code.

#include <gtest/gtest.h>

#include <string>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace aero::test {

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Runs `frames` frames of `dt` seconds of real time each.
  void step(int frames = 1, double dt = 1.0 / 60.0);
  // A new root object (or child), created at once.
  Object* make(const std::string& name, Object* parent = nullptr);
  template <class T>
  T* add(Object* o) {
    return o->addComponent<T>();
  }
  Engine& eng() { return Engine::get(); }
};

}  // namespace aero::test
