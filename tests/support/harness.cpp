/*
 * Puts the engine into a known state around each test and fills it with objects or scenes on
 * request. SetUp and TearDown both reset the scene manager, engine and preferences singletons,
 * which the helpers then work on directly. Scenes come either from text built in memory or from
 * files written for the build list.
 */
#include "support/harness.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/audio/audio.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/scene_file.h"
#include "platform/scene/scene_manager.h"

namespace aero::test {

void EngineTest::SetUp() {
  setLogVerbose(false);
  SceneManager::get().reset();
  Engine::get().reset();
  audio::useNullBackend();  // tests never open the machine's sound device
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

BoxCollider2D* EngineTest::box2D(const std::string& name, Vec2 pos, Vec2 size, bool trigger) {
  Object* o = make(name);
  o->transform()->setPosition(Vec3(pos, 0));
  auto* c = o->addComponent<BoxCollider2D>();
  c->size = size;
  c->isTrigger = trigger;
  return c;
}

}  // namespace aero::test

namespace aero::test {

void EngineTest::loadScene(const std::string& json, const std::string& name, int buildIndex) {
  auto result = buildSceneText(json, name + ".json", name, buildIndex);
  if (!result.ok()) {
    std::string all;
    for (auto& e : result.errors) all += e + "\n";
    // FAIL returns from this function only: the scene is not switched and the calling test carries
    // on.
    FAIL() << "scene did not build:\n" << all;
  }
  Engine::get().switchScene(std::move(result.scene));
}

void EngineTest::useScenes(const std::vector<std::pair<std::string, std::string>>& namesAndJson) {
  // The process id keeps test processes running side by side out of each other's files.
  auto dir = std::filesystem::temp_directory_path() / ("aero-test-scenes-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::vector<std::string> names;
  for (auto& [name, json] : namesAndJson) {
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // setBuildList runs.
    std::ofstream(dir / (name + ".json")) << json;
    names.push_back(name);
  }
  SceneManager::get().setBuildList(std::move(names), dir);
}

}  // namespace aero::test
