// The puzzle's own selection screen and the second route into the puzzle scene: which panel
// opens, which level buttons can be pressed, the sound switch the music follows, the links,
// and a level pick that reaches the puzzle scene's GameManager through LevelNoBegineer.
#include <algorithm>

#include "platform/ads/recording_ads.h"
#include "platform/core/engine.h"
#include "platform/device/device.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/controls.h"
#include "platform/ui/graphic.h"
#include "puzzle/game_manager.h"
#include "puzzle/level_selection_car_escape.h"
#include "puzzle/puzzle_fixture.h"
#include "state/keys.h"

namespace aero::test {
namespace {

// Neither panel sets "active", so the script has to choose between them, while Loading starts
// switched off to let a test see it open. References are paths from a root object, and the sources
// name the clip that PuzzleTest::SetUp registers.
const char* kSelection = R"({"objects": [
  {"name": "Screen", "components": [{"class": "LevelSelectionCarEscape",
    "levelsPanel": "UI/Levels", "ModePanel": "UI/Modes", "loading": "UI/Loading",
    "Levels": ["UI/Levels/L1", "UI/Levels/L2", "UI/Levels/L3", "UI/Levels/L4"],
    "MoreGameUrl": "https://aerodrome.example/more-games", "RateUsUrl": "https://aerodrome.example/rate",
    "ClickSound": "Click", "Music": "Music", "CoinsText": "UI/Modes/Coins",
    "LevelsSelectionCoinsText": "UI/Levels/Coins"}]},
  {"name": "Click", "components": [{"class": "AudioSource", "clip": "puzzle_test_tone", "playOnAwake": false}]},
  {"name": "Music", "components": [{"class": "AudioSource", "clip": "puzzle_test_tone", "loop": true}]},
  {"name": "UI", "children": [
    {"name": "Modes", "children": [{"name": "Coins", "components": [{"class": "Text"}]}]},
    {"name": "Levels", "children": [
      {"name": "Coins", "components": [{"class": "Text"}]},
      {"name": "L1", "components": [{"class": "Button"}]}, {"name": "L2", "components": [{"class": "Button"}]},
      {"name": "L3", "components": [{"class": "Button"}]}, {"name": "L4", "components": [{"class": "Button"}]}]},
    {"name": "Loading", "active": false}]}
]})";

// All four levels start switched off, so a level that is on after a load was enabled by
// GameManager or by the test itself.
const char* kPuzzle = R"({"objects": [
  {"name": "Manager", "components": [{"class": "GameManager",
    "Levels": ["Levels/Level1", "Levels/Level2", "Levels/Level3", "Levels/Level4"], "click": "Click"}]},
  {"name": "Levels", "children": [{"name": "Level1", "active": false}, {"name": "Level2", "active": false},
                                  {"name": "Level3", "active": false}, {"name": "Level4", "active": false}]},
  {"name": "Click", "components": [{"class": "AudioSource", "clip": "puzzle_test_tone", "playOnAwake": false}]}
]})";

