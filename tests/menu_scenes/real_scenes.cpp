/*
 * Loads the project's scenes into the test engine and turns object paths into checks and finger
 * input. SetUp() has to load the project before open() can load a scene by name. Every path goes
 * through at(), and tap() sends input only after reachable() accepts the element, so a covered
 * button fails the test instead of being pressed through its cover.
 */
#include "menu_scenes/real_scenes.h"

#include "platform/animation/player.h"
#include "platform/core/assets.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/ui.h"

namespace aero::test {

void RealScenesTest::SetUp() {
  EngineTest::SetUp();
  // The flag is read here, so a test has to change it before this SetUp() runs.
  if (joinAnimationServiceFirst_) anim::Service::get().join();
  ASSERT_TRUE(SceneManager::get().loadProject(dataDir())) << errorsText();
}

// A failed ASSERT leaves only this function; the calling test goes on unless it checks for the
// failure.
void RealScenesTest::open(const std::string& name) {
  ASSERT_TRUE(SceneManager::get().loadNow(name)) << errorsText();
  ASSERT_EQ(SceneManager::get().activeName(), name);
}

// "Canvas/QuitPnl/Yes" looks up the root "Canvas" and then its descendant "QuitPnl/Yes"; a path
// without a slash names a root.
Object* RealScenesTest::at(const std::string& path) {
  const auto slash = path.find('/');
  const std::string rootName = path.substr(0, slash);
  Object* root = eng().activeScene().root(rootName);
  Object* found = root && slash != std::string::npos ? root->findChild(path.substr(slash + 1)) : root;
  if (!found)
    throw std::runtime_error("no object \"" + path + "\" in scene \"" + SceneManager::get().activeName() + "\"");
  return found;
}

bool RealScenesTest::shown(const std::string& path) {
  return at(path)->activeInHierarchy();
}

::testing::AssertionResult RealScenesTest::reachable(const std::string& path) {
  Object* target = at(path);
  if (!target->activeInHierarchy()) return ::testing::AssertionFailure() << "\"" << path << "\" is not shown";
  const auto centre = ui::screenCenterOf(*target);
  if (!centre) return ::testing::AssertionFailure() << "\"" << path << "\" is not a UI element under a canvas";
  const Input& in = Input::get();
  if (centre->x < 0 || centre->y < 0 || centre->x > in.screenWidth() || centre->y > in.screenHeight())
    return ::testing::AssertionFailure() << "\"" << path << "\" is off the " << in.screenWidth() << "x"
                                         << in.screenHeight() << " screen at (" << centre->x << ", " << centre->y << ")";
  // Anything else under the finger covers the element and the player cannot reach it.
  Object* hit = ui::hitTest(*centre);
  // The hit may be a child, such as a button's label, so the walk goes up through its parents
  // until it meets the target.
  for (Object* o = hit; o; o = o->parent())
    if (o == target) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "a finger on \"" << path << "\" at (" << centre->x << ", " << centre->y
                                       << ") lands on " << (hit ? "\"" + hit->path() + "\"" : std::string("nothing"));
}

void RealScenesTest::tap(const std::string& path) {
  auto ok = reachable(path);
  if (!ok) {
    ADD_FAILURE() << "tap: " << ok.message();
    return;
  }
  Input::get().fingerDown(0, *ui::screenCenterOf(*at(path)));
  // Press and release get a frame each, so the loop sees the finger down before it lifts.
  step(1);
  Input::get().fingerUp(0);
  step(1);
}

bool RealScenesTest::stepUntilScene(int buildIndex, int maxFrames) {
  for (int i = 0; i < maxFrames && SceneManager::get().activeBuildIndex() != buildIndex; ++i) step(1);
  // Compared once more because the scene may arrive on the last allowed frame.
  return SceneManager::get().activeBuildIndex() == buildIndex;
}

std::string RealScenesTest::errorsText() {
  std::string all;
  for (const auto& e : loggedErrors()) all += "\n  " + e;
  return all.empty() ? "(no errors logged)" : "logged errors:" + all;
}

}  // namespace aero::test
