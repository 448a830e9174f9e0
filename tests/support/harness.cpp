#include "support/harness.h"

namespace aero::test {

void EngineTest::SetUp() {
  setLogVerbose(false);
  Engine::get().reset();
  clearLoggedErrors();
}

void EngineTest::TearDown() { Engine::get().reset(); }

void EngineTest::step(int frames, double dt) {
  for (int i = 0; i < frames; ++i) Engine::get().frame(dt);
}

Object* EngineTest::make(const std::string& name, Object* parent) {
  return Engine::get().createObject(name, parent);
}

}  // namespace aero::test