// Runs the scripts inside real scene loads instead of on hand-made objects. The helpers look
// objects up by path at each call, because a load replaces the objects and a kept pointer would
// not outlast it.
class Selection : public PuzzleTest {
 protected:
  void SetUp() override {
    PuzzleTest::SetUp();
    // The names have to match those that the scripts ask for: BackBtn goes to "MainMenu" and a
    // pick goes to "CarEscapeGamePlay".
    useScenes({{"Boot", R"({"objects": []})"},
               {"MainMenu", R"({"objects": [{"name": "MenuStuff"}]})"},
               {"Selection", kSelection},
               {"CarEscapeGamePlay", kPuzzle}});
  }
  // Loads without running a frame, so a test that needs the first frame's work calls frames()
  // afterwards. A failed assertion here ends this helper, not the test that called it.
  void open() { ASSERT_TRUE(scenes().loadNow("Selection")); }
  // The part before the first slash names a root and the rest is a path below it: "UI/Levels/L1"
  // looks for "Levels/L1" under "UI". Without a slash the root itself is returned, and a missing
  // root gives null.
  Object* object(const std::string& path) {
    const auto slash = path.find('/');
    Object* root = eng().activeScene().root(path.substr(0, slash));
    return root && slash != std::string::npos ? root->findChild(path.substr(slash + 1)) : root;
  }
  // Asks for the object's own switch and not its parents', so a child of a closed panel can still
  // count as shown. A path that finds nothing reads as not shown.
  bool shown(const std::string& path) { return object(path) && object(path)->activeSelf(); }
  LevelSelectionCarEscape* screen() { return object("Screen")->getComponent<LevelSelectionCarEscape>(); }
  AudioSource* source(const char* name) { return object(name)->getComponent<AudioSource>(); }
  std::vector<bool> pressable() {
    std::vector<bool> out;
    for (const char* b : {"UI/Levels/L1", "UI/Levels/L2", "UI/Levels/L3", "UI/Levels/L4"})
      out.push_back(object(b)->getComponent<Button>()->interactable);
    return out;
  }
  const std::string& scene() { return scenes().activeName(); }
  // Adding 0.5 before the cut rounds to the nearest frame, as the division may land just under a
  // whole number: 0.46 s is 23 frames of 0.02 s.
  void seconds(double s) { frames(static_cast<int>(s / kFrame + 0.5)); }
};

TEST_F(Selection, OnlyTheStoredOneOpensTheLevelPanel) {
  // -1 stands for a key that was not stored at all, and 2 shows that a value other than zero is
  // not enough.
  for (int stored : {-1, 0, 1, 2}) {
    SCOPED_TRACE(stored);
    // Wipes what the round before stored; otherwise a missing key could not be told from an old
    // value.
    Prefs::global().reset();
    if (stored >= 0) Prefs::global().setInt(keys::OpenLevelPanel, stored);
    open();
    EXPECT_EQ(shown("UI/Levels"), stored == 1);
    EXPECT_EQ(shown("UI/Modes"), stored != 1);
  }
}

struct UnlockCase {
  const char* name;
  int picked;        // LevelNoBegineer in this run of the game
  int storedBefore;  // "BLevelUnlock" from an earlier run
  std::vector<bool> pressable;
};

class Unlock : public Selection, public ::testing::WithParamInterface<UnlockCase> {};

