#pragma once
// Shared pieces of the shell tests: scene texts and a fixture that starts from a named scene of
// a build list.

#include <string>
#include <utility>
#include <vector>

#include "platform/prefs/prefs.h"
#include "platform/scene/scene_manager.h"
#include "support/harness.h"

namespace aero::test {

// A scene holding one root object named `marker`, so a test can tell scenes apart.
inline std::string markerScene(const std::string& marker) {
  return R"({"objects": [{"name": ")" + marker + R"("}]})";
}

class ShellTest : public EngineTest {
 protected:
  // Installs the build list and loads `first` at once, as the runner does at start-up.
  void start(const std::vector<std::pair<std::string, std::string>>& scenesAndJson, const std::string& first) {
    useScenes(scenesAndJson);
    ASSERT_TRUE(scenes().loadNow(first)) << first;
  }
  Prefs& prefs() { return Prefs::global(); }
  // A root of the active scene, or an object under it ("Canvas/Panel"), inactive ones included.
  Object* object(const std::string& path) {
    auto slash = path.find('/');
    Object* root = eng().activeScene().root(path.substr(0, slash));
    if (!root || slash == std::string::npos) return root;
    return root->findChild(path.substr(slash + 1));
  }
};

}  // namespace aero::test
