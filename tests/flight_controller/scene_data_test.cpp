// An aircraft, a stick and a yoke written as scene data under their registered names, flown
// from the keyboard; the names that scenes and scheduled calls reach.
#include "flight/aircraft_handle.h"
#include "flight/game_manager.h"
#include "flight/heli_controller.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/ui/graphic.h"
#include "support/harness.h"

namespace aero::test {
namespace {

// This builds on the plain engine fixture rather than on FlightTest, so objects and references
// come from the scene text and nothing is wired up in code.
class FlightSceneData : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The tags that the scene uses have to be known before it is loaded, so they are set in SetUp
    // and not in the tests.
    setTagList({"Untagged", "MainCamera", "Player", "landstay"});
  }
};

// References are written as slash-separated object paths, such as "HUD/Throttle", and a field that
// expects a component names the object that carries it. The order of All_camera is the order of
// switching, with Cam0 the only one enabled at first. The Yoke is a child of the aircraft and has
// no reference to the stick; the two meet through the static Aircraft_Handle::position.
const char* kScene = R"({"objects": [
  {"name": "Managers", "active": false, "components": [{"class": "Game_Manager", "isPlaying": true}]},
  {"name": "HUD", "components": [{"class": "Canvas"}], "children": [
    {"name": "Throttle", "components": [{"class": "Slider"}]},
    {"name": "Speed", "components": [{"class": "Text"}]},
    {"name": "Needle"},
    {"name": "Meter", "components": [{"class": "RectTransform"}]}]},
  {"name": "Cameras", "children": [
    {"name": "Cam0", "tag": "MainCamera", "components": [{"class": "Camera"}]},
    {"name": "Cam1", "components": [{"class": "Camera", "enabled": false}]},
    {"name": "Cam2", "components": [{"class": "Camera", "enabled": false}]},
    {"name": "Cam3", "components": [{"class": "Camera", "enabled": false}]},
    {"name": "Cam4", "components": [{"class": "Camera", "enabled": false}]}]},
  {"name": "Stick", "components": [{"class": "ScreenRect", "texture": "handle"},
    {"class": "Aircraft_Handle", "deadZone": [0.1, 0.1], "maximumOffset": 0.5}]},
  {"name": "Aircraft", "tag": "Player", "position": [0, 60, 0], "components": [
    {"class": "Rigidbody", "useGravity": false},
    {"class": "BoxCollider", "size": [2, 1, 4]},
    {"class": "HeliController", "aircraft_obj": "Aircraft", "isFly": true, "isPlane_Max": false,
     "Throttle": "HUD/Throttle", "speedText": "HUD/Speed", "uiNeedle": "HUD/Needle",
     "angleMeter": "HUD/Meter", "speedBoost": 1.1, "transform_y_val": 150,
     "gear_hide_height": 30, "bend_yAxis": 10, "boundry_val": 0,
     "center_object": "Aircraft", "player_center_object": "Aircraft",
     "particles_activation_height": 10, "air_activation": 15,
     "All_camera": ["Cameras/Cam0", "Cameras/Cam1", "Cameras/Cam2", "Cameras/Cam3", "Cameras/Cam4"]}],
   "children": [{"name": "Yoke", "components": [{"class": "Yoke", "MaxPitchTranslationMeters": 0.3,
     "MaxRollDeflectionDegrees": 30, "PitchAxis": [0, 0.3, 0], "RollAxis": [0, 0, 1]}]}]}]})";

