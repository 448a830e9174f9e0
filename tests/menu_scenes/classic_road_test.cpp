// The road of a classic flight level through the real main menu: title, mode selection,
// hangar, level page, router panel; the refusal of the wrong aircraft and the way back to the
// hangar; the arrival from a completed level.
#include "flight/game_manager.h"
#include "ground/stunt_parking.h"
#include "ground/tow_chain_parking.h"
#include "menu_scenes/real_scenes.h"
#include "menus/menu_manager.h"
#include "platform/ads/recording_ads.h"
#include "platform/core/log.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/graphic.h"
#include "puzzle/car_escape_game_play.h"
#include "shell/loadings.h"

namespace aero::test {
namespace {

constexpr const char* kRouter = "Canvas/loading_pnl1";
constexpr const char* kClassicPage = "Canvas/LevelSelectionPnl";

class ClassicRoadTest : public RealScenesTest {
 protected:
  void SetUp() override {
    RealScenesTest::SetUp();
    ads_ = RecordingAds::install();
    // A player who has opened levels 1 to 3 and was last sent to level 3: the level button's
    // write of 1 below is then visible.
    Prefs::global().setInt("RedCircle", 2);
    Prefs::global().setInt("NewLevels", 3);
  }

  // Title to level page with aircraft `aircraft` (1 to 6) picked in the hangar, level 1
  // chosen, then PLAY.
  void driveToRouter(int aircraft) {
    open("MainMenu");
    step(1);
    ASSERT_TRUE(shown("Canvas/MainMenuPnl"));
    EXPECT_EQ(ads_->callTexts(), std::vector<std::string>{"showBanner(top)"});

    tap("Canvas/MainMenuPnl/StartBtn");
    ASSERT_TRUE(shown("Canvas/Mode_selection"));
    EXPECT_FALSE(shown("Canvas/MainMenuPnl"));

    tap("Canvas/Mode_selection/Classic");
    EXPECT_EQ(Prefs::global().getInt("ModeSelect"), 2);
    ASSERT_TRUE(shown("Canvas/HeliSelection"));
    EXPECT_TRUE(shown("HeliEnvoirment"));
    EXPECT_FALSE(shown("Canvas/Mode_selection"));

    const std::string n = std::to_string(aircraft);
    tap("Canvas/HeliSelection/Thumbnails/Airplane" + n);
    EXPECT_EQ(MenuManager::plane_number, aircraft - 1);
    EXPECT_TRUE(shown("HeliEnvoirment/Display/Heli" + n));
    EXPECT_TRUE(shown("Canvas/HeliSelection/Cards/Heli" + n + "_Specs"));

    tap("Canvas/HeliSelection/Start");
    ASSERT_TRUE(shown(kClassicPage));
    EXPECT_FALSE(shown("Canvas/HeliSelection"));
    EXPECT_FALSE(shown("HeliEnvoirment"));

    tap(std::string(kClassicPage) + "/Grid/Level1");
    EXPECT_EQ(Prefs::global().getInt("NewLevels"), 1);
    EXPECT_TRUE(shown(std::string(kClassicPage) + "/Objectives/Objective1"));
    EXPECT_FALSE(shown(std::string(kClassicPage) + "/Objectives/Objective3"));

    ads_->clear();
    tap(std::string(kClassicPage) + "/Play");
    ASSERT_TRUE(shown(kRouter));
  }

  Loadings* router() { return &the<Loadings>(kRouter); }
  float barFill() { return the<Image>(std::string(kRouter) + "/Bar/Fill").fillAmount; }
  // Frames until the router's bar is full, at 60 frames a second.
  int framesToFill() { return static_cast<int>(100 / router()->speed * 60) + 2; }

