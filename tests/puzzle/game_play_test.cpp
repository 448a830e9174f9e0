// The puzzle scene's manager as the scene data sets it up: the level root it enables from the
// stored mode and level, the coin label and sound button at start, the click on every touch,
// and where each panel button leads.
#include <nlohmann/json.hpp>

#include "platform/ads/recording_ads.h"
#include "platform/core/engine.h"
#include "platform/device/device.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/graphic.h"
#include "puzzle/car_escape_game_play.h"
#include "puzzle/puzzle_fixture.h"
#include "puzzle/restart_button_script.h"
#include "state/keys.h"

namespace aero::test {
namespace {

// Fields refer to objects by their path from a scene root. The three levels, the overlay and both
// sound buttons start inactive, so whichever is found active was switched on by the manager. The
// click source does not play on awake, so its playing can only come from a press.
const char* kPuzzleScene = R"({"objects": [
  {"name": "Manager", "components": [{"class": "CarEscapeGamePlay",
    "Levels": ["Levels/Level1", "Levels/Level2", "Levels/Level3"],
    "Loading": "UI/Loading", "CoinsText": "UI/Coins",
    "SoundOnbtn": "UI/SoundOn", "SoundOFFbtn": "UI/SoundOff", "ClickSound": "Click"}]},
  {"name": "Levels", "children": [
    {"name": "Level1", "active": false}, {"name": "Level2", "active": false}, {"name": "Level3", "active": false}]},
  {"name": "Click", "components": [{"class": "AudioSource", "clip": "puzzle_test_tone", "playOnAwake": false}]},
  {"name": "UI", "children": [
    {"name": "Loading", "active": false},
    {"name": "Coins", "components": [{"class": "Text"}]},
    {"name": "SoundOn", "active": false},
    {"name": "SoundOff", "active": false},
    {"name": "Restart", "components": [{"class": "RestartButtonScript"}, {"class": "Restart"}]}]}
]})";

// Loads the puzzle scene from the data above and reaches its objects by path. Objects are looked
// up afresh on each call, as a reload replaces them and would leave kept pointers dangling.
class GamePlay : public PuzzleTest {
 protected:
  void SetUp() override {
    PuzzleTest::SetUp();
    // Besides the puzzle itself, the list holds the scenes its buttons lead to, so that a load can
    // complete and be read back from the active scene's name.
    useScenes({{"Boot", R"({"objects": []})"},
               {"MainMenu", R"({"objects": [{"name": "MenuStuff"}]})"},
               {"CarEscapeGamePlay", kPuzzleScene},
               {"SampleScene", R"({"objects": []})"}});
  }
  // The mode and level must be stored before the load: the manager picks the level root while the
  // scene is being enabled, and a later change would not alter what is shown.
  void start(int modeSelect, int level) {
    Prefs::global().setInt(keys::ModeSelect, modeSelect);
    Prefs::global().setInt(keys::AJ_NewLevels, level);
    ASSERT_TRUE(scenes().loadNow("CarEscapeGamePlay"));
  }
  // Splits at the first slash only: "UI/Coins" looks up the root "UI" and then its child "Coins".
  // A path without a slash gives the root itself, and an unknown root gives null.
  Object* object(const std::string& path) {
    const auto slash = path.find('/');
    Object* root = eng().activeScene().root(path.substr(0, slash));
    return root && slash != std::string::npos ? root->findChild(path.substr(slash + 1)) : root;
  }
  // Looks at the object's own switch, not at its parents'. A missing object counts as not shown.
  bool shown(const std::string& path) { return object(path) && object(path)->activeSelf(); }
  CarEscapeGamePlay* manager() { return object("Manager")->getComponent<CarEscapeGamePlay>(); }
  const std::string& scene() { return scenes().activeName(); }
  // Frames of kFrame until `s` seconds have passed.
  void seconds(double s) { frames(static_cast<int>(s / kFrame + 0.5)); }
};

