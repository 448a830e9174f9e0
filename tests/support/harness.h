#pragma once
// The test harness: a fresh engine per test, frames stepped by hand with a chosen frame
// time, objects built in code.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics2d/physics2d.h"

namespace aero::test {

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Runs `frames` frames of `dt` seconds of real time each.
  void step(int frames = 1, double dt = 1.0 / 60.0);
  // A new root object (or child), created at once.
  Object* make(const std::string& name, Object* parent = nullptr);
  // A new root object at `pos` with a 2D box of `size` (a static solid, or a trigger area).
  BoxCollider2D* box2D(const std::string& name, Vec2 pos, Vec2 size, bool trigger);
  // Builds a scene from JSON text (the scene-file form) and makes it the active scene;
  // fails the test with the loader's messages when it does not build.
  void loadScene(const std::string& json, const std::string& name = "Test", int buildIndex = 0);
  // Sets a build list whose scenes are the given JSON texts, kept in a temporary folder, so
  // that components can load scenes by name or index.
  void useScenes(const std::vector<std::pair<std::string, std::string>>& namesAndJson);
  template <class T>
  T* find(bool includeInactive = true) {
    return eng().findComponent<T>(includeInactive);
  }
  template <class T>
  T* add(Object* o) {
    return o->addComponent<T>();
  }
  Engine& eng() { return Engine::get(); }
};

}  // namespace aero::test