  RecordingAds* ads_ = nullptr;
};

TEST_F(ClassicRoadTest, TheRightAircraftReachesTheRouterWhichAsksForTheLevelScene) {
  driveToRouter(2);
  ASSERT_FALSE(HasFailure());
  ASSERT_GT(router()->speed, 0);
  const int loadsBefore = SceneManager::get().loadCount();
  EXPECT_LT(barFill(), 0.1f);

  // Two seconds after the panel shows, one interstitial; the bar is not full yet at that time.
  step(119);
  EXPECT_TRUE(ads_->callTexts().empty());
  step(2);
  EXPECT_EQ(ads_->callTexts(), std::vector<std::string>{"showInterstitial"});

  clearLoggedErrors();
  // The bar fills in one frame and the router acts on the full bar in the next, so the full
  // bar is seen with the menu still up.
  for (int i = 0; i < framesToFill() && barFill() < 1.0f; ++i) step(1);
  EXPECT_FLOAT_EQ(barFill(), 1.0f);
  ASSERT_EQ(SceneManager::get().activeName(), "MainMenu");
  EXPECT_EQ(SceneManager::get().activeBuildIndex(), 1);
  EXPECT_EQ(SceneManager::get().loadCount(), loadsBefore);
  EXPECT_TRUE(shown(kRouter));
  for (int n = 1; n <= 6; ++n)
    EXPECT_FALSE(shown(std::string(kRouter) + "/Alertpnl_" + std::to_string(n))) << n;

  // Aircraft 2 is the one classic level 1 asks for: the router loads its scene.
  const int level = SceneManager::get().buildIndexOf("Levl5_Final");
  ASSERT_GT(level, 1);
  ASSERT_TRUE(stepUntilScene(level, 3)) << "still in " << SceneManager::get().activeName() << "; " << errorsText();
  EXPECT_EQ(SceneManager::get().activeName(), "Levl5_Final");
  EXPECT_EQ(SceneManager::get().loadCount(), loadsBefore + 1);
  Game_Manager* gm = eng().findComponent<Game_Manager>();
  ASSERT_NE(gm, nullptr) << "the level scene has no active Game_Manager";
  EXPECT_TRUE(gm->isActiveAndEnabled());
  EXPECT_EQ(Game_Manager::instance.get(), gm);
  EXPECT_EQ(gm->current_Level, 1);
  EXPECT_TRUE(loggedErrors().empty()) << errorsText();
  EXPECT_EQ(Prefs::global().getInt("plane2_Alert"), 0);
}

TEST_F(ClassicRoadTest, TheWrongAircraftIsRefusedAndOkGoesBackToTheHangarWithTheRightOne) {
  driveToRouter(1);
  ASSERT_FALSE(HasFailure());
  const int loadsBefore = SceneManager::get().loadCount();
  clearLoggedErrors();
  step(framesToFill());
  EXPECT_FLOAT_EQ(barFill(), 1.0f);

  const std::string panel2 = std::string(kRouter) + "/Alertpnl_2";
  ASSERT_TRUE(shown(panel2));
  for (int n : {1, 3, 4, 5, 6}) EXPECT_FALSE(shown(std::string(kRouter) + "/Alertpnl_" + std::to_string(n))) << n;
  EXPECT_EQ(Prefs::global().getInt("plane2_Alert"), 1);
  for (int n : {1, 3, 4, 5, 6})
    EXPECT_LT(Prefs::global().getInt("plane" + std::to_string(n) + "_Alert"), 0) << n;
  EXPECT_EQ(SceneManager::get().loadCount(), loadsBefore) << "a refused level must not load";
  EXPECT_TRUE(loggedErrors().empty()) << errorsText();

  tap(panel2 + "/OK");
  EXPECT_EQ(SceneManager::get().activeName(), "MainMenu");
  EXPECT_FALSE(Loadings::Alert);
  EXPECT_FALSE(shown(kRouter));
  EXPECT_FALSE(shown(kClassicPage));
  EXPECT_FALSE(at(panel2)->activeSelf()) << "the refusal panel must not come back with the router";
  EXPECT_TRUE(shown("Canvas/HeliSelection"));
  EXPECT_TRUE(shown("HeliEnvoirment"));
  EXPECT_EQ(MenuManager::plane_number, 1);
  EXPECT_TRUE(shown("HeliEnvoirment/Display/Heli2"));
  EXPECT_TRUE(shown("Canvas/HeliSelection/Cards/Heli2_Specs"));
  EXPECT_FALSE(shown("HeliEnvoirment/Display/Heli1"));
  EXPECT_FALSE(shown("Canvas/HeliSelection/Cards/Heli1_Specs"));
  EXPECT_EQ(Prefs::global().getInt("plane2_Alert"), 1);

  // Back on the level page, PLAY again: the bar starts over from empty.
  tap("Canvas/HeliSelection/Start");
  ASSERT_TRUE(shown(kClassicPage));
  tap(std::string(kClassicPage) + "/Play");
  ASSERT_TRUE(shown(kRouter));
  EXPECT_LT(barFill(), 0.1f);
  EXPECT_LT(router()->currentamount, 10);
}

// A refusal names the aircraft the next visit of the menu preselects.
TEST_F(ClassicRoadTest, AStoredRefusalPreselectsItsAircraftWhenTheMenuOpens) {
  Prefs::global().setInt("plane3_Alert", 1);
  Prefs::global().setInt("plane2_Alert", -4);
  open("MainMenu");
  step(1);
  EXPECT_EQ(MenuManager::plane_number, 2);
  EXPECT_TRUE(at("HeliEnvoirment/Display/Heli3")->activeSelf());
  EXPECT_TRUE(at("Canvas/HeliSelection/Cards/Heli3_Specs")->activeSelf());
  EXPECT_FALSE(at("HeliEnvoirment/Display/Heli1")->activeSelf());
  EXPECT_FALSE(at("Canvas/HeliSelection/Cards/Heli1_Specs")->activeSelf());
}

// Coming back from a completed flight level: the level page of the mode, without the title.
struct Arrival {
  int mode;
  const char* page;
};
const Arrival kArrivals[] = {
    {2, "Canvas/LevelSelectionPnl"},
    {1, "Canvas/LevelSel_Trainy"},
    {3, "Canvas/LevelSel_Rescue"},
    {6, "Canvas/LevelSel_Modern"},
};

TEST_F(ClassicRoadTest, ArrivalFromACompletedFlightLevelOpensTheModesLevelPage) {
  for (const Arrival& a : kArrivals) {
    SCOPED_TRACE(a.page);
    Game_Manager::IsHelipnl = true;
    Prefs::global().setInt("ModeSelect", a.mode);
    open("MainMenu");
    step(1);
    EXPECT_TRUE(shown(a.page));
    EXPECT_FALSE(shown("Canvas/MainMenuPnl"));
    EXPECT_FALSE(shown("Canvas/Mode_selection"));
    EXPECT_FALSE(Game_Manager::IsHelipnl);
  }
  // A mode without a flight page leaves the flag for its own manager and shows the title.
  Game_Manager::IsHelipnl = true;
  Prefs::global().setInt("ModeSelect", 4);
  open("MainMenu");
  step(1);
  EXPECT_TRUE(shown("Canvas/MainMenuPnl"));
  EXPECT_FALSE(shown("Canvas/LevelSel_TowChain"));
  EXPECT_TRUE(Game_Manager::IsHelipnl);
}

// The ground and puzzle modes come back with their own flags.
struct ModeArrival {
  const char* what;
  bool* flag;
  int mode;
  const char* shownPage;  // with the title hidden
};
const ModeArrival kModeArrivals[] = {
    {"tow chain level done", &TowChainParking::IsHelipnl, 4, "Canvas/LevelSel_TowChain"},
    {"night tow chain level done", &TowChainParking::IsHelipnl, 8, "Canvas/LevelSel_TowChainlight_trigger"},
    {"stunt level done", &StuntParking::IsHelipnl, 5, "Canvas/LevelSel_Stunt"},
    {"puzzle level done", &CarEscapeGamePlay::IsHelipnl_2d, 9, "Canvas2D/LevelSel_AJ"},
    {"tow chain finished", &TowChainParking::nextt, 4, "Canvas/Mode_selection"},
    {"puzzle finished", &CarEscapeGamePlay::nextt_2d, 9, "Canvas/Mode_selection"},
};

TEST_F(ClassicRoadTest, ArrivalFromTheGroundAndPuzzleModesOpensTheirPages) {
  for (const ModeArrival& a : kModeArrivals) {
    SCOPED_TRACE(a.what);
    *a.flag = true;
    Prefs::global().setInt("ModeSelect", a.mode);
    open("MainMenu");
    step(1);
    EXPECT_TRUE(shown(a.shownPage));
    EXPECT_FALSE(shown("Canvas/MainMenuPnl"));
    EXPECT_FALSE(*a.flag);
  }
}

}  // namespace
}  // namespace aero::test
