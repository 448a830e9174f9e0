// The level pages of the real menu across progress states, reached through the hangar: which
// buttons can be pressed, which ring is lit, where the red marker stands, and what a press on
// an open and on a closed level does.
#include "menu_scenes/real_scenes.h"
#include "platform/animation/animator.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/controls.h"
#include "platform/ui/graphic.h"

namespace aero::test {
namespace {

struct PageCase {
  const char* what;
  const char* modeButton;  // on the mode selection
  const char* page;
  const char* currentKey;
  const char* frontierKey;
  int levels;
  int current, frontier;  // stored before the menu opens; -1 = absent
};
const PageCase kPages[] = {
    {"classic, fresh store", "Classic", "LevelSelectionPnl", "NewLevels", "RedCircle", 15, -1, -1},
    {"classic, levels 1-3 open, level 3 next", "Classic", "LevelSelectionPnl", "NewLevels", "RedCircle", 15, 3, 2},
    {"classic, replaying level 2 of 8 open", "Classic", "LevelSelectionPnl", "NewLevels", "RedCircle", 15, 2, 7},
    {"classic, finished", "Classic", "LevelSelectionPnl", "NewLevels", "RedCircle", 15, 16, 15},
    {"training, levels 1-5 open", "Training", "LevelSel_Trainy", "T_NewLevels", "T_RedCircle", 10, 5, 4},
    {"rescue, levels 1-3 open", "Rescue", "LevelSel_Rescue", "R_NewLevels", "R_RedCircle", 10, 3, 2},
    {"modern, levels 1-2 open", "Modern", "LevelSel_Modern", "M_NewLevels", "M_RedCircle", 8, 2, 1},
    {"tow chain, levels 1-6 open", "TowChain", "LevelSel_TowChain", "TC_NewLevels", "TC_RedCircle", 15, 6, 5},
    {"tow chain at night, level 1", "TowChainNight", "LevelSel_TowChainlight_trigger", "TC_Light_NewLevels",
     "TC_Light_RedCircle", 15, 1, 0},
    {"stunt, levels 1-4 open", "Stunt", "LevelSel_Stunt", "AS_NewLevels", "AS_RedCircle", 10, 4, 3},
};

class LevelPagesTest : public RealScenesTest {
 protected:
  void openPage(const PageCase& c) {
    auto& prefs = Prefs::global();
    if (c.current >= 0) prefs.setInt(c.currentKey, c.current);
    if (c.frontier >= 0) prefs.setInt(c.frontierKey, c.frontier);
    open("MainMenu");
    step(1);
    tap("Canvas/MainMenuPnl/StartBtn");
    tap(std::string("Canvas/Mode_selection/") + c.modeButton);
    tap("Canvas/HeliSelection/Start");
    ASSERT_TRUE(shown(std::string("Canvas/") + c.page));
  }
  std::string level(const PageCase& c, int i) {
    return std::string("Canvas/") + c.page + "/Grid/Level" + std::to_string(i + 1);
  }
  // The page as the player sees it, against the stored keys.
  void expectPage(const PageCase& c, int current, int frontier) {
    for (int i = 0; i < c.levels; ++i) {
      SCOPED_TRACE("level button " + std::to_string(i + 1));
      EXPECT_EQ(the<Button>(level(c, i)).interactable, i <= frontier);
      EXPECT_EQ(shown(level(c, i) + "/Padlock"), i > frontier) << "a padlock exactly on the closed levels";
      EXPECT_TRUE(reachable(level(c, i)));
      const bool lit = i == current - 1;
      EXPECT_EQ(the<Image>(level(c, i) + "/Ring").enabled(), lit);
      EXPECT_EQ(the<Animator>(level(c, i) + "/Ring").enabled(), lit);
      EXPECT_EQ(at(level(c, i) + "/Marker")->activeSelf(), i == frontier);
    }
  }
};

TEST_F(LevelPagesTest, EachPageFollowsItsModesProgressKeys) {
  for (const PageCase& c : kPages) {
    SCOPED_TRACE(c.what);
    Prefs::global().reset();
    openPage(c);
    if (HasFatalFailure()) return;
    // A fresh store reads as level 1 next, level 1 open once the menu has run a frame.
    const int current = c.current >= 0 ? c.current : 1;
    const int frontier = c.frontier >= 0 ? c.frontier : 0;
    EXPECT_EQ(Prefs::global().getInt(c.currentKey), current);
    expectPage(c, current, frontier);
  }
}

TEST_F(LevelPagesTest, AnOpenLevelButtonMovesTheRingAndAClosedOneDoesNothing) {
  const PageCase& c = kPages[1];  // classic, levels 1-3 open, level 3 next
  openPage(c);
  ASSERT_FALSE(HasFailure());

  tap(level(c, 4));  // level 5: closed
  EXPECT_EQ(Prefs::global().getInt("NewLevels"), 3);
  for (int i = 0; i < 15; ++i) EXPECT_FALSE(shown("Canvas/LevelSelectionPnl/Objectives/Objective" + std::to_string(i + 1)));

  tap(level(c, 1));  // level 2: open
  EXPECT_EQ(Prefs::global().getInt("NewLevels"), 2);
  expectPage(c, 2, 2);
  EXPECT_TRUE(shown("Canvas/LevelSelectionPnl/Objectives/Objective2"));
  EXPECT_FALSE(shown("Canvas/LevelSelectionPnl/Objectives/Objective3"));
}

// In a fresh run nothing animated has been shown before the level page: the tap on SELECT
// enables the page's ring animators from inside the UI pass, and the animation service joins
// the engine's services there.
class FirstAnimatedPageTest : public LevelPagesTest {
 public:
  FirstAnimatedPageTest() { joinAnimationServiceFirst_ = false; }
};

TEST_F(FirstAnimatedPageTest, ATapThatShowsTheRunsFirstAnimatorKeepsTheFrameLoopWhole) {
  openPage(kPages[0]);
  ASSERT_FALSE(HasFailure());
  step(2);
  expectPage(kPages[0], 1, 0);
  EXPECT_TRUE(the<Animator>("Canvas/LevelSelectionPnl/Grid/Level1/Ring").isPlaying());
}

// The cash labels on the level pages show the player's cash as the title's and the hangar's do.
TEST_F(LevelPagesTest, LevelPagesShowTheCash) {
  Prefs::global().setInt("p_Cash", 12345);
  open("MainMenu");
  step(1);
  for (const char* path : {"Canvas/MainMenuPnl/CashBox/Cash", "Canvas/HeliSelection/CashBox/Cash",
                           "Canvas/LevelSel_Trainy/cointextLvlsBox/cointextLvls",
                           "Canvas/LevelSelectionPnl/cointextLvls2Box/cointextLvls2",
                           "Canvas/LevelSel_Rescue/cointextLvls3Box/cointextLvls3",
                           "Canvas/LevelSel_Modern/cointextLvls4Box/cointextLvls4"}) {
    EXPECT_EQ(the<Text>(path).text, "12345") << path;
  }
}

}  // namespace
}  // namespace aero::test