// This runs the whole path from data to flight: the key sets the stick's shared position, and the
// controller and the yoke both react to it.
TEST_F(FlightSceneData, AnAircraftFromSceneDataFliesFromTheKeyboard) {
  loadScene(kScene, "Flight");
  Object* managers = eng().activeScene().root("Managers");
  ASSERT_NE(managers, nullptr);
  // The managers object is inactive in the scene, so the test sets the instance itself. It must do
  // so before the first step, because the flight model stands still without a level manager.
  Game_Manager::instance = managers->getComponent<Game_Manager>();
  Object* aircraft = eng().find("Aircraft");
  Object* yoke = eng().find("Aircraft/Yoke");
  auto* heli = aircraft->getComponent<HeliController>();
  step(3, 0.1);
  // Three frames lie inside the first second, in which isFly holds speed 1, so the display shows
  // the full-speed figure although the throttle is untouched.
  EXPECT_EQ(eng().find("HUD/Speed")->getComponent<Text>()->text, "187");

  Input::get().keyDown("Up");
  step(20, 0.1);
  // Up means pulling back, which is negative y on the stick. The aircraft climbs on -1 and dives
  // on +1.
  EXPECT_FLOAT_EQ(Aircraft_Handle::position.y, -1);
  EXPECT_GT(aircraft->transform()->position().y, 61) << "climbing";
  EXPECT_LT(yoke->transform()->localPosition().y, -0.1f) << "the yoke pulled back";
  Input::get().keyUp("Up");
  step(1, 0.1);
  // One frame after the key is released the stick is centred again; it does not ease back.
  EXPECT_EQ(Aircraft_Handle::position, Vec2(0, 0));

  // The broadcast has to reach the controller by its registered method name, and the switch goes
  // from the first entry of All_camera to the second.
  aircraft->broadcastMessage("switchCamera");
  EXPECT_TRUE(eng().find("Cameras/Cam1")->getComponent<Camera>()->enabled());
  EXPECT_FALSE(eng().find("Cameras/Cam0")->getComponent<Camera>()->enabled());
  EXPECT_EQ(HeliController::instance.get(), heli);
}

// These names are strings in scenes, messages and scheduled calls, so the compiler can't notice
// when one goes missing. Whoever renames a method or static has to keep the old name registered,
// or the lookups here fail.
TEST_F(FlightSceneData, ScheduledCallsAndMessagesResolveByName) {
  const ClassInfo* heli = Registry::get().find("HeliController");
  ASSERT_NE(heli, nullptr);
  // The list mixes methods that other objects send as messages, such as "switchCamera", with ones
  // that run after a delay, such as "comp".
  for (const char* m : {"CompleteLevel", "landingDownGear", "switchCamera", "fuel_end_force",
                        "planecontroller_destroy", "boostButton", "getComponent", "calculateHeight",
                        "startSound", "fly_set_false", "comp", "play_blink", "landingGear_false",
                        "brakeObj_false", "stopAnim"})
    EXPECT_NE(heli->findMethod(m), nullptr) << m;
  // Statics are looked up apart from methods, so a name registered as the wrong kind fails here
  // too.
  for (const char* s : {"instance", "islanded_Success", "isPlane_hitted", "isGravity"})
    EXPECT_NE(heli->findStatic(s), nullptr) << s;

  const ClassInfo* handle = Registry::get().find("Aircraft_Handle");
  ASSERT_NE(handle, nullptr);
  for (const char* m : {"OnupbtnClick", "UpNormalState", "OnDownbtnclick", "OnNormalstate",
                        "OnleftbtnClick", "LeftNormalState", "OnRightbtnClick", "RightNormalState",
                        "ResetJoystick", "LatchedFinger"})
    EXPECT_NE(handle->findMethod(m), nullptr) << m;
  // Being found is not enough for these four. They must be registered as routines, since they are
  // the ones that run on over several frames.
  for (const char* r : {"UpChalo", "downchalo", "leftChalo", "RightChalo"}) {
    const MethodInfo* info = handle->findMethod(r);
    ASSERT_NE(info, nullptr) << r;
    EXPECT_TRUE(info->isRoutine) << r;
  }
  for (const char* s : {"position", "joysticks", "enumeratedJoysticks"})
    EXPECT_NE(handle->findStatic(s), nullptr) << s;

  // "comp" scheduled by name ends the level, as the landing does.
  Object* o = make("Bare");
  // The component has no references at all, so the call has to work from its name alone.
  auto* c = o->addComponent<HeliController>();
  // The delay of 0.05 s ends within the single 0.1 s frame below.
  c->invoke("comp", 0.05);
  step(1, 0.1);
  EXPECT_TRUE(Game_Manager::isComplete);
}

}  // namespace
}  // namespace aero::test
