// The menu's buttons: modes, levels, the level page opened from the hangar, navigation
// between panels, the sound switch and quitting.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "menus_main/menu_fixture.h"
#include "platform/device/device.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/scene_manager.h"

namespace aero::test {
namespace {

using device::Orientation;

using Buttons = MenuTest;

TEST_F(Buttons, ModeButtonsStoreTheModeAndOpenTheHangar) {
  // Number 9 has its own test below, because AirPortJam opens no hangar.
  const std::pair<const char*, int> modes[] = {
      {"Trainning_Mode", 1}, {"ClassicMode", 2},   {"Rescue_Mode", 3},
      {"TowChainMode", 4},   {"AirPlaneStunt", 5}, {"Modern_Mode", 6},
      {"TowChainModeLightTrigger", 8},
  };
  startMenu();
  for (auto [method, number] : modes) {
    SCOPED_TRACE(method);
    // Each press hides the mode panel and opens the hangar, so the state is put back by hand and
    // every row has to make the change itself.
    setShown("Mode_selection", true);
    setShown("HeliSelection", false);
    setShown("HeliEnvoirment", false);
    clearClick();
    press(method);
    EXPECT_EQ(Prefs::global().getInt("ModeSelect"), number);
    EXPECT_FALSE(shown("Mode_selection"));
    EXPECT_TRUE(shown("HeliSelection"));
    EXPECT_TRUE(shown("HeliEnvoirment"));
    EXPECT_TRUE(shown("_3dCanvas"));
    EXPECT_TRUE(clicked());
  }
}

TEST_F(Buttons, AirportJamSwitchesToThePortraitCanvasWithoutHangar) {
  startMenu();
  // Opens Mode_selection first, so that the check that AirPortJam hides it has something to show.
  press("StartBtn");
  clearClick();
  press("AirPortJam");
  EXPECT_EQ(Prefs::global().getInt("ModeSelect"), 9);
  EXPECT_FALSE(shown("Mode_selection"));
  EXPECT_FALSE(shown("_3dCanvas"));
  EXPECT_TRUE(shown("_2dCanvas"));
  EXPECT_FALSE(shown("HeliSelection"));
  EXPECT_FALSE(shown("HeliEnvoirment"));
  EXPECT_EQ(device::orientation(), Orientation::Portrait);
  EXPECT_TRUE(clicked());

  // The way back has to undo both the canvas switch and the screen orientation, and it returns to
  // the mode panel, not to the title.
  press("_2dBackMode");
  EXPECT_FALSE(shown("_2dCanvas"));
  EXPECT_TRUE(shown("_3dCanvas"));
  EXPECT_TRUE(shown("Mode_selection"));
  EXPECT_EQ(device::orientation(), Orientation::LandscapeLeft);
}

TEST_F(Buttons, LevelButtonsWriteTheirModesCurrentLevelKey) {
  const std::pair<const char*, const char*> buttons[] = {
      {"Classic_Lvls", "NewLevels"},       {"Trainnig_Lvls", "T_NewLevels"},
      {"Rescue_Lvls", "R_NewLevels"},      {"Modern_Lvls", "M_NewLevels"},
      {"TowChain_Lvls", "TC_NewLevels"},   {"TowChain_Light_Lvls", "TC_Light_NewLevels"},
      {"Stunt_Lvls", "AS_NewLevels"},      {"AJ_Lvls", "AJ_NewLevels"},
  };
  startMenu();
  std::map<std::string, int> expected;
  // startMenu has already run one frame, which raises each unset level key to 1, so 1 is the value
  // of the keys that no button has touched yet.
  for (auto [method, key] : buttons) expected[key] = 1;  // floored by the first frame
  // The level is raised before each press, so the buttons write 4 to 11. With no value used twice,
  // a number that lands in the wrong key is noticed.
  int level = 3;
  for (auto [method, key] : buttons) {
    SCOPED_TRACE(method);
    press(method, ++level);
    expected[key] = level;
    // All eight keys are compared after every press, which proves that a button writes its own key
    // and leaves the others alone.
    for (const auto& [k, v] : expected) EXPECT_EQ(Prefs::global().getInt(k), v) << k;
  }
}

TEST_F(Buttons, PuzzleLevelButtonLeavesThePageForItsRouter) {
  startMenu();
  press("AirPortJam");
  press("Novice");
  EXPECT_FALSE(shown("_2Mod_Selct"));
  EXPECT_TRUE(shown("LevelSel_AJ"));
  // Unlike the landscape pages, which wait for PlayLvlBtn, this button goes on by itself: it hides
  // its page and shows the portrait loading panel in the same press.
  press("AJ_Lvls", 6);
  EXPECT_FALSE(shown("LevelSel_AJ"));
  EXPECT_TRUE(shown("_2dLoading"));
  EXPECT_FALSE(shown("loading_pnl1"));
  EXPECT_EQ(Prefs::global().getInt("AJ_NewLevels"), 6);
}

TEST_F(Buttons, APuzzleLevelButtonClearsAPickOfThePuzzlesOwnSelectionScreen) {
  startMenu();
  // "Mode" is a different key from "ModeSelect". It is set to 1 first, so the 0 read below has to
  // come from the press.
  Prefs::global().setInt("Mode", 1);
  press("AJ_Lvls", 4);
  EXPECT_EQ(Prefs::global().getInt("Mode"), 0);
}

TEST_F(Buttons, PlayShowsTheLandscapeRouter) {
  startMenu();
  // No mode or level is picked before this press, so showing the panel does not depend on either.
  press("PlayLvlBtn");
  EXPECT_TRUE(shown("loading_pnl1"));
  EXPECT_FALSE(shown("_2dLoading"));
}

struct PageCase {
  int mode;
  const char* page;  // nullptr: no page for that number
  // True where the button leaves LevelSel_AJ as it finds it. That holds for modes 1, 2 and 3,
  // which hide the other landscape pages only, and for 0 and 7, which hide none.
  bool puzzlePageKept;
};

TEST_F(Buttons, HangarStartOpensThePageOfTheStoredMode) {
  // In the row for mode 9 the puzzle page is the target itself, so it is expected to show although
  // its last column is false.
  const PageCase cases[] = {
      {2, "LevelSelectionPnl", true}, {1, "LevelSel_Trainy", true},
      {3, "LevelSel_Rescue", true},   {4, "LevelSel_TowChain", false},
      {5, "LevelSel_Stunt", false},   {6, "LevelSel_Modern", false},
      {8, "LevelSel_TowChainlight_trigger", false}, {9, "LevelSel_AJ", false},
      {0, nullptr, true},             {7, nullptr, true},
  };
  startMenu();
  for (const PageCase& c : cases) {
    SCOPED_TRACE(c.mode);
    Prefs::global().setInt("ModeSelect", c.mode);
    // Every page up, so that what the button hides shows.
    for (const char* p : kAllLevelPages) setShown(p, true);
    setShown("HeliSelection", true);
    setShown("HeliEnvoirment", true);
    clearClick();
    press("Heli_StartBtn");

    for (const char* p : kAllLevelPages) {
      // With all pages up before the press, mode 4 must leave only LevelSel_TowChain, while mode 2
      // leaves LevelSelectionPnl and LevelSel_AJ. For a number without a page nothing is hidden,
      // so all eight stay up.
      bool expected = c.page ? std::string_view(p) == c.page : true;
      if (std::string_view(p) == "LevelSel_AJ" && c.puzzlePageKept) expected = true;
      EXPECT_EQ(shown(p), expected) << p;
    }
    // The hangar closes in every row, also for 0 and 7, where no page is chosen.
    EXPECT_FALSE(shown("HeliSelection"));
    EXPECT_FALSE(shown("HeliEnvoirment"));
    EXPECT_TRUE(clicked());
  }
}

// One button press with the panels it must show and hide. Panels in neither list are not checked.
struct NavCase {
  const char* method;
  std::vector<const char*> before;  // shown before the press (others as the test left them)
  std::vector<const char*> shownAfter;
  std::vector<const char*> hiddenAfter;
  bool click;
};

TEST_F(Buttons, NavigationShowsAndHidesItsPanels) {
  // The rows share one scene and run in order, so each row names in its second column what has to
  // be up for its press to be meaningful. LevelBackBtn lists all eight pages because it hides them
  // whatever the mode is.
  const std::vector<NavCase> cases = {
      {"StartBtn", {"MainMenuPnl"}, {"Mode_selection"}, {"MainMenuPnl"}, true},
      {"Mode_Back", {"Mode_selection"}, {"MainMenuPnl"}, {"Mode_selection"}, true},
      {"HeliBackBtn", {"HeliSelection", "HeliEnvoirment"}, {"Mode_selection"}, {"HeliSelection", "HeliEnvoirment"}, false},
      {"LevelBackBtn",
       {"LevelSelectionPnl", "LevelSel_Trainy", "LevelSel_Rescue", "LevelSel_Modern", "LevelSel_TowChain",
        "LevelSel_TowChainlight_trigger", "LevelSel_Stunt", "LevelSel_AJ"},
       {"Mode_selection"},
       {"LevelSelectionPnl", "LevelSel_Trainy", "LevelSel_Rescue", "LevelSel_Modern", "LevelSel_TowChain",
        "LevelSel_TowChainlight_trigger", "LevelSel_Stunt", "LevelSel_AJ"},
       true},
      {"Novice", {"_2Mod_Selct"}, {"LevelSel_AJ"}, {"_2Mod_Selct"}, false},
      {"_2dBackLvl", {"LevelSel_AJ"}, {"_2Mod_Selct"}, {"LevelSel_AJ"}, false},
      {"Setting_Btn", {}, {"SettingPnl"}, {}, true},
      {"SettingBackBtn", {"SettingPnl"}, {}, {"SettingPnl"}, true},
      {"QuitBtn", {}, {"QuitPnl"}, {}, true},
      {"NoBtn", {"QuitPnl"}, {}, {"QuitPnl"}, true},
      {"More_PnlActive", {}, {"MoreGames_pnl"}, {}, true},
      {"CrossMore_Games", {"MoreGames_pnl"}, {}, {"MoreGames_pnl"}, false},
      {"Rate_PnlActive", {}, {"RateUs_Pnl"}, {}, false},
      {"CrossRateUs", {"RateUs_Pnl"}, {}, {"RateUs_Pnl"}, false},
  };
  startMenu();
  for (const NavCase& c : cases) {
    SCOPED_TRACE(c.method);
    // Panels that the press must show are hidden first and those it must hide are shown, so a
    // button that does nothing fails its row.
    for (const char* p : c.shownAfter) setShown(p, false);
    for (const char* p : c.before) setShown(p, true);
    clearClick();
    press(c.method);
    for (const char* p : c.shownAfter) EXPECT_TRUE(shown(p)) << p;
    for (const char* p : c.hiddenAfter) EXPECT_FALSE(shown(p)) << p;
    // The silent buttons are checked as well: a false here means that the press must not start the
    // sound.
    EXPECT_EQ(clicked(), c.click);
  }
  EXPECT_TRUE(loggedErrors().empty());
}

TEST_F(Buttons, StartTurnsTheScreenToLandscape) {
  startMenu();
  // Turned to portrait after the menu has started, so the landscape value read below can only come
  // from StartBtn.
  device::setOrientation(Orientation::Portrait);
  press("StartBtn");
  EXPECT_EQ(device::orientation(), Orientation::LandscapeLeft);
}

TEST_F(Buttons, YesQuitsTheApplication) {
  startMenu();
  // Pressed first to show that closing the question does not request a quit, since the request
  // could not be told apart after YesBtn.
  press("NoBtn");
  EXPECT_FALSE(eng().quitRequested());
  press("YesBtn");
  EXPECT_TRUE(eng().quitRequested());
}

TEST_F(Buttons, SoundSwitchPausesTheListenerAndStoresTheChoice) {
  startMenu();
  press("SoundOff");
  EXPECT_FALSE(shown("Sound"));
  EXPECT_TRUE(AudioListener::paused());
  // Off is stored as 2 and on as 1. A key that was never written reads 0, so off stays distinct
  // from no choice at all.
  EXPECT_EQ(Prefs::global().getInt("Sounds"), 2);
  EXPECT_EQ(Prefs::global().getInt("Sound"), 0) << "the puzzle's own switch is another key";

  press("SoundOn");
  EXPECT_TRUE(shown("Sound"));
  EXPECT_FALSE(AudioListener::paused());
  EXPECT_EQ(Prefs::global().getInt("Sounds"), 1);
  EXPECT_EQ(Prefs::global().getInt("Sound"), 0);
}

TEST_F(Buttons, ComingBackToTheMenuAfterSoundOffPlaysSoundAgain) {
  useScenes({{"Boot", R"({"objects": []})"}, {"MainMenu", menuScene()}, {"Level", R"({"objects": []})"}});
  ASSERT_TRUE(SceneManager::get().loadNow("MainMenu"));
  menu_ = find<MenuManager>();
  step();
  press("SoundOff");
  ASSERT_TRUE(SceneManager::get().loadNow("Level"));
  step();
  // The pause belongs to the listener and not to the menu scene, so it is still in force in the
  // level.
  EXPECT_TRUE(AudioListener::paused());
  ASSERT_TRUE(SceneManager::get().loadNow("MainMenu"));
  // No step() has run since the load, so the sound is back before the menu's first frame. The
  // stored choice stays 2: coming back lifts the pause without rewriting the pref.
  EXPECT_FALSE(AudioListener::paused());
  EXPECT_EQ(Prefs::global().getInt("Sounds"), 2);
}

}  // namespace
}  // namespace aero::test
