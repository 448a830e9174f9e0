#pragma once
// The project's own scenes (scenes/build.json, Boot.json, MainMenu.json) run through the engine
// loop, driven by taps on their buttons the way a player reaches them.

#include <stdexcept>
#include <string>
#include <typeinfo>

#include "platform/core/object.h"
#include "support/harness.h"

namespace aero::test {

class RealScenesTest : public EngineTest {
 protected:
  void SetUp() override;

  // Loads a scene of the build list at once; fails the test when it does not load.
  void open(const std::string& name);
  // The object at a path from the active scene's roots, inactive ones included. A path the
  // scene lacks throws, which fails the test with the path.
  Object* at(const std::string& path);
  // The first T on the object at that path; throws when there is none.
  template <class T>
  T& the(const std::string& path) {
    if (T* c = at(path)->getComponent<T>()) return *c;
    throw std::runtime_error("\"" + path + "\" has no " + typeid(T).name());
  }
  bool shown(const std::string& path);  // active in the hierarchy
  // Whether a finger on the element's centre reaches it: it is shown, on screen, and the
  // top-most thing under that point belongs to it.
  ::testing::AssertionResult reachable(const std::string& path);
  // A player's tap on the centre of the element: the element must be on screen and the
  // top-most thing under that point must belong to it. Two frames: press, release.
  void tap(const std::string& path);
  // Steps frames until the active scene's build index is `buildIndex`; false after
  // `maxFrames` frames without it.
  bool stepUntilScene(int buildIndex, int maxFrames);
  // The errors logged since the test started, joined for a failure message.
  static std::string errorsText();

  // A service may join from inside another's hook while the loop walks its services (the
  // animation service, when a tap shows the run's first Animator). Unless a test turns this
  // off to take that path, the animation service joins before the first frame.
  bool joinAnimationServiceFirst_ = true;
};

}  // namespace aero::test