// One stored mode and level with what the scene must make of them. The three roots are numbered
// from 1, so shownLevel 0 matches none of them and asks for all to stay off.
struct EnableCase {
  const char* name;
  int modeSelect;
  int level;
  int shownLevel;  // 0: none
  bool toMenu;
};

class Enable : public GamePlay, public ::testing::WithParamInterface<EnableCase> {};

TEST_P(Enable, EnablesTheStoredLevelOfThePuzzleModeOnly) {
  const EnableCase& c = GetParam();
  // Both flags are static and survive scene loads. They are raised first, so that finding them
  // false afterwards proves that enabling the manager clears them.
  CarEscapeGamePlay::IsHelipnl_2d = CarEscapeGamePlay::nextt_2d = true;
  start(c.modeSelect, c.level);
  // Checked before any frame runs, so the root has to be switched on by the load itself. With
  // level 3 only Level3 may be active; with level 4, past the three roots, none may.
  for (int n = 1; n <= 3; ++n) EXPECT_EQ(shown("Levels/Level" + std::to_string(n)), n == c.shownLevel) << n;
  EXPECT_FALSE(CarEscapeGamePlay::IsHelipnl_2d);
  EXPECT_FALSE(CarEscapeGamePlay::nextt_2d);
  // The way home is a requested load that takes effect in the next frame, so the scene name is
  // read only after it.
  frames();
  EXPECT_EQ(scene(), c.toMenu ? "MainMenu" : "CarEscapeGamePlay");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Enable,
    ::testing::Values(EnableCase{"First", 9, 1, 1, false}, EnableCase{"Last", 9, 3, 3, false},
                      EnableCase{"PastTheRoots", 9, 4, 0, false}, EnableCase{"NoLevel", 9, 0, 0, false},
                      EnableCase{"OtherMode", 4, 2, 0, false},
                      // 16 is the finished mode's key: it stays; anything above goes home.
                      EnableCase{"FinishedMode", 9, 16, 0, false}, EnableCase{"PastTheMode", 9, 17, 0, true},
                      EnableCase{"PastTheModeInAnotherMode", 2, 40, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A stored sound value and the buttons it must bring up: 1 shows the on button, 0 the off button,
// and any other number, such as the 2 below, neither.
struct SoundCase {
  const char* name;
  int sound;  // -1: never stored
  bool on, off;
};

class StartCase : public GamePlay, public ::testing::WithParamInterface<SoundCase> {};

TEST_P(StartCase, ShowsTheCoinsAndTheMatchingSoundButtonInPortraitAtFullSpeed) {
  const SoundCase& c = GetParam();
  // A negative value leaves the key absent, which must read like a stored 0.
  if (c.sound >= 0) Prefs::global().setInt(keys::Sound, c.sound);
  Prefs::global().setInt(keys::Coins, 12345);
  // Slowed down before the load, so that the full speed found below must have been set by the
  // scene.
  Time::setTimeScale(0.01f);
  start(9, 1);
  frames();
  EXPECT_EQ(object("UI/Coins")->getComponent<Text>()->text, "12345");
  EXPECT_EQ(device::orientation(), device::Orientation::Portrait);
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_EQ(shown("UI/SoundOn"), c.on);
  EXPECT_EQ(shown("UI/SoundOff"), c.off);
}

INSTANTIATE_TEST_SUITE_P(Cases, StartCase,
                         ::testing::Values(SoundCase{"On", 1, true, false}, SoundCase{"Off", 0, false, true},
                                           SoundCase{"NeverStored", -1, false, true},
                                           SoundCase{"Other", 2, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GamePlay, ThePrimaryPointerClicksTheSecondaryStopsIt) {
  start(9, 1);
  // Lowered after the load, so the 1 found a frame later shows that the manager sets the volume
  // again while the scene runs.
  AudioListener::setVolume(0.3f);
  frames();
  EXPECT_EQ(AudioListener::volume(), 1);
  AudioSource* click = object("Click")->getComponent<AudioSource>();
  EXPECT_FALSE(click->isPlaying());

  Input::get().fingerDown(0, Vec2(100, 100));
  frames();
  EXPECT_TRUE(click->isPlaying());
  Input::get().fingerUp(0);
  frames(3);
  EXPECT_TRUE(click->isPlaying()) << "only a new press acts";

  // The secondary pointer goes down with no finger held, so stopping the click is its own effect
  // and not that of a release.
  Input::get().secondaryDown(Vec2(100, 100));
  frames();
  EXPECT_FALSE(click->isPlaying());
}

TEST_F(GamePlay, UpdateCoinsTextShowsTheStoredCoins) {
  start(9, 1);
  frames();
  // The label was already written at the start with the old amount. It follows the new one only
  // through the call below.
  Prefs::global().setInt(keys::Coins, 7);
  manager()->UpdateCoinsText();
  EXPECT_EQ(object("UI/Coins")->getComponent<Text>()->text, "7");
  EXPECT_EQ(Prefs::global().getInt(keys::Coins), 7) << "the puzzle pays no coins";
}

// What Next must do for one stored mode and level. The level is already the one after the level
// just won: a stored 4 means that level 3 was finished, which is odd and earns an ad, while 5
// means level 4 and earns none.
struct NextCase {
  const char* name;
  int modeSelect;
  int level;  // as the win panel's bookkeeping left it
  bool ads;
  bool nextt, helipnl, loading;
  double menuAfter;  // seconds; 0: at once, -1: never
  bool interstitial;
};

class NextButton : public GamePlay, public ::testing::WithParamInterface<NextCase> {};

TEST_P(NextButton, LeadsHomeWithTheRightFlagAndAnAdAfterOddLevels) {
  const NextCase& c = GetParam();
  // Without the recorder no ads service is installed, and Next must still lead home.
  RecordingAds* ads = c.ads ? RecordingAds::install() : nullptr;
  start(c.modeSelect, 1);
  frames();
  // The scene was started on level 1; the level is stored anew here because Next reads it when
  // pressed, not when the scene loads.
  Prefs::global().setInt(keys::AJ_NewLevels, c.level);
  Time::setTimeScale(0.5f);
  manager()->Next();

  EXPECT_EQ(CarEscapeGamePlay::nextt_2d, c.nextt);
  EXPECT_EQ(CarEscapeGamePlay::IsHelipnl_2d, c.helipnl);
  EXPECT_EQ(shown("UI/Loading"), c.loading);
  // Only the puzzle mode restores full speed; elsewhere the half speed set above stays.
  EXPECT_EQ(Time::timeScale(), c.modeSelect == 9 ? 1.0f : 0.5f);
  if (ads) {
    // The whole list of calls is compared, so a banner or a second interstitial would fail the
    // case as well.
    const std::vector<std::string> expected = c.interstitial ? std::vector<std::string>{"showInterstitial"}
                                                             : std::vector<std::string>{};
    EXPECT_EQ(ads->callTexts(), expected);
  }

  // Brings the mode that kept half speed back to 1, so that the waits below run at full speed in
  // every case.
  Time::setTimeScale(1);
  if (c.menuAfter < 0) {
    seconds(5);
    EXPECT_EQ(scene(), "CarEscapeGamePlay");
    return;
  }
  if (c.menuAfter > 0) {
    // For a 3 s wait this looks at 2.9 s, when the puzzle must still be active, and then at 3.02
    // s, when the menu must be.
    seconds(c.menuAfter - 0.1);
    EXPECT_EQ(scene(), "CarEscapeGamePlay");
    seconds(0.12);
  } else {
    frames();
  }
  EXPECT_EQ(scene(), "MainMenu");
  EXPECT_EQ(CarEscapeGamePlay::nextt_2d, c.nextt) << "the flags outlive the scene";
  EXPECT_EQ(CarEscapeGamePlay::IsHelipnl_2d, c.helipnl);
}

// A stored 16 raises nextt_2d and goes home at once without the overlay. The lower levels raise
// IsHelipnl_2d and wait three seconds behind it.
INSTANTIATE_TEST_SUITE_P(
    Cases, NextButton,
    ::testing::Values(
        NextCase{"AfterTheLastLevel", 9, 16, true, true, false, false, 0, true},
        NextCase{"AfterAnOddLevel", 9, 4, true, false, true, true, 3, true},
        NextCase{"AfterAnEvenLevel", 9, 5, true, false, true, true, 3, false},
        NextCase{"WithoutTheAdsService", 9, 4, false, false, true, true, 3, false},
        // Outside the puzzle mode only the ad is left.
        NextCase{"OtherMode", 4, 4, true, false, false, false, -1, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GamePlay, ReplayReloadsThePuzzleSceneAtFullSpeed) {
  start(9, 2);
  frames();
  // The scene data has Level3 off, so finding it off again shows that the scene was built anew,
  // not merely switched to. Level2 returns because the stored level is still 2.
  object("Levels/Level3")->setActive(true);  // changed in play
  const int loads = scenes().loadCount();
  Time::setTimeScale(0.01f);
  manager()->Replay();
  EXPECT_EQ(Time::timeScale(), 1);
  frames();
  EXPECT_EQ(scenes().loadCount(), loads + 1);
  EXPECT_EQ(scene(), "CarEscapeGamePlay");
  EXPECT_TRUE(shown("Levels/Level2"));
  EXPECT_FALSE(shown("Levels/Level3"));
}

TEST_F(GamePlay, HomeTurnsBackToLandscapeAndLoadsTheMenu) {
  start(9, 2);
  frames();
  ASSERT_EQ(device::orientation(), device::Orientation::Portrait);
  manager()->Home();
  // The screen turns within the call itself, before the menu is loaded in the next frame.
  EXPECT_EQ(device::orientation(), device::Orientation::LandscapeLeft);
  frames();
  EXPECT_EQ(scene(), "MainMenu");
}

TEST_F(GamePlay, HomShowsTheOverlayForThreeSecondsFirst) {
  start(9, 2);
  frames();
  Time::setTimeScale(0);
  // Hom is a coroutine started by name. Its first part runs inside this call, which is why the
  // time scale and the overlay are checked without a frame in between.
  manager()->startRoutine("Hom");
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_TRUE(shown("UI/Loading"));
  seconds(2.9);
  EXPECT_EQ(scene(), "CarEscapeGamePlay");
  seconds(0.12);
  EXPECT_EQ(scene(), "MainMenu");
}

TEST_F(GamePlay, ResumeRunsAtFullSpeedAndShowsTheTopBanner) {
  start(9, 2);
  frames();
  Time::setTimeScale(0);
  manager()->Resume();  // no ads service: nothing to show
  EXPECT_EQ(Time::timeScale(), 1);
  // Installed after the first Resume, so the record holds the second call alone.
  RecordingAds* ads = RecordingAds::install();
  manager()->Resume();
  EXPECT_EQ(ads->callTexts(), std::vector<std::string>{"showBanner(top)"});
}

TEST_F(GamePlay, TheRestartButtonLoadsTheSampleScene) {
  start(9, 2);
  frames();
  Object* button = object("UI/Restart");
  ASSERT_TRUE(button->getComponent<RestartButtonScript>());
  // The method is looked up by name in the class's registered methods, so the test also fails if
  // it is not registered there.
  const MethodInfo* restart = button->getComponent<RestartButtonScript>()->classInfo().findMethod("Restart");
  ASSERT_NE(restart, nullptr);
  restart->invoke(*button->getComponent<RestartButtonScript>(), Value{});
  frames();
  EXPECT_EQ(scene(), "SampleScene");
}

}  // namespace
}  // namespace aero::test
