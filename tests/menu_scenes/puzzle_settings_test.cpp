// The airport-jam road on the portrait canvas, and the sound switches of the settings panel,
// on the real main menu.
#include <algorithm>

#include "menu_scenes/real_scenes.h"
#include "platform/ads/recording_ads.h"
#include "platform/audio/audio.h"
#include "platform/core/log.h"
#include "platform/device/device.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/controls.h"
#include "platform/ui/graphic.h"
#include "shell/loadings.h"

namespace aero::test {
namespace {

using device::Orientation;

// Gives the tests a screen that changes shape with the device. reachable() compares an element's
// centre with the input's screen size, so a centre at y = 1000 passes on the 720x1280 portrait
// screen but would count as off a 1280x720 one.
class PuzzleRoadTest : public RealScenesTest {
 protected:
  void SetUp() override {
    RealScenesTest::SetUp();
    // The screen turns with the device, as the window does on the desktop.
    device::setOrientationListener([](Orientation o) {
      if (o == Orientation::Portrait)
        Input::get().setScreenSize(720, 1280);
      else
        Input::get().setScreenSize(1280, 720);
    });
  }
};

// Follows the road from the main menu to the running puzzle scene, with the stored progress set
// before the menu opens.
TEST_F(PuzzleRoadTest, AirportJamTurnsToPortraitAndALevelButtonShowsItsRouter) {
  auto& prefs = Prefs::global();
  prefs.setInt("AJ_RedCircle", 3);
  prefs.setInt("AJ_NewLevels", 4);
  open("MainMenu");
  step(1);
  EXPECT_FALSE(shown("Canvas2D"));

  tap("Canvas/MainMenuPnl/StartBtn");
  EXPECT_EQ(device::orientation(), Orientation::LandscapeLeft);
  tap("Canvas/Mode_selection/AirPortJam");
  EXPECT_EQ(prefs.getInt("ModeSelect"), 9);
  EXPECT_EQ(device::orientation(), Orientation::Portrait);
  EXPECT_FALSE(shown("Canvas"));
  ASSERT_TRUE(shown("Canvas2D"));
  EXPECT_TRUE(shown("Canvas2D/_2Mod_Selct"));
  EXPECT_FALSE(shown("Canvas/HeliSelection")) << "the puzzle has no hangar";
  EXPECT_FALSE(shown("HeliEnvoirment"));

  tap("Canvas2D/_2Mod_Selct/Novice");
  ASSERT_TRUE(shown("Canvas2D/LevelSel_AJ"));
  EXPECT_FALSE(shown("Canvas2D/_2Mod_Selct"));
  // Levels 1 to 4 are open, the ring is on level 4.
  for (int i = 0; i < 15; ++i) {
    // The index counts from 0 and the buttons from 1, so i <= 3 means Level1 to Level4, and i == 3
    // is Level4. Closed levels must still be reachable; they just do not respond.
    const std::string button = "Canvas2D/LevelSel_AJ/Grid/Level" + std::to_string(i + 1);
    EXPECT_EQ(the<Button>(button).interactable, i <= 3) << button;
    EXPECT_TRUE(reachable(button));
    EXPECT_EQ(the<Image>(button + "/Ring").enabled(), i == 3) << button;
    EXPECT_EQ(at(button + "/Marker")->activeSelf(), i == 3) << button;
  }

  tap("Canvas2D/LevelSel_AJ/Grid/Level1");
  // Choosing a level overwrites the 4 stored at the start with the number of the tapped button.
  EXPECT_EQ(prefs.getInt("AJ_NewLevels"), 1);
  EXPECT_FALSE(shown("Canvas2D/LevelSel_AJ"));
  ASSERT_TRUE(shown("Canvas2D/_2dLoading"));

  // Its router fills its bar and takes the puzzle scene, level 1 enabled.
  auto* router = &the<Loadings>("Canvas2D/_2dLoading");
  // The speed is a divisor below, so zero has to stop the test here.
  ASSERT_GT(router->speed, 0);
  clearLoggedErrors();
  // The bar runs to 100 at `speed` units a second, at 60 frames a second. A speed of 50 gives 100
  // / 50 * 60 = 120 frames, and two more leave room for the scene change.
  const int frames = static_cast<int>(100 / router->speed * 60) + 2;
  // The loop ends on any change of scene or when the frames run out, so the name is checked
  // afterwards.
  for (int i = 0; i < frames && SceneManager::get().activeName() == "MainMenu"; ++i) step(1);
  ASSERT_EQ(SceneManager::get().activeName(), "CarEscapeGamePlay") << errorsText();
  Object* level = Engine::get().find("Level1");
  EXPECT_TRUE(level && level->activeInHierarchy());
  EXPECT_TRUE(loggedErrors().empty()) << errorsText();
}

// Each Back undoes one step. The last one must restore landscape as well as the other canvas, and
// it stops at the mode selection, not at the main panel.
TEST_F(PuzzleRoadTest, BackFromThePuzzleCanvasReturnsToLandscapeModeSelection) {
  open("MainMenu");
  step(1);
  tap("Canvas/MainMenuPnl/StartBtn");
  tap("Canvas/Mode_selection/AirPortJam");
  ASSERT_EQ(device::orientation(), Orientation::Portrait);
  tap("Canvas2D/_2Mod_Selct/Novice");
  tap("Canvas2D/LevelSel_AJ/Back");
  EXPECT_TRUE(shown("Canvas2D/_2Mod_Selct"));
  EXPECT_FALSE(shown("Canvas2D/LevelSel_AJ"));
  tap("Canvas2D/_2Mod_Selct/Back");
  EXPECT_EQ(device::orientation(), Orientation::LandscapeLeft);
  EXPECT_FALSE(shown("Canvas2D"));
  EXPECT_TRUE(shown("Canvas/Mode_selection"));
  EXPECT_FALSE(shown("Canvas/MainMenuPnl"));
}

using SettingsTest = RealScenesTest;

// The "Sounds" key holds 1 for on and 2 for off. The listener's pause state is checked beside it
// because the two can differ, as the end of the test shows.
TEST_F(SettingsTest, SoundOffPausesTheListenerAndSoundOnUndoesIt) {
  auto& prefs = Prefs::global();
  auto* ads = RecordingAds::install();
  prefs.setInt("Sounds", 1);
  open("MainMenu");
  step(1);
  ASSERT_FALSE(AudioListener::paused());

  ads->clear();
  tap("Canvas/MainMenuPnl/Settings");
  ASSERT_TRUE(shown("Canvas/SettingPnl"));
  EXPECT_EQ(ads->callTexts(), std::vector<std::string>{"showBanner(bottomRightLarge)"});
  EXPECT_TRUE(shown("Canvas/SettingPnl/SoundOn/Badge"));

  tap("Canvas/SettingPnl/SoundOff");
  EXPECT_EQ(prefs.getInt("Sounds"), 2);
  EXPECT_TRUE(AudioListener::paused());
  EXPECT_FALSE(shown("Canvas/SettingPnl/SoundOn/Badge"));
  EXPECT_FALSE(prefs.hasKey("Sound")) << "the puzzle's own sound key is another key";

  tap("Canvas/SettingPnl/SoundOn");
  EXPECT_EQ(prefs.getInt("Sounds"), 1);
  EXPECT_FALSE(AudioListener::paused());
  EXPECT_TRUE(shown("Canvas/SettingPnl/SoundOn/Badge"));

  // Sound is switched off again so that closing the panel and reopening the menu are both tried
  // from the off state.
  tap("Canvas/SettingPnl/SoundOff");
  tap("Canvas/SettingPnl/Close");
  EXPECT_FALSE(shown("Canvas/SettingPnl"));
  EXPECT_EQ(ads->callTexts().back(), "hideBanner(bottomRightLarge)");
  EXPECT_TRUE(AudioListener::paused());

  // Entering the menu again plays sound whatever the key holds; the key stays off.
  open("MainMenu");
  // No frame is stepped after open(), so the listener must already be running again once the load
  // itself is done.
  EXPECT_FALSE(AudioListener::paused());
  EXPECT_EQ(prefs.getInt("Sounds"), 2);
}

}  // namespace
}  // namespace aero::test
