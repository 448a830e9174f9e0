// The six-level classic game played through its real scenes by input only: the main menu's
// button into the classic menu, its store, its level pager, the entry fee paid from the lives
// balance, each level flown by the autopilot and the continue path back into the menu.
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/autopilot.h"
#include "app/desktop_controls.h"
#include "classic/menu_manager.h"
#include "classic/scroll_rect_snap.h"
#include "classic/store_manager.h"
#include "flight/game_manager.h"
#include "missions/follow_checkpoints.h"
#include "menu_scenes/real_scenes.h"
#include "platform/core/assets.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui.h"
#include "shell/my_audio_settings.h"
#include "state/keys.h"
#include "state/manifest.h"

namespace aero::test {
namespace {

constexpr int kMenuIndex = 8;     // "Menu" in the build list
constexpr double kFlightDt = 0.02;
constexpr int kMaxFlightFrames = 20000;
constexpr int kLoadFrames = 900;  // a level loads behind the overlay in a few seconds
const int kFees[] = {10000, 10000, 20000, 30000, 40000, 50000};

constexpr const char* kStore = "Canvas/StorePanel";
constexpr const char* kLevels = "Canvas/LevelsPanel";
constexpr const char* kPager = "Canvas/LevelsPanel/Pager";

// The classic game's levels as the manifest lists them.
std::vector<std::string> classicScenes() {
  std::ifstream in(levels::Manifest::fileIn(dataDir()));
  const nlohmann::json doc = nlohmann::json::parse(in);
  std::vector<std::string> scenes;
  for (const auto& level : doc.at("classicGame").at("levels")) scenes.push_back(level.at("scene"));
  return scenes;
}

class ClassicGame : public RealScenesTest {
 protected:
  void SetUp() override {
    RealScenesTest::SetUp();
    app::enableDesktopControls();
  }

  // Main menu, mode selection, the classic game's button; the overlay loads the menu.
  void openFromMainMenu() {
    open("MainMenu");
    step(2);
    tap("Canvas/MainMenuPnl/StartBtn");
    ASSERT_TRUE(shown("Canvas/Mode_selection"));
    tap("Canvas/Mode_selection/ClassicGame");
    ASSERT_TRUE(stepUntilScene(kMenuIndex, kLoadFrames)) << errorsText();
    step(30);  // the main panel grows into place
  }

  // The main panel's PLAY: the store after its cover lifts (3 s).
  void playToStore() {
    tap("Canvas/MenuPanel/Play");
    step(200);
    ASSERT_TRUE(shown(kStore));
    ASSERT_FALSE(shown("Canvas/MenuPanel"));
    ASSERT_FALSE(shown("Canvas/TempLoading"));
  }

  // The store's SELECT LEVEL, then the level's card, paging the carousel when the level is on
  // its other page.
  void chooseLevel(int k) {
    tap(std::string(kStore) + "/SelectLevel");
    step(30);
    ASSERT_TRUE(shown(kLevels));
    ScrollRectSnap& pager = the<ScrollRectSnap>(kPager);
    const int wantedPage = k <= 3 ? 1 : 0;  // counted from the right end
    if (pager.index != wantedPage) {
      tap(std::string(kLevels) + (wantedPage == 0 ? "/PagerNext" : "/PagerPrevious"));
      step(90);
    }
    ASSERT_EQ(pager.index, wantedPage);
    const std::string card = std::string(kPager) + "/Content/Page" + std::to_string(k <= 3 ? 1 : 2) + "/Level" +
                             std::to_string(k);
    tap(card);
    EXPECT_TRUE(shown(card + "/On"));
    EXPECT_EQ(the<Text>(std::string(kLevels) + "/Info/LevelNumber").text, std::to_string(k));
  }

  // The level's scene loads behind the overlay; its manager starts (and charges) a frame later.
  void enterLevel(int k) {
    ASSERT_TRUE(stepUntilScene(k + 1, kLoadFrames)) << errorsText();
    step(2);
  }

