// Leaving the level: next, menu, continue and restart hand a build index to the loading overlay
// on "SliderMgr", which loads it; the level's other controls and hints.
#include "cameras/lookat_plan.h"
#include "cameras/smooth_follow_bb1.h"
#include "flight_manager/level_fixture.h"
#include "platform/device/device.h"
#include "shell/slider_mgr.h"

namespace aero::test {
namespace {

class Leaving : public FlightLevelTest {
 protected:
  // Leaves the level paused, with time stopped and the list of ad calls empty, which is the state
  // the ways out have to undo.
  void flyAndPause(int menuLevelNumber) {
    prefs().setInt("ModeSelect", 3);
    startLevel({{"current_Level", 2}, {"menuLevelNumber", menuLevelNumber}});
    run(1);
    gm()->onPauseClick();
    // The pause freezes time a moment after the click, not at once, so the time scale is read only
    // after this wait.
    run(0.5);
    // A failed ASSERT returns from this helper only; the calling test goes on.
    ASSERT_FLOAT_EQ(Time::timeScale(), 0);
    ads->clear();
  }
};

// The expected index is a position in the scene list that startScene() builds: 0 is "Boot" and 1
// is "MainMenu". The menu row with menuLevelNumber 0 shows that the target comes from that field
// and is not fixed to the main menu.
TEST_F(Leaving, EveryWayOutGoesThroughTheLoadingOverlay) {
  struct Row {
    const char* name;
    void (Game_Manager::*leave)();
    int menuLevelNumber;
    int index;
    const char* scene;
    bool isContinue;
    bool hidesBanner;
  } rows[] = {
      {"continue", &Game_Manager::Continue, 1, 1, "MainMenu", true, true},
      {"menu", &Game_Manager::onMenuClick, 1, 1, "MainMenu", false, true},
      {"next", &Game_Manager::onNextClick, 1, 1, "MainMenu", false, true},
      {"menu to another index", &Game_Manager::onMenuClick, 0, 0, "Boot", false, true},
      {"restart", &Game_Manager::onRestartClick, 1, kFlightIndex, "Flight", false, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    flyAndPause(r.menuLevelNumber);
    // No way out sets -5, so a row cannot pass on the index left by the row before. The continue
    // flag below is static too and would stay true after the first row.
    sliderMgr::levelIndex = -5;
    Game_Manager::isLevel_Continue = false;
    // The click on pause has already played this sound and its long clip still counts, so the
    // check compares with a starting number.
    const int clicks = oneShots("buttonClickSound");
    const int loads = scenes().loadCount();

    (gm()->*r.leave)();
    EXPECT_EQ(sliderMgr::levelIndex, r.index);
    EXPECT_TRUE(shown("Overlay/LoadingSlider"));
    EXPECT_TRUE(shown("HUD/Loading"));
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    EXPECT_EQ(Game_Manager::isLevel_Continue, r.isContinue);
    EXPECT_EQ(oneShots("buttonClickSound"), clicks + 1);
    EXPECT_EQ(ads->callTexts(), r.hidesBanner ? std::vector<std::string>{"hideBanner(bottom)"}
                                              : std::vector<std::string>{});
    EXPECT_EQ(scenes().activeName(), "Flight") << "nothing loads behind the overlay's back";

    run(0.3);
    EXPECT_EQ(scenes().activeName(), r.scene);
    // Exactly one load is allowed; a direct load next to the overlay's own would make it two.
    EXPECT_EQ(scenes().loadCount(), loads + 1);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1) << "the pause stayed behind";
  }
  EXPECT_TRUE(unexpectedErrors().empty());
}

// The time scale is global and outlives the scene. If leaving did not drop the pending freeze, the
// main menu would come up with time stopped.
TEST_F(Leaving, AScheduledPauseDoesNotFollowThePlayerOut) {
  prefs().setInt("ModeSelect", 3);
  startLevel();
  run(1);
  gm()->onPauseClick();
  run(0.15);
  gm()->onMenuClick();
  // A single long frame brings the time since the pause click to 0.25 s.
  step(1, 0.1);  // past the moment the pause would have frozen time, before the load is done
  run(0.3);
  ASSERT_EQ(scenes().activeName(), "MainMenu");
  EXPECT_FLOAT_EQ(Time::timeScale(), 1);
}

TEST_F(Leaving, ALevelWithoutTheOverlayStillLeaves) {
  nlohmann::json scene = levelScene(nlohmann::json::object());
  auto& objects = scene["objects"];
  // This relies on "SliderMgr" being the first object in the fixture's scene text; placing another
  // object before it would remove the wrong one.
  objects.erase(objects.begin());  // "SliderMgr"
  startScene(scene);
  run(0.5);
  gm()->onMenuClick();
  run(0.2);
  EXPECT_EQ(scenes().activeName(), "MainMenu");
  // The missing overlay is reported once by name, and the menu is reached all the same.
  ASSERT_EQ(unexpectedErrors().size(), 1u);
  EXPECT_NE(unexpectedErrors()[0].find("SliderMgr"), std::string::npos) << unexpectedErrors()[0];
}

TEST_F(Leaving, PromotionLinksOpenTheirConfiguredPages) {
  startLevel();
  step(1, kFrame);
  // The list may already hold pages, so only the two entries added from here on are compared. Both
  // links must be configured, since they are dereferenced below.
  const std::size_t before = device::openedUrls().size();
  gm()->promo_link1();
  gm()->promo_link2();
  ASSERT_EQ(device::openedUrls().size(), before + 2);
  EXPECT_EQ(device::openedUrls()[before], *device::link("promo1"));
  EXPECT_EQ(device::openedUrls()[before + 1], *device::link("promo2"));
}

// ---- hints and scene events --------------------------------------------------------------------

class Hints : public FlightLevelTest {};

TEST_F(Hints, TheThrottleHintPlaysUntilTheThrottleIsPushedPastHalf) {
  prefs().setInt("ModeSelect", 3);
  startLevel({{"isDemo_level", true}, {"isEmergencylanding", true}});  // no "game_play" for 12 s
  Animation* hud = object("HUD/GamePlay")->getComponent<Animation>();
  object("HUD/GamePlay")->setActive(true);  // the demo scene shows its HUD itself
  Slider* throttle = object("HUD/Throttle")->getComponent<Slider>();
  // The waits end at 1.4 s and 1.6 s, on either side of the 1.5 s at which the hint begins.
  run(1.4);
  EXPECT_FALSE(hud->isPlaying("throttle_slide")) << "from 1.5 s on";
  run(0.2);
  EXPECT_TRUE(hud->isPlaying("throttle_slide"));
  throttle->setValue(0.5f);
  run(1);
  EXPECT_EQ(prefs().getInt("Demo"), 0) << "past half, not at half";
  throttle->setValue(0.6f);
  // The throttle is not acted on inside setValue(), so some frames must run before the result is
  // read.
  run(0.3);
  EXPECT_EQ(prefs().getInt("Demo"), 1);
  EXPECT_FALSE(shown("HUD/HandleAnim"));
  EXPECT_FALSE(shown("HUD/Hand"));
  EXPECT_FALSE(object("HUD/HandleAnim")->getComponent<Image>()->enabled());

  // Once per installation: the next demo level shows no hint.
  startLevel({{"isDemo_level", true}, {"isEmergencylanding", true}});
  object("HUD/GamePlay")->setActive(true);
  // Twice the hint's delay passes. "Demo" is still 1 because starting a level does not clear the
  // stored values.
  run(3);
  EXPECT_FALSE(object("HUD/GamePlay")->getComponent<Animation>()->isPlaying("throttle_slide"));
  EXPECT_TRUE(shown("HUD/Hand")) << "the scene's own state is left alone";
}

// The gate stands at z 500. At 430 the distance is 70 and nothing plays, at 440 it is 60 and the
// sound plays, so the limit lies between the two.
TEST_F(Hints, TheGateSoundPlaysOnceWhenTheAircraftComesNear) {
  prefs().setInt("ModeSelect", 3);
  startLevel();
  run(1);
  EXPECT_EQ(oneShots("pass_through_squares"), 0) << "500 units away";
  object("Aircraft0")->transform()->setPosition(Vec3(0, 0, 430));
  run(0.5);
  EXPECT_EQ(oneShots("pass_through_squares"), 0) << "70 units is not near enough";
  object("Aircraft0")->transform()->setPosition(Vec3(0, 0, 440));
  run(0.5);
  EXPECT_EQ(oneShots("pass_through_squares"), 1);
  // The aircraft flies far out and comes back to 1 unit from the gate, which would play the sound
  // again if being near were the sole condition.
  object("Aircraft0")->transform()->setPosition(Vec3(0, 0, 1000));
  run(0.5);
  object("Aircraft0")->transform()->setPosition(Vec3(0, 0, 499));
  run(0.5);
  EXPECT_EQ(oneShots("pass_through_squares"), 1) << "once per level";
}

TEST_F(Hints, SceneEventsForTheIntroCamera) {
  prefs().setInt("ModeSelect", 3);
  startLevel();
  step(1, kFrame);
  gm()->time_scale_down();
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
  // Full speed is restored first, so that the seconds timed below do not run at the halved scale.
  Time::setTimeScale(1);
  // The level start has scheduled its own "game_Play_active". Without this cancel it could show
  // the HUD early and hide whether segull_camera() does so after 8 s.
  gm()->cancelInvoke("game_Play_active");
  gm()->segull_camera();
  run(7.9);
  EXPECT_FALSE(shown("HUD/GamePlay"));
  run(0.2);
  EXPECT_TRUE(shown("HUD/GamePlay")) << "8 s after the seagull camera";

  // The scene starts with LookatPlan enabled and SmoothFollowBB1 disabled, so both checks need a
  // real change.
  gm()->came_on();
  EXPECT_FALSE(object("IntroCam")->getComponent<LookatPlan>()->enabled());
  EXPECT_TRUE(object("IntroCam")->getComponent<SmoothFollowBB1>()->enabled());
  EXPECT_TRUE(unexpectedErrors().empty());
}

}  // namespace
}  // namespace aero::test
