// The slider bar and loading overlay: the splash variant's delay and fill, the overlay raised by
// sliderMgr, the object outliving its load just long enough, the time scale, "set_false".
#include "flight/game_manager.h"
#include "platform/ui/controls.h"
#include "platform/ui/graphic.h"
#include "shell/shell_fixture.h"
#include "shell/slider_mgr.h"
#include "shell/splash_manager.h"

namespace aero::test {
namespace {

const char* kSplashScene = R"({"objects": [
  {"name": "Canvas", "children": [
    {"name": "Slider", "components": [{"class": "Slider"},
                                      {"class": "SplashManager", "splash_scene": true, "delay_time": 1}]}]}]})";

// A level scene with its overlay: the SplashManager is disabled and its object hidden until
// sliderMgr raises it.
const char* kOverlayScene = R"({"objects": [
  {"name": "SliderMgr", "components": [{"class": "sliderMgr", "loadingSlider": "Canvas/LoadingSlider"}]},
  {"name": "Canvas", "children": [
    {"name": "LoadingSlider", "active": false,
     "components": [{"class": "Slider", "value": 0.3}, {"class": "SplashManager", "enabled": false}]}]},
  {"name": "LevelStuff"}]})";

class Splash : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    useScenes({{"Splash", kSplashScene},
               {"MainMenu", markerScene("MenuStuff")},
               {"Other", markerScene("OtherStuff")},
               {"Level", kOverlayScene},
               {"Menu", kOverlayScene}});
  }
  SplashManager* splash() { return find<SplashManager>(); }
  Slider* slider() { return find<Slider>(); }
  sliderMgr* mgr() { return find<sliderMgr>(); }
  bool alive(const std::string& rootName) {
    for (Scene* s : {&eng().activeScene(), &eng().persistentScene()})
      if (s->root(rootName)) return true;
    return false;
  }
};

TEST_F(Splash, WaitsItsDelayFillsInAbout202FramesThenLoadsLevelIndex) {
  struct Row {
    int levelIndex;
    const char* expected;
  } rows[] = {{-1, "MainMenu"}, {2, "Other"}};  // -1: the static as the run starts it (1)
  for (const Row& r : rows) {
    SCOPED_TRACE(r.expected);
    eng().reset();
    if (r.levelIndex >= 0) sliderMgr::levelIndex = r.levelIndex;
    ASSERT_TRUE(scenes().loadNow("Splash"));
    // delay_time 1: the first frame (at 0.125 s) schedules "loading_delay" for 1.125 s.
    step(8, 0.125);
    EXPECT_FLOAT_EQ(slider()->value(), 0);
    EXPECT_TRUE(splash()->isInvoking("loading_delay"));
    step(1, 0.125);
    EXPECT_FLOAT_EQ(slider()->value(), 0.005f);

    float last = slider()->value();
    int frames = 1;
    while (scenes().activeName() == "Splash" && frames < 400) {
      step(1, 1.0 / 60);
      ++frames;
      if (slider()->value() < 1) {
        EXPECT_NEAR(slider()->value() - last, 0.005f, 1e-4f) << "frame " << frames;
      }
      last = slider()->value();
    }
    // About 202 frames of filling (float steps of 0.005 up to 1.01), then the background load
    // becomes active at the end of the next frame.
    int fillFrames = frames - 1;
    EXPECT_GE(fillFrames, 202);
    EXPECT_LE(fillFrames, 203);
    EXPECT_EQ(scenes().activeName(), r.expected);
    EXPECT_FLOAT_EQ(slider()->value(), 1);
    EXPECT_TRUE(alive("Canvas"));  // survived the load it started
    step(1, 1.0 / 60);
    EXPECT_FALSE(alive("Canvas"));  // and is gone once it has seen it finish
    EXPECT_EQ(splash(), nullptr);
  }
}

TEST_F(Splash, OverlayLoadsAtOnceBehindAFixedSliderAndLeavesNothingBehind) {
  ASSERT_TRUE(scenes().loadNow("Level"));
  int loads = scenes().loadCount();
  step(3);
  EXPECT_EQ(scenes().loadCount(), loads);  // hidden overlay: nothing happens
  EXPECT_FALSE(object("Canvas/LoadingSlider")->activeSelf());

  // As a level's menu button does it: by name on the object "SliderMgr".
  eng().find("SliderMgr")->sendMessage("enableSlider", 1, true);
  EXPECT_EQ(sliderMgr::levelIndex, 1);
  EXPECT_TRUE(object("Canvas/LoadingSlider")->activeSelf());
  EXPECT_TRUE(splash()->enabled());
  Ref<Object> overlay = splash()->object();

  step(1);  // starts: the load begins
  EXPECT_EQ(scenes().activeName(), "Level");
  step(1);  // the load's scene becomes active at the end of this frame
  EXPECT_EQ(scenes().activeName(), "MainMenu");
  EXPECT_TRUE(overlay);
  EXPECT_FALSE(alive("LevelStuff"));
  EXPECT_FLOAT_EQ(slider()->value(), 0.3f);  // the overlay does not move its slider
  step(1);
  EXPECT_FALSE(overlay);
  EXPECT_FALSE(alive("Canvas"));  // the canvas it hung under went with it
  EXPECT_TRUE(alive("MenuStuff"));
  EXPECT_TRUE(loggedErrors().empty());
}

TEST_F(Splash, OverlayLoadsTheIndexItWasGiven) {
  ASSERT_TRUE(scenes().loadNow("Level"));
  mgr()->enableSlider(2);
  EXPECT_EQ(sliderMgr::levelIndex, 2);
  step(3);
  EXPECT_EQ(scenes().activeName(), "Other");
  EXPECT_EQ(sliderMgr::levelIndex, 2);  // kept for the rest of the run
}

