// The start and water drop of the rescue flight levels (ButtonTrigger and its twin
// ButtonTrigger_Lvl1) and the reveal of the chosen aircraft where a drive ends
// (PlayerActive_Anim), on scene data.

#include <string>

#include "ground/button_trigger.h"
#include "ground/player_active_anim.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "state/menu_manager_state.h"
#include "support/harness.h"

namespace aero::test {
namespace {

class RescueScripts : public EngineTest {
 protected:
  void TearDown() override {
    state::MenuManager::plane_number = 0;
    Time::setTimeScale(1);
    EngineTest::TearDown();
  }
  Object* root(const std::string& name) const {
    for (auto& r : Engine::get().activeScene().roots())
      if (r->name() == name) return r.get();
    return nullptr;
  }
  bool shown(const std::string& name) const { return root(name)->activeSelf(); }
  // A collider on a root object tagged `tag`, to hand to a trigger.
  Collider& visitor(const std::string& tag) {
    Object* o = Engine::get().createObject("Visitor");
    o->setTag(tag);
    return *o->addComponent<BoxCollider>();
  }
  // Real seconds at the current time scale, in frames of 0.01 s.
  void seconds(double s) { step(static_cast<int>(s / 0.01 + 0.5), 0.01); }

  // A rescue level's start and fire, named `scene`, with the trigger of class `cls`.
  ButtonTriggerBase* loadRescue(const std::string& cls, const std::string& scene) {
    loadScene(R"({"objects": [
      {"name": "Fire", "components": [{"class": ")" + cls + R"(", "Button": "Drop", "Water_Supply": "Fire/Water",
        "Checkpoint": "Goal", "gameplay": "GamePlay", "CompCam": "FireCam", "Fire": "Flames", "startCAm": "Intro",
        "ObjectivePannal": "Brief", "AirplanSound": {"path": "Radio", "component": "AudioSource"}}],
       "children": [{"name": "Water", "active": false, "position": [0, -6, 0]}], "position": [100, 30, 50]},
      {"name": "Drop", "active": false}, {"name": "Goal", "active": false}, {"name": "GamePlay"},
      {"name": "FireCam", "active": false}, {"name": "Flames"}, {"name": "Intro", "active": false},
      {"name": "Brief", "active": false},
      {"name": "Radio", "components": [{"class": "AudioSource", "clip": "airplane_sound", "playOnAwake": false}]}
    ]})", scene);
    return root("Fire")->getComponent<ButtonTriggerBase>();
  }
};

// The intro camera for 4 s of game time, the objective panel for 3 s of real time with the
// world nearly stopped, then play at full speed with the aircraft's sound; the play controls
// stay hidden while the intro camera shows, even if something shows them.
TEST_F(RescueScripts, TheIntroThenTheObjectivePanelThenPlay) {
  for (const char* cls : {"ButtonTrigger", "ButtonTrigger_Lvl1"}) {
    SCOPED_TRACE(cls);
    eng().reset();
    Time::setTimeScale(1);
    loadRescue(cls, "Level1_Rescue_New");
    step(1, 0.01);
    EXPECT_TRUE(shown("Intro"));
    EXPECT_FALSE(shown("GamePlay"));
    root("GamePlay")->setActive(true);  // a manager showing the HUD does not win over the intro
    seconds(3.9);
    EXPECT_FALSE(shown("GamePlay"));
    EXPECT_FALSE(shown("Brief"));
    seconds(0.2);
    EXPECT_TRUE(shown("Brief"));
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.01f);
    seconds(2.8);  // 0.028 s of game time
    EXPECT_TRUE(shown("Brief"));
    EXPECT_FALSE(root("Radio")->getComponent<AudioSource>()->isPlaying());
    seconds(0.4);
    EXPECT_FALSE(shown("Brief"));
    EXPECT_FALSE(shown("Intro"));
    EXPECT_TRUE(shown("GamePlay"));
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    EXPECT_TRUE(root("Radio")->getComponent<AudioSource>()->isPlaying());
    EXPECT_TRUE(loggedErrors().empty());
  }
}

// The action button shows only while the aircraft is over the fire, every time it returns;
// other visitors change nothing.
TEST_F(RescueScripts, TheActionButtonShowsWhileThePlayerIsInTheVolume) {
  ButtonTriggerBase* fire = loadRescue("ButtonTrigger", "Level1_Rescue_New");
  step(1, 0.01);
  Collider& plane = visitor("Player");
  Collider& bird = visitor("Finish");
  const struct {
    Collider* who;
    bool enter;
    bool shownAfter;
  } steps[] = {{&bird, true, false}, {&plane, true, true}, {&bird, false, true},
               {&plane, false, false}, {&plane, true, true}, {&plane, false, false}};
  for (const auto& s : steps) {
    if (s.enter)
      fire->onTriggerEnter(*s.who);
    else
      fire->onTriggerExit(*s.who);
    EXPECT_EQ(shown("Drop"), s.shownAfter);
  }
}

