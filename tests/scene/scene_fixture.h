/*
 * Gives each scene test a data folder of its own and helpers to write scenes and templates there
 * or build a scene straight from JSON text. SetUp switches the data folder before a test writes to
 * it, and TearDown puts the old one back. The template cache is emptied at both ends, so templates
 * of one test cannot reach the next.
 */
#pragma once
// Scene tests: a temporary project folder with scenes/ and scenes/templates/.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/assets.h"
#include "platform/scene/scene_file.h"
#include "platform/scene/scene_manager.h"
#include "support/harness.h"

namespace aero::test {

class SceneTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    oldData_ = dataDir();
    // The process id and test name keep test processes running side by side out of each other's
    // files.
    dir_ = std::filesystem::temp_directory_path() /
           ("aero-scene-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_ / "scenes" / "templates");
    setDataDir(dir_);
    clearTemplateCache();
    setTagList({"Untagged", "Player", "Finish", "Water"});
  }
  void TearDown() override {
    EngineTest::TearDown();
    clearTemplateCache();
    setDataDir(oldData_);
    std::filesystem::remove_all(dir_);
  }
  void writeScene(const std::string& name, const std::string& json) {
    std::ofstream(dir_ / "scenes" / (name + ".json")) << json;
  }
  void writeTemplate(const std::string& name, const std::string& json) {
    std::ofstream(dir_ / "scenes" / "templates" / (name + ".json")) << json;
  }
  void useBuildList(std::vector<std::string> names) {
    SceneManager::get().setBuildList(std::move(names), dir_ / "scenes");
  }
  SceneLoadResult build(const std::string& json) {
    // The tests look for this file name in error messages.
    return buildSceneText(json, "test.json", "Test", 0);
  }
  std::filesystem::path dir_;
  std::filesystem::path oldData_;
};

}  // namespace aero::test