TEST_F(Splash, OnlyTheRoutinesPathSetsTheTimeScaleToOne) {
  struct Row {
    float scale;
    double frame;
    float after;
    const char* why;
  } rows[] = {
      {0.5f, 0.05, 1, "0.025 s frames: the routine's 0.01 s test sees the finished load"},
      {0.25f, 1.0 / 60, 0.25f, "0.004 s frames: the per-frame test ends the overlay first"},
      {0, 1.0 / 60, 0, "paused: the routine never wakes"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.why);
    eng().reset();
    ASSERT_TRUE(scenes().loadNow("Level"));
    Time::setTimeScale(r.scale);
    mgr()->enableSlider(1);
    step(3, r.frame);
    EXPECT_EQ(scenes().activeName(), "MainMenu");
    EXPECT_EQ(splash(), nullptr);
    EXPECT_FLOAT_EQ(Time::timeScale(), r.after);
  }
}

TEST_F(Splash, ContinuingIntoTheMenuSceneSchedulesSetFalse) {
  struct Row {
    const char* scene;
    bool continuing;
    bool scheduled;
  } rows[] = {{"Menu", true, true}, {"Menu", false, false}, {"Level", true, false}};
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.scene) + (r.continuing ? " continuing" : ""));
    eng().reset();
    ASSERT_TRUE(scenes().loadNow(r.scene));
    Game_Manager::isLevel_Continue = r.continuing;
    mgr()->enableSlider(1);
    step(1);
    EXPECT_EQ(splash()->isInvoking("set_false"), r.scheduled);
  }
}

TEST_F(Splash, SetFalseClearsTheContinueFlagAfterPointNineSeconds) {
  ASSERT_TRUE(scenes().loadNow("Menu"));
  Game_Manager::isLevel_Continue = true;
  mgr()->enableSlider(99);  // a load that cannot finish keeps the overlay up
  step(1, 0.125);  // starts at 0.125 s: due at 1.025 s
  step(7, 0.125);
  EXPECT_TRUE(Game_Manager::isLevel_Continue);
  step(1, 0.125);
  EXPECT_FALSE(Game_Manager::isLevel_Continue);
  EXPECT_NE(splash(), nullptr);
  EXPECT_EQ(scenes().activeName(), "Menu");
  EXPECT_FALSE(loggedErrors().empty());  // the bad index is reported by the loader
}

TEST_F(Splash, SplashVariantNeverSchedulesSetFalse) {
  useScenes({{"Menu", kSplashScene}, {"MainMenu", markerScene("MenuStuff")}});
  Game_Manager::isLevel_Continue = true;
  ASSERT_TRUE(scenes().loadNow("Menu"));
  step(1);
  EXPECT_FALSE(splash()->isInvoking("set_false"));
  EXPECT_TRUE(splash()->isInvoking("loading_delay"));
}

TEST_F(Splash, MissingPiecesAreReportedAndNothingCrashes) {
  ASSERT_TRUE(scenes().loadNow("Level"));
  mgr()->loadingSlider = nullptr;
  mgr()->enableSlider(2);
  EXPECT_EQ(sliderMgr::levelIndex, 2);
  step(3);
  EXPECT_EQ(scenes().activeName(), "Level");
  ASSERT_EQ(loggedErrors().size(), 1u);
  EXPECT_NE(loggedErrors()[0].find("SliderMgr"), std::string::npos) << loggedErrors()[0];

  // A splash bar without its slider still counts its frames and loads.
  clearLoggedErrors();
  eng().reset();
  useScenes({{"Splash", R"({"objects": [{"name": "Bare", "components": [
                {"class": "SplashManager", "splash_scene": true, "delay_time": 0}]}]})"},
             {"MainMenu", markerScene("MenuStuff")}});
  ASSERT_TRUE(scenes().loadNow("Splash"));
  step(210);
  EXPECT_EQ(scenes().activeName(), "MainMenu");
  EXPECT_EQ(loggedErrors().size(), 1u);
}

// A level that cannot be built: the overlay says so on screen, goes back to the main menu a
// couple of seconds later (even from a paused level) and the fault is logged once.
TEST_F(Splash, AnOverlayWhoseSceneCannotLoadGivesUpAndReturnsToTheMainMenu) {
  useScenes({{"Splash", kSplashScene},
             {"MainMenu", markerScene("MenuStuff")},
             {"Level", kOverlayScene},
             {"Broken", R"({"objects": [{"name": "A", "colour": 1}]})"}});
  ASSERT_TRUE(scenes().loadNow("Level"));
  Time::setTimeScale(0);
  mgr()->enableSlider(3);
  Ref<Object> overlay = splash()->object();
  step(5);
  EXPECT_EQ(scenes().activeName(), "Level");
  ASSERT_TRUE(overlay);
  Object* box = overlay->findChild("LoadFailed");
  Text* message = box ? box->getComponent<Text>() : nullptr;
  ASSERT_NE(message, nullptr) << "a visible message";
  EXPECT_TRUE(message->object()->activeInHierarchy());
  EXPECT_EQ(message->text, "The level could not be loaded.");
  step(200, 0.02);
  EXPECT_EQ(scenes().activeName(), "MainMenu");
  EXPECT_FALSE(alive("Canvas"));
  EXPECT_TRUE(alive("MenuStuff"));
  int notLoaded = 0;
  for (const auto& e : loggedErrors()) notLoaded += e.find("scene \"Broken\" not loaded") != std::string::npos;
  EXPECT_EQ(notLoaded, 1) << ::testing::PrintToString(loggedErrors());
}

}  // namespace
}  // namespace aero::test