// The drop: the fire's camera, the water and the goal show, the play controls go, the world
// slows to 0.6; the fire is out after the scene's wait, except in the scene whose water is let
// go and keeps falling where it was dropped.
TEST_F(RescueScripts, TheWaterDropPutsTheFireOutAfterTheScenesWait) {
  const struct {
    const char* scene;
    double wait;  // game seconds before the fire is out; < 0: never
  } cases[] = {{"Level1_Rescue_New", 2.8}, {"Rescue_Level7New3", 2.6}, {"Level2_Rescue", -1},
               {"Level2_Rescue_New", 2.8}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scene);
    eng().reset();
    Time::setTimeScale(1);
    ButtonTriggerBase* fire = loadRescue("ButtonTrigger_Lvl1", c.scene);
    step(1, 0.01);
    fire->PressOkBtn();
    fire->PerformWork();
    EXPECT_TRUE(shown("FireCam"));
    EXPECT_TRUE(shown("Goal"));
    EXPECT_FALSE(shown("GamePlay"));
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.6f);
    Object* water = Engine::get().find("Water");
    ASSERT_NE(water, nullptr);
    if (c.wait < 0) {
      EXPECT_EQ(water->transform()->parent(), nullptr) << "the water is let go";
      EXPECT_NEAR(glm::distance(water->transform()->position(), Vec3(100, 24, 50)), 0, 1e-4f);
      seconds(10);
      EXPECT_TRUE(shown("Flames"));
      EXPECT_TRUE(water->activeSelf());
      continue;
    }
    seconds((c.wait - 0.05) / 0.6);
    EXPECT_TRUE(shown("Flames"));
    EXPECT_TRUE(water->activeInHierarchy());
    seconds(0.1 / 0.6);
    EXPECT_FALSE(shown("Flames"));
    EXPECT_FALSE(water->activeSelf());
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.6f) << "the drop's slow motion stays";
  }
}

TEST_F(RescueScripts, PressingTheButtonTwiceSchedulesTheFireOutTwice) {
  ButtonTriggerBase* fire = loadRescue("ButtonTrigger", "Level1_Rescue_New");
  step(1, 0.01);
  fire->PressOkBtn();
  fire->PerformWork();
  seconds(1 / 0.6);
  fire->PerformWork();
  seconds(2.0 / 0.6);  // the first call is due
  EXPECT_FALSE(shown("Flames"));
  root("Flames")->setActive(true);  // relit: the second call puts it out again
  seconds(1.0 / 0.6);
  EXPECT_FALSE(shown("Flames"));
}

// Where the drive ends: fade, the drive camera off and the scene's camera on at once; after
// 1.8 s of game time the fade goes and the chosen aircraft shows (none for a number outside
// 0 to 5).
TEST_F(RescueScripts, PlayerActiveAnimFadesCutsAndShowsTheChosenAircraft) {
  for (int plane : {0, 3, 5, 6, -1}) {
    SCOPED_TRACE(plane);
    eng().reset();
    state::MenuManager::plane_number = plane;
    std::string fields, objects;
    for (int k = 0; k < 6; ++k) {
      fields += R"(, "player_)" + std::to_string(k) + R"(": "P)" + std::to_string(k) + '"';
      objects += R"(, {"name": "P)" + std::to_string(k) + R"(", "active": false})";
    }
    loadScene(R"({"objects": [
      {"name": "End", "components": [{"class": "PlayerActive_Anim", "fade": "Fade",
        "_driveCam": {"path": "Drive", "component": "Camera"}, "CamComp": {"path": "Show", "component": "Camera"})" +
              fields + R"(}]},
      {"name": "Fade", "active": false},
      {"name": "Drive", "components": [{"class": "Camera"}]},
      {"name": "Show", "components": [{"class": "Camera", "enabled": false}]})" +
              objects + "]}");
    step(1, 0.01);
    auto* end = root("End")->getComponent<PlayerActive_Anim>();
    end->onTriggerEnter(visitor("Untagged"));
    EXPECT_FALSE(shown("Fade")) << "only the player sets it off";
    end->onTriggerEnter(visitor("Player"));
    EXPECT_TRUE(shown("Fade"));
    EXPECT_FALSE(root("Drive")->getComponent<Camera>()->enabled());
    EXPECT_TRUE(root("Show")->getComponent<Camera>()->enabled());
    Time::setTimeScale(0.5f);
    seconds(3.5);
    EXPECT_TRUE(shown("Fade"));
    std::string any;
    for (int k = 0; k < 6; ++k) any += shown("P" + std::to_string(k)) ? "P" + std::to_string(k) : "";
    EXPECT_EQ(any, "");
    seconds(0.2);
    EXPECT_FALSE(shown("Fade"));
    for (int k = 0; k < 6; ++k) EXPECT_EQ(shown("P" + std::to_string(k)), k == plane) << k;
    Time::setTimeScale(1);
    EXPECT_TRUE(loggedErrors().empty());
  }
}

}  // namespace
}  // namespace aero::test
