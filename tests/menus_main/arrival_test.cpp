// Coming back to the menu: the return flags of the level managers open the right page before
// the first frame, and each flag is cleared only by the step that acts on it.
#include <algorithm>
#include <vector>

#include "flight/game_manager.h"
#include "ground/stunt_parking.h"
#include "ground/tow_chain_parking.h"
#include "menus_main/menu_fixture.h"
#include "platform/device/device.h"
#include "platform/prefs/prefs.h"
#include "puzzle/car_escape_game_play.h"
#include "shell/loadings.h"

namespace aero::test {
namespace {

using device::Orientation;

struct ArrivalCase {
  const char* label;
  // Points at a static flag of a level manager, so the test can set it before the menu opens and
  // read it afterwards.
  bool* flag;
  // Stored under ModeSelect before the menu opens.
  int mode;
  bool cleared;                    // false: the flag must survive the menu's start
  std::vector<const char*> shown;  // everything else checked below must be hidden
};

// The panels an arrival may touch; anything not in `shown` must read hidden afterwards
// (except the title and the landscape canvas, which start shown).
const char* const kArrivalPanels[] = {"MainMenuPnl", "Mode_selection", "_3dCanvas", "_2dCanvas",
                                      "_2Mod_Selct", "LevelSelectionPnl", "LevelSel_Trainy",
                                      "LevelSel_Rescue", "LevelSel_Modern", "LevelSel_TowChain",
                                      "LevelSel_TowChainlight_trigger", "LevelSel_Stunt", "LevelSel_AJ"};

// What is visible when no arrival is acted on.
const std::vector<const char*> kTitle = {"MainMenuPnl", "_3dCanvas", "_2Mod_Selct"};
const std::vector<const char*> kModeSelection = {"Mode_selection", "_3dCanvas", "_2Mod_Selct"};

// A level page takes the place of the title, while the other two entries stay as they are.
std::vector<const char*> page(const char* p) { return {p, "_3dCanvas", "_2Mod_Selct"}; }

// A return flag acts only together with a mode of its own: IsHelipnl of Game_Manager opens a page
// for 1, 2, 3 and 6, but with 4, 9 or 0 the title stays and the flag survives. The finished flags
// open the mode selection, and the row with mode 0 shows that tow-chain needs no matching mode.
// The puzzle return differs in keeping the title shown and using the other canvas.
std::vector<ArrivalCase> arrivalCases() {
  return {
      {"flight return, classic", &Game_Manager::IsHelipnl, 2, true, page("LevelSelectionPnl")},
      {"flight return, training", &Game_Manager::IsHelipnl, 1, true, page("LevelSel_Trainy")},
      {"flight return, rescue", &Game_Manager::IsHelipnl, 3, true, page("LevelSel_Rescue")},
      {"flight return, modern", &Game_Manager::IsHelipnl, 6, true, page("LevelSel_Modern")},
      {"flight return, tow-chain mode", &Game_Manager::IsHelipnl, 4, false, kTitle},
      {"flight return, puzzle mode", &Game_Manager::IsHelipnl, 9, false, kTitle},
      {"flight return, no mode", &Game_Manager::IsHelipnl, 0, false, kTitle},
      {"puzzle return", &CarEscapeGamePlay::IsHelipnl_2d, 9, true,
       {"MainMenuPnl", "_2dCanvas", "LevelSel_AJ"}},
      {"puzzle return, classic mode", &CarEscapeGamePlay::IsHelipnl_2d, 2, false, kTitle},
      {"tow-chain return, day", &TowChainParking::IsHelipnl, 4, true, page("LevelSel_TowChain")},
      {"tow-chain return, night", &TowChainParking::IsHelipnl, 8, true, page("LevelSel_TowChainlight_trigger")},
      {"tow-chain return, stunt mode", &TowChainParking::IsHelipnl, 5, false, kTitle},
      {"tow-chain finished", &TowChainParking::nextt, 4, true, kModeSelection},
      {"tow-chain finished, any mode", &TowChainParking::nextt, 0, true, kModeSelection},
      {"puzzle finished", &CarEscapeGamePlay::nextt_2d, 9, true, kModeSelection},
      {"stunt return", &StuntParking::IsHelipnl, 5, true, page("LevelSel_Stunt")},
      {"stunt return, tow-chain mode", &StuntParking::IsHelipnl, 4, false, kTitle},
      {"stunt finished", &StuntParking::nextt, 5, true, kModeSelection},
  };
}

using Arrival = MenuTest;

// Each case starts from a reset engine and store, with one flag and one mode set. The flag is put
// back to false at the end of the case, because the rows that expect it to survive would otherwise
// pass it on to the next one.
TEST_F(Arrival, ReturnFlagsOpenTheirPageAndAreClearedWhenActedOn) {
  for (const ArrivalCase& c : arrivalCases()) {
    SCOPED_TRACE(c.label);
    eng().reset();
    Prefs::global().reset();
    Prefs::global().setInt("ModeSelect", c.mode);
    *c.flag = true;
    // Opens the menu without running a frame, so the check below can show that creation alone
    // leaves the flag set. The step after it runs the first frame, which acts on the flag.
    openMenu();
    EXPECT_TRUE(*c.flag) << "acted on before the first frame";
    step();

    EXPECT_EQ(*c.flag, !c.cleared);
    for (const char* p : kArrivalPanels) {
      // The string_view makes the search compare the text of the names and not the addresses of
      // the literals.
      const bool expected = std::ranges::find(c.shown, std::string_view(p)) != c.shown.end();
      EXPECT_EQ(shown(p), expected) << p;
    }
    *c.flag = false;
  }
}

TEST_F(Arrival, FinishedModesTurnTheScreenToLandscape) {
  for (bool* flag : {&TowChainParking::nextt, &CarEscapeGamePlay::nextt_2d, &StuntParking::nextt}) {
    eng().reset();
    // Starting from portrait makes the turn visible; a screen already in landscape would pass
    // without one.
    device::setOrientation(Orientation::Portrait);
    *flag = true;
    startMenu();
    EXPECT_EQ(device::orientation(), Orientation::LandscapeLeft);
    EXPECT_TRUE(clicked()) << "the mode selection opens as its start button does";
  }
}

// Mode 2 with this flag would open LevelSelectionPnl if set before the start. Set after the first
// frame, it must change nothing and stay set for a later arrival.
TEST_F(Arrival, FlagsAreReadOnlyBeforeTheFirstFrame) {
  Prefs::global().setInt("ModeSelect", 2);
  startMenu();
  Game_Manager::IsHelipnl = true;
  TowChainParking::nextt = true;
  step(3);
  EXPECT_TRUE(shown("MainMenuPnl"));
  EXPECT_FALSE(shown("LevelSelectionPnl"));
  EXPECT_FALSE(shown("Mode_selection"));
  EXPECT_TRUE(Game_Manager::IsHelipnl);
  EXPECT_TRUE(TowChainParking::nextt);
}

TEST_F(Arrival, SeveralFlagsAreHandledInTurn) {
  // A tow-chain return and a finished stunt mode together: the page opens, then the mode
  // selection; both flags are spent.
  Prefs::global().setInt("ModeSelect", 4);
  TowChainParking::IsHelipnl = true;
  StuntParking::nextt = true;
  startMenu();
  // Opening the mode selection does not close the page opened before it, so both read as shown.
  EXPECT_TRUE(shown("LevelSel_TowChain"));
  EXPECT_TRUE(shown("Mode_selection"));
  EXPECT_FALSE(shown("MainMenuPnl"));
  EXPECT_FALSE(TowChainParking::IsHelipnl);
  EXPECT_FALSE(StuntParking::nextt);
}

TEST_F(Arrival, CreationRestoresTimeAndSound) {
  Time::setTimeScale(0);
  AudioListener::setPause(true);
  Prefs::global().setInt("Sounds", 2);
  // No frame is run after this, so the time scale and the pause must be restored while the menu is
  // being created.
  openMenu();
  EXPECT_FLOAT_EQ(Time::timeScale(), 1);
  EXPECT_FALSE(AudioListener::paused());
  EXPECT_EQ(Prefs::global().getInt("Sounds"), 2) << "the switch itself is not touched";
}

TEST_F(Arrival, FreshStoreFloorsEveryCurrentLevelKeyInTheFirstFrame) {
  const char* const keys[] = {"NewLevels",          "T_NewLevels",  "R_NewLevels", "TC_NewLevels",
                              "TC_Light_NewLevels", "AS_NewLevels", "M_NewLevels", "AJ_NewLevels"};
  // One value above the floor of 1 and one below it: 7 must be kept and -3 raised to 1. The other
  // six keys are absent and must be created with 1.
  Prefs::global().setInt("R_NewLevels", 7);
  Prefs::global().setInt("AJ_NewLevels", -3);
  openMenu();
  // Before the first frame no key may hold 1 yet, which proves that the frame does the work and
  // not the creation.
  for (const char* k : keys) EXPECT_FALSE(Prefs::global().hasKey(k) && Prefs::global().getInt(k) == 1) << k;
  step();
  for (const char* k : keys) EXPECT_EQ(Prefs::global().getInt(k), std::string(k) == "R_NewLevels" ? 7 : 1) << k;
  // The flooring must not invent a mode: the key stays absent when nothing has been chosen.
  EXPECT_FALSE(Prefs::global().hasKey("ModeSelect"));

  // Every frame, not only the first.
  Prefs::global().setInt("TC_NewLevels", 0);
  step();
  EXPECT_EQ(Prefs::global().getInt("TC_NewLevels"), 1);
}

TEST_F(Arrival, CashTextsFollowTheStoreEveryFrame) {
  Prefs::global().setInt("p_Cash", 12345);
  startMenu();
  const char* const texts[] = {"cointext", "cointextMenu", "cointextLvls", "cointextLvls2", "cointextLvls3",
                               "cointextLvls4"};
  for (const char* t : texts) EXPECT_EQ(obj(t)->getComponent<Text>()->text, "12345") << t;
  // A negative amount is shown as it is, and the change reaches the texts within one frame.
  Prefs::global().setInt("p_Cash", -40);
  step();
  for (const char* t : texts) EXPECT_EQ(obj(t)->getComponent<Text>()->text, "-40") << t;
}

TEST_F(Arrival, OptionalPartsMayBeMissing) {
  // No cash texts and no click sound: nothing to show, nothing logged.
  Prefs::global().setInt("p_Cash", 500);
  // Leaves the cash texts and the click sound unlinked; the presses below then walk from the title
  // to the level page, through steps that would use them.
  startMenu({.optionalParts = false});
  press("StartBtn");
  press("ClassicMode");
  press("Heli_StartBtn");
  press("Buyplane");
  step();
  // The text object itself exists and keeps the "-" it was made with, because the menu has no link
  // to it.
  EXPECT_EQ(obj("cointext")->getComponent<Text>()->text, "-");
  EXPECT_FALSE(clicked());
  EXPECT_TRUE(shown("LevelSelectionPnl"));
  EXPECT_TRUE(loggedErrors().empty());
}

TEST_F(Arrival, MissingPanelIsLoggedOnceAndTheRestCarriesOn) {
  openMenu();
  // Destroyed before the first frame, so the menu starts with the panel already gone.
  eng().destroy(obj("Mode_selection"));
  step();
  press("StartBtn");
  // The second press meets the same missing panel, and the log must still hold one entry.
  press("StartBtn");
  // The rest of the button's work is still done: the title closes and the click sounds.
  EXPECT_FALSE(shown("MainMenuPnl"));
  EXPECT_TRUE(clicked());
  ASSERT_EQ(loggedErrors().size(), 1u);
  EXPECT_NE(loggedErrors()[0].find("Mode_selection"), std::string::npos);
  EXPECT_NE(loggedErrors()[0].find("Menu"), std::string::npos);
}

}  // namespace
}  // namespace aero::test