// The number picked in this run overwrites the stored one, even with a lower value: 3 from an
// earlier run becomes 0. One level beyond the pick is open, so a pick of 2 opens the buttons 1 to
// 3, and a pick of 4 opens all four as there is no fifth.
TEST_P(Unlock, TheButtonsOpenUpToTheLevelPickedInThisRun) {
  const UnlockCase& c = GetParam();
  // A static member, so it can be set before the screen exists. Both values have to be in place
  // before open(), for the screen works from them as it starts.
  LevelSelectionCarEscape::LevelNoBegineer = c.picked;
  Prefs::global().setInt(keys::BLevelUnlock, c.storedBefore);
  open();
  frames();
  EXPECT_EQ(Prefs::global().getInt(keys::BLevelUnlock), c.picked);
  EXPECT_EQ(pressable(), c.pressable);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Unlock,
    ::testing::Values(UnlockCase{"FirstStart", 0, 3, {true, false, false, false}},
                      UnlockCase{"AfterLevel2", 2, 0, {true, true, true, false}},
                      UnlockCase{"AfterTheLast", 4, 0, {true, true, true, true}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Selection, StartShowsTheCoinsTurnsTheSoundOnAndRunsAtFullSpeed) {
  Prefs::global().setInt(keys::Coins, 250);
  Prefs::global().setInt(keys::Sound, 0);  // switched off on an earlier visit
  // A slowed clock as another scene might leave it; the first frame has to bring it back to 1.
  Time::setTimeScale(0.01f);
  open();
  frames();
  EXPECT_EQ(object("UI/Modes/Coins")->getComponent<Text>()->text, "250");
  EXPECT_EQ(object("UI/Levels/Coins")->getComponent<Text>()->text, "250");
  EXPECT_EQ(Prefs::global().getInt(keys::Sound), 1);
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_EQ(source("Music")->volume, 1) << "the music plays again";
}

TEST_F(Selection, TheMusicFollowsTheSoundSwitchAfterEveryFrame) {
  open();
  frames();
  AudioSource* click = source("Click");

  screen()->SoundOFF();
  EXPECT_FALSE(click->isPlaying()) << "no click when switching off";
  EXPECT_EQ(Prefs::global().getInt(keys::Sound), 0);
  // The screen applies the stored switch to the volume once per frame, so a frame has to pass
  // before the volume is read.
  frames();
  EXPECT_EQ(source("Music")->volume, 0);

  screen()->SoundOn();
  EXPECT_TRUE(click->isPlaying());
  frames();
  EXPECT_EQ(source("Music")->volume, 1);

  // Neither the 0 of the off switch nor the 1 of the on switch, so a volume that was rewritten
  // would show.
  source("Music")->volume = 0.4f;
  Prefs::global().setInt(keys::Sound, 3);
  frames();
  EXPECT_EQ(source("Music")->volume, 0.4f) << "other values leave it";
}

TEST_F(Selection, APickLoadsThePuzzleSceneWithThatLevel) {
  open();
  frames();
  screen()->selectlevel(3);
  EXPECT_EQ(LevelSelectionCarEscape::LevelNoBegineer, 3);
  EXPECT_EQ(Prefs::global().getInt(keys::Begineer), 3);
  EXPECT_EQ(Prefs::global().getInt(keys::Mode), 1);
  EXPECT_TRUE(source("Click")->isPlaying());

  // The pick waits in two stages, which are probed just before and just after each end. The
  // loading panel is closed at 0.46 s and open at 0.52 s; the old scene is still there at 1.46 s
  // and gone at 1.56 s.
  seconds(0.46);
  EXPECT_FALSE(shown("UI/Loading"));
  seconds(0.06);
  EXPECT_TRUE(shown("UI/Loading"));
  seconds(0.94);
  EXPECT_EQ(scene(), "Selection");
  seconds(0.1);
  ASSERT_EQ(scene(), "CarEscapeGamePlay");
  // Gives the new scene's GameManager its first frame, in which it turns the phone to portrait and
  // enables the picked level.
  frames();
  EXPECT_EQ(device::orientation(), device::Orientation::Portrait);
  for (int n = 1; n <= 4; ++n) EXPECT_EQ(shown("Levels/Level" + std::to_string(n)), n == 3) << n;
}

TEST_F(Selection, ASecondPickWithinTheWaitWins) {
  open();
  frames();
  screen()->selectlevel(2);
  // Puts the second pick inside the first one's wait. At 1.56 s the first routine has finished
  // while the second is only 0.56 s old, and since both write the same static number, the scene
  // finds 4 there.
  seconds(1);
  screen()->selectlevel(4);
  seconds(0.56);  // the first pick's routine loads the scene...
  ASSERT_EQ(scene(), "CarEscapeGamePlay");
  frames();
  // ...with the number of the second.
  EXPECT_FALSE(shown("Levels/Level2"));
  EXPECT_TRUE(shown("Levels/Level4"));
}

TEST_F(Selection, BackGoesToTheMainMenuInLandscape) {
  open();
  frames();
  // Starts from the other orientation, so that landscape afterwards is the button's doing.
  device::setOrientation(device::Orientation::Portrait);
  screen()->BackBtn();
  EXPECT_EQ(device::orientation(), device::Orientation::LandscapeLeft);
  EXPECT_TRUE(source("Click")->isPlaying());
  // Orientation and click are there as soon as the call returns; the scene is checked a frame
  // later.
  frames();
  EXPECT_EQ(scene(), "MainMenu");
}

TEST_F(Selection, TheLinksOpenTheirPagesWithAClick) {
  open();
  frames();
  screen()->openURl();
  EXPECT_TRUE(source("Click")->isPlaying());
  screen()->openRateUsUrl();
  // The device keeps the opened addresses in call order, so this checks the order of the two links
  // as well.
  EXPECT_EQ(device::openedUrls(),
            (std::vector<std::string>{"https://aerodrome.example/more-games", "https://aerodrome.example/rate"}));
}

// ---- the puzzle scene's GameManager ------------------------------------------------------------

struct RouteCase {
  const char* name;
  int mode;  // "Mode"
  int picked;
  int shownLevel;  // 0: none
};

class SecondRoute : public Selection, public ::testing::WithParamInterface<RouteCase> {};

// Skips the selection screen and sets by hand the two values that a pick leaves behind: the stored
// mode and the static level number. With mode 1 a pick of 2 enables Level2, while 0 and 5 match
// none of the four roots. With mode 0 the pick is ignored. A shownLevel of 0 equals no n, so all
// four levels must then be off.
TEST_P(SecondRoute, TheGameManagerEnablesTheLevelPickedOnTheSelectionScreen) {
  const RouteCase& c = GetParam();
  Prefs::global().setInt(keys::Mode, c.mode);
  LevelSelectionCarEscape::LevelNoBegineer = c.picked;
  ASSERT_TRUE(scenes().loadNow("CarEscapeGamePlay"));
  frames();
  for (int n = 1; n <= 4; ++n) EXPECT_EQ(shown("Levels/Level" + std::to_string(n)), n == c.shownLevel) << n;
  EXPECT_EQ(device::orientation(), device::Orientation::Portrait);
}

INSTANTIATE_TEST_SUITE_P(Cases, SecondRoute,
                         ::testing::Values(RouteCase{"Picked", 1, 2, 2}, RouteCase{"Last", 1, 4, 4},
                                           // After a restart of the game nothing was picked.
                                           RouteCase{"NothingPickedThisRun", 1, 0, 0},
                                           RouteCase{"PastTheRoots", 1, 5, 0},
                                           RouteCase{"NeverPickedThere", 0, 2, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Selection, APickedLevelReplacesTheOneTheMenusKeyEnabled) {
  Prefs::global().setInt(keys::Mode, 1);
  LevelSelectionCarEscape::LevelNoBegineer = 2;
  ASSERT_TRUE(scenes().loadNow("CarEscapeGamePlay"));
  // Has to come between the load and the first frame: GameManager makes its choice in that frame
  // and must find this level already on in order to switch it off.
  object("Levels/Level3")->setActive(true);  // as the puzzle manager does for "AJ_NewLevels" 3
  frames();
  for (int n = 1; n <= 4; ++n) EXPECT_EQ(shown("Levels/Level" + std::to_string(n)), n == 2) << n;
}

TEST_F(Selection, TheGameManagerClicksOnEveryPressAndRestarts) {
  ASSERT_TRUE(scenes().loadNow("CarEscapeGamePlay"));
  frames();
  AudioSource* click = object("Click")->getComponent<AudioSource>();
  EXPECT_FALSE(click->isPlaying());
  Input::get().fingerDown(0, Vec2(10, 10));
  frames();
  EXPECT_TRUE(click->isPlaying());

  // The restart loads the same scene again, so its name alone would prove nothing; the count shows
  // that a load took place.
  const int loads = scenes().loadCount();
  object("Manager")->getComponent<GameManager>()->Restart();
  frames();
  EXPECT_EQ(scenes().loadCount(), loads + 1);
  EXPECT_EQ(scene(), "CarEscapeGamePlay");
}

}  // namespace
}  // namespace aero::test