  // The autopilot flies the active level until its completion dialog or a failure.
  void flyToResult() {
    Game_Manager* gm = Game_Manager::instance.get();
    ASSERT_NE(gm, nullptr);
    app::Autopilot::get().enable(true);
    for (int f = 0; f < kMaxFlightFrames && !Game_Manager::isFailed; ++f) {
      step(1, kFlightDt);
      if (Game_Manager::isComplete && gm->completeDialogue && gm->completeDialogue->activeInHierarchy()) break;
    }
    app::Autopilot::get().enable(false);
    ASSERT_FALSE(Game_Manager::isFailed) << SceneManager::get().activeName() << errorsText();
    ASSERT_TRUE(Game_Manager::isComplete) << SceneManager::get().activeName();
    const Follow_Checkpoints* chain = Follow_Checkpoints::Chk_instance.get();
    ASSERT_NE(chain, nullptr);
    EXPECT_GT(chain->checkpoints.size(), 4u);
    EXPECT_EQ(Game_Manager::sprite_obj_count, static_cast<int>(chain->checkpoints.size()))
        << "every star of " << SceneManager::get().activeName() << " taken";
  }

  // One level from the level panel: START, the fee, the flight, CONTINUE back into the store.
  void playLevel(int k) {
    Prefs& p = Prefs::global();
    if (p.getInt(keys::health_Index) < kFees[k - 1]) {
      // Short of the fee: the lives dialog instead of the level; its largest bundle pays.
      tap(std::string(kLevels) + "/Start");
      EXPECT_TRUE(shown("Canvas/LivesDialog"));
      EXPECT_FALSE(shown("Canvas/Loading"));
      tap("Canvas/LivesDialog/Bundle2");
    }
    const int lives = p.getInt(keys::health_Index);
    ASSERT_GE(lives, kFees[k - 1]);
    tap(std::string(kLevels) + "/Start");
    EXPECT_TRUE(shown("Canvas/Loading"));
    enterLevel(k);
    EXPECT_EQ(p.getInt(keys::level_played), k) << "the fee of level " << k << " is counted";
    EXPECT_EQ(p.getInt(keys::health_Index), lives - kFees[k - 1]);
    ASSERT_FALSE(HasFatalFailure());
    flyToResult();
    ASSERT_FALSE(HasFatalFailure());
    tap("Flight/HUD/CompleteDialog/Next");
    EXPECT_TRUE(Game_Manager::isLevel_Continue);
    ASSERT_TRUE(stepUntilScene(kMenuIndex, kLoadFrames)) << errorsText();
    EXPECT_EQ(p.getInt(keys::level_Unlocked), k + 1);
    step(80);  // the store opens straight away; its bars follow a second later
    EXPECT_TRUE(shown(kStore));
    EXPECT_FALSE(shown("Canvas/MenuPanel"));
    EXPECT_TRUE(shown(std::string(kStore) + "/Specs"));
  }
};

TEST_F(ClassicGame, TheWholeGameFromTheMainMenuThroughTheStoreAndSixLevels) {
  Prefs& p = Prefs::global();
  p.setInt(keys::p_Cash, 30000);
  openFromMainMenu();
  EXPECT_EQ(the<Text>("Canvas/MenuPanel/Balances/Cash").text, "30000");
  EXPECT_EQ(the<Text>("Canvas/MenuPanel/Balances/Lives").text, "30000");
  playToStore();

  // Aircraft 2 costs 25000 of the 30000.
  tap(std::string(kStore) + "/Thumbnails/Plane2");
  EXPECT_EQ(Store_Manager::plane_number, 2);
  EXPECT_TRUE(shown("Apron/Display/Aircraft2"));
  EXPECT_FALSE(shown("Apron/Display/Aircraft0"));
  EXPECT_EQ(the<Text>(std::string(kStore) + "/PriceContainer/Price").text, "25000");
  tap(std::string(kStore) + "/PriceContainer/Buy");
  EXPECT_EQ(p.getInt(keys::p_Cash), 5000);
  EXPECT_EQ(p.getInt("plane_2"), 1);
  EXPECT_TRUE(shown(std::string(kStore) + "/Owned"));
  EXPECT_FALSE(shown(std::string(kStore) + "/PriceContainer"));
  step(1);
  EXPECT_EQ(the<Text>(std::string(kStore) + "/Balances/Cash").text, "5000");

  // The lives balance pays the fees of the six levels: 30000 covers level 1; the levels' pay
  // tops it up.
  for (int k = 1; k <= 6; ++k) {
    SCOPED_TRACE("level " + std::to_string(k));
    chooseLevel(k);
    if (HasFatalFailure()) return;
    playLevel(k);
    if (HasFatalFailure()) return;
  }
  EXPECT_EQ(p.getInt(keys::level_played), 6);
  EXPECT_EQ(p.getInt(keys::level_Unlocked), 7);

  // Home: the store's back to the main panel, then its way to the main menu.
  tap(std::string(kStore) + "/Back");
  step(80);
  ASSERT_TRUE(shown("Canvas/MenuPanel"));
  EXPECT_FALSE(shown(kStore));
  EXPECT_TRUE(shown("Apron/StaticPlane"));
  tap("Canvas/MenuPanel/Home");
  EXPECT_TRUE(stepUntilScene(1, kLoadFrames)) << errorsText();
}

TEST_F(ClassicGame, ALivesBalanceShortOfTheFeeShowsTheLivesDialogAndPlaysNothing) {
  Prefs& p = Prefs::global();
  p.setInt(keys::health_Index, 9999);
  openFromMainMenu();
  // The store starts with the dialog open and the balance shown as 0, keeping 9999 stored.
  EXPECT_TRUE(shown("Canvas/LivesDialog"));
  EXPECT_EQ(the<Text>("Canvas/MenuPanel/Balances/Lives").text, "0");
  tap("Canvas/LivesDialog/Close");
  EXPECT_FALSE(shown("Canvas/LivesDialog"));
  EXPECT_EQ(p.getInt(keys::health_Index), 9999);
  playToStore();
  chooseLevel(1);
  ASSERT_FALSE(HasFatalFailure());

  tap(std::string(kLevels) + "/Start");
  EXPECT_TRUE(shown("Canvas/LivesDialog"));
  EXPECT_FALSE(shown("Canvas/Loading"));
  step(240);
  EXPECT_EQ(SceneManager::get().activeBuildIndex(), kMenuIndex);
  EXPECT_EQ(p.getInt(keys::level_played), 0);

  // The free lives count from the shown 0, not from the stored 9999, and then cover the fee.
  tap("Canvas/LivesDialog/Free");
  EXPECT_EQ(p.getInt(keys::health_Index), 10000);
  EXPECT_FALSE(shown("Canvas/LivesDialog"));
  tap(std::string(kLevels) + "/Start");
  enterLevel(1);
  EXPECT_EQ(p.getInt(keys::health_Index), 0);
  EXPECT_EQ(p.getInt(keys::level_played), 1);
}

TEST_F(ClassicGame, ThePanelsAnswerTheirButtonsTheBackKeyAndAFingerOnThePager) {
  open("Menu");
  step(30);
  auto backKey = [this] {
    Input::get().keyDown("Escape");
    step(1);
    Input::get().keyUp("Escape");
    step(1);
  };

  // Settings: the music switch ends equal to its button and is stored.
  tap("Canvas/MenuPanel/Settings");
  ASSERT_TRUE(shown("Canvas/SettingsPanel"));
  tap("Canvas/SettingsPanel/Music/Off");
  EXPECT_EQ(MyAudioSettings::background, 0);
  EXPECT_EQ(Prefs::global().getInt("BackgroundSound"), 0);
  EXPECT_TRUE(shown("Canvas/SettingsPanel/Music/Off/MusicOff"));
  tap("Canvas/SettingsPanel/Music/On");
  EXPECT_EQ(MyAudioSettings::background, 1);
  tap("Canvas/SettingsPanel/Close");
  step(70);
  EXPECT_TRUE(shown("Canvas/MenuPanel"));
  EXPECT_FALSE(shown("Canvas/SettingsPanel"));

  // The back key on the main panel: the quit dialog a second later; NO goes back.
  backKey();
  step(70);
  ASSERT_TRUE(shown("Canvas/QuitDialog"));
  EXPECT_FALSE(shown("Canvas/MenuPanel"));
  tap("Canvas/QuitDialog/No");
  step(70);
  EXPECT_TRUE(shown("Canvas/MenuPanel"));
  EXPECT_FALSE(shown("Canvas/QuitDialog"));
  step(60);  // the back key rests two seconds after a press

  // STORE opens the store for playing too; its own background replaces the menu's.
  tap("Canvas/MenuPanel/StoreBtn");
  step(140);
  ASSERT_TRUE(shown(kStore));
  EXPECT_TRUE(shown("Canvas/BgStore"));
  EXPECT_FALSE(shown("Canvas/BgMenu"));
  tap(std::string(kStore) + "/SelectLevel");
  step(30);
  ASSERT_TRUE(shown(kLevels));

  // A finger dragged leftwards over the pager turns to levels 4 to 6, still locked.
  ScrollRectSnap& pager = the<ScrollRectSnap>(kPager);
  ASSERT_EQ(pager.index, 1);
  Vec2 at = *ui::screenCenterOf(*this->at(kPager));
  Input& in = Input::get();
  in.fingerDown(0, at);
  step(1);
  for (int i = 0; i < 8; ++i) {
    at.x -= 25;
    in.fingerMove(0, at);
    step(1);
  }
  in.fingerUp(0);
  step(90);
  EXPECT_EQ(pager.index, 0);
  EXPECT_TRUE(shown(std::string(kPager) + "/Content/Page2/Lock"));
  EXPECT_FALSE(reachable(std::string(kPager) + "/Content/Page2/Level4")) << "the lock cover takes the finger";
  EXPECT_TRUE(reachable(std::string(kLevels) + "/PagerPrevious"));
  EXPECT_FALSE(shown(std::string(kLevels) + "/PagerNext"));

  // The back key on the level panel returns to the store a second later.
  backKey();
  step(70);
  EXPECT_TRUE(shown(kStore));
  EXPECT_FALSE(shown(kLevels));
  EXPECT_TRUE(loggedErrors().empty()) << errorsText();
}

// Each level of the classic game, loaded as its menu loads it (the fees of the levels before
// it paid), flies to completion and sends the player back to the menu's store.
class ClassicGameLevels : public ClassicGame, public ::testing::WithParamInterface<int> {};

TEST_P(ClassicGameLevels, FliesToCompletionPaysItsFeeAndContinuesIntoTheMenu) {
  const int k = GetParam();
  const std::vector<std::string> scenes = classicScenes();
  ASSERT_EQ(scenes.size(), 6u);
  Prefs& p = Prefs::global();
  p.setInt(keys::level_played, k - 1);
  p.setInt(keys::health_Index, kFees[k - 1]);
  open(scenes[static_cast<std::size_t>(k - 1)]);
  ASSERT_EQ(SceneManager::get().activeBuildIndex(), k + 1);
  step(1, kFlightDt);
  Game_Manager* gm = Game_Manager::instance.get();
  ASSERT_NE(gm, nullptr);
  EXPECT_EQ(gm->current_Level, k + 1);
  EXPECT_EQ(gm->menuLevelNumber, kMenuIndex);
  EXPECT_TRUE(gm->isPlaying) << "the fee is paid, so the level plays";
  EXPECT_EQ(p.getInt(keys::level_played), k);
  flyToResult();
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(p.getInt(keys::level_Unlocked), k + 1);
  EXPECT_EQ(Game_Manager::current_Level_unlocked, k + 1);
  tap("Flight/HUD/CompleteDialog/Next");
  ASSERT_TRUE(stepUntilScene(kMenuIndex, kLoadFrames)) << errorsText();
  step(2);
  EXPECT_TRUE(shown(kStore));
  EXPECT_TRUE(Menu_Manager::isPlay);
}

INSTANTIATE_TEST_SUITE_P(EachLevel, ClassicGameLevels, ::testing::Range(1, 7),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "ClassicLevel" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace aero::test
