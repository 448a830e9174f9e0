// Start of the game on the real scenes: the boot bar seeds the store, fills and hands over to
// the main menu, whose first frame raises every current-level key.
#include <cmath>
#include <utility>
#include <vector>

#include "menu_scenes/real_scenes.h"
#include "menus/banner_png.h"
#include "platform/core/log.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/graphic.h"
#include "shell/loading_splash.h"

namespace aero::test {
namespace {

constexpr double kFrame = 1.0 / 60.0;

const char* const kAircraftKeys[] = {"Plan2", "Plan3", "Plan4", "Plan5", "Plan6"};
const char* const kCurrentLevelKeys[] = {"NewLevels",    "T_NewLevels", "R_NewLevels", "TC_NewLevels",
                                         "TC_Light_NewLevels", "AS_NewLevels", "M_NewLevels", "AJ_NewLevels"};

using BootTest = RealScenesTest;

TEST_F(BootTest, FirstRunSeedsTheStoreFillsTheBarAndOpensTheMenu) {
  auto& prefs = Prefs::global();
  ASSERT_TRUE(prefs.ints().empty() && prefs.strings().empty());
  open("Boot");
  ASSERT_EQ(SceneManager::get().activeBuildIndex(), 0);

  auto* splash = eng().findComponent<LoadingSplash>();
  ASSERT_NE(splash, nullptr) << "the boot scene has no LoadingSplash";
  ASSERT_GT(splash->speed, 0);
  Ref<Image> bar = &the<Image>("Canvas/Bar/Fill");
  ASSERT_EQ(splash->loadingbar.get(), at("Canvas/Bar/Fill")->transform());

  // Before the first frame nothing is written; the first frame seeds the first-run keys.
  EXPECT_TRUE(prefs.ints().empty());
  step(1, kFrame);
  for (const char* key : kAircraftKeys) EXPECT_EQ(prefs.getInt(key), 1) << key;
  EXPECT_EQ(prefs.getInt("Level"), 1);
  EXPECT_EQ(prefs.getInt("Sounds"), 1);
  EXPECT_FALSE(prefs.hasKey("Plan1")) << "aircraft 1 is never written";

  // The bar grows with the frame time and never shrinks until the menu takes over.
  const int expectedFrames = static_cast<int>(std::ceil(100.0 / splash->speed / kFrame));
  float last = bar->fillAmount;
  int frames = 1;
  while (SceneManager::get().activeBuildIndex() == 0 && frames < 3 * expectedFrames) {
    last = bar->fillAmount;
    step(1, kFrame);
    ++frames;
    if (bar) {
      EXPECT_GE(bar->fillAmount, last) << "frame " << frames;
    }
  }
  ASSERT_EQ(SceneManager::get().activeBuildIndex(), 1) << errorsText();
  EXPECT_EQ(SceneManager::get().activeName(), "MainMenu");
  EXPECT_FLOAT_EQ(last, 1.0f) << "the bar was not full when the menu loaded";
  EXPECT_GE(frames, expectedFrames);
  EXPECT_LE(frames, expectedFrames + 3);
  EXPECT_FALSE(bar) << "the boot scene outlived the switch";

  // The menu has been built but has not run a frame: the current-level keys are still absent.
  for (const char* key : kCurrentLevelKeys) EXPECT_FALSE(prefs.hasKey(key)) << key;
  step(1, kFrame);
  for (const char* key : kCurrentLevelKeys) EXPECT_EQ(prefs.getInt(key), 1) << key;
  EXPECT_TRUE(shown("Canvas/MainMenuPnl"));

  // The boot scene's banner art outlives the switch; the menu's own removed itself.
  int banners = 0;
  for (auto& r : eng().persistentScene().roots()) banners += r->getComponent<BannerPng>() != nullptr;
  EXPECT_EQ(banners, 1);
  ASSERT_TRUE(BannerPng::Instance);
  EXPECT_EQ(BannerPng::Instance->object()->scene(), &eng().persistentScene());
  EXPECT_EQ(eng().findComponent<BannerPng>(), BannerPng::Instance.get());
  EXPECT_TRUE(loggedErrors().empty()) << errorsText();
}

// Later starts on the store a first run left: the aircraft keys are written again every time,
// the first-run pair only when "Level" reads 0. Each row is applied to the store of the start
// before it.
struct LaterStart {
  const char* what;
  std::vector<std::pair<const char*, int>> before;  // keys written before the start
  int levelAfter, soundsAfter;
};
const LaterStart kLaterStarts[] = {
    {"aircraft 3 taken away, sound off", {{"Plan3", 0}, {"Sounds", 2}}, 1, 2},
    {"odd aircraft values, level 4 reached", {{"Plan2", -3}, {"Plan6", 7}, {"Plan4", 0}, {"Level", 4}}, 4, 2},
    {"level key back to 0", {{"Level", 0}, {"Plan5", 0}}, 1, 1},
};

TEST_F(BootTest, EveryStartRewritesTheAircraftKeysAndOnlyAFirstRunTheLevelAndSound) {
  auto& prefs = Prefs::global();
  open("Boot");
  ASSERT_TRUE(stepUntilScene(1, 600)) << errorsText();
  step(1);
  for (const LaterStart& c : kLaterStarts) {
    SCOPED_TRACE(c.what);
    for (const auto& [key, value] : c.before) prefs.setInt(key, value);
    open("Boot");
    step(1, kFrame);
    for (const char* key : kAircraftKeys) EXPECT_EQ(prefs.getInt(key), 1) << key;
    EXPECT_EQ(prefs.getInt("Level"), c.levelAfter);
    EXPECT_EQ(prefs.getInt("Sounds"), c.soundsAfter);
    ASSERT_TRUE(stepUntilScene(1, 600)) << errorsText();
    step(1);
  }
}

}  // namespace
}  // namespace aero::test
