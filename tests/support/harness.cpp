#include "support/harness.h"

#include "platform/prefs/prefs.h"
#include "platform/scene/scene_manager.h"

namespace aero::test {

void EngineTest::SetUp() {
  setLogVerbose(false);
  SceneManager::get().reset();
  Engine::get().reset();
  Prefs::global().reset();
  clearLoggedErrors();
}

void EngineTest::TearDown() {
  SceneManager::get().reset();
  Engine::get().reset();
  Prefs::global().reset();
}

void EngineTest::step(int frames, double dt) {
  for (int i = 0; i < frames; ++i) Engine::get().frame(dt);
}

Object* EngineTest::make(const std::string& name, Object* parent) {
  return Engine::get().createObject(name, parent);
}

}  // namespace aero::test
