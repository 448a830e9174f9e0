// The cameras, the cockpit yoke and the control reveal that the flight scenes place, seen at
// work while the autopilot flies each built level to its end: each one is in the scene,
// enabled, and visibly does its job at least once; the camera button still cycles through the
// aircraft's cameras, and the crash and completion cameras still take over.
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "flight/aircraft_handle.h"
#include "flight/joy_btns_on.h"
#include "flight/yoke.h"
#include "cameras/cam_controller.h"
#include "cameras/camera_changed.h"
#include "cameras/lookat_airplan.h"
#include "cameras/lookat_plan.h"
#include "cameras/plane_cam.h"
#include "cameras/rotate_cam.h"
#include "missions/completion_zones.h"
#include "missions/rotate_me.h"
#include "cameras/smooth_follow_bb1.h"
#include "cameras/smooth_look_at.h"
#include "cameras/smooth_mouse_look.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/terrain/terrain.h"
#include "platform/ui/ui.h"
#include "platform/vehicle/vehicle.h"

#include "levels/level_flight.h"

namespace aero::test {
namespace {

using Phase = app::Autopilot::Phase;

constexpr int kCameraFinger = 3;      // the test's own finger on the camera button
constexpr int kFirstCameraPress = 150;  // the objective panel is answered by then
constexpr int kCameraPressEvery = 20;
constexpr float kFacing = 1;          // degrees: a look-at camera points at the aircraft

float wrap(float degrees) { return math::deltaAngle(0, degrees); }

// Degrees between where `cam` looks and the direction to `target`.
float offAim(const Transform& cam, Vec3 target) {
  Vec3 to = target - cam.position();
  if (glm::length(to) < 1e-4f) return 180;
  float c = glm::dot(glm::normalize(to), cam.forward());
  return std::acos(std::clamp(c, -1.0f, 1.0f)) * math::kRad2Deg;
}

// The camera drawn last, over every other: what the player sees.
Camera* shownCamera() {
  std::vector<Camera*> all = Camera::allCameras();
  return all.empty() ? nullptr : all.back();
}

// What a frame of the run shows the checks.
struct Frame {
  Object* plane;   // the aircraft flown
  Vec3 at;         // its position
  float bank;      // its roll, degrees
  Phase phase;     // the bot's
};

using Where = std::function<Object*(HeliController&)>;

// One placed component: where it is, and what it visibly does in a frame where it does its job.
struct Placed {
  const char* job;
  Where where;
  std::function<Behaviour*(Object&)> component;
  std::function<bool(Object& self, const Frame& f)> did;
  // The moments the job is about; empty: any moment. A level whose flight never has one (a
  // course that never banks above the guard's height) cannot show the job.
  std::function<bool(Object& self, const Frame& f)> when = {};
  // A job of the landing; a level whose story ends at a goal has none.
  bool landing = false;
};

template <class T>
std::function<Behaviour*(Object&)> as() {
  return [](Object& o) -> Behaviour* { return o.getComponent<T>(); };
}

// Under the aircraft flown.
Where aboard(std::string path) {
  return [path](HeliController& heli) { return heli.object()->findChild(path); };
}

// Under a root of the level scene: "Root/child...".
Where inLevel(std::string path) {
  return [path](HeliController&) -> Object* {
    const auto slash = path.find('/');
    Object* root = engine().find(path.substr(0, slash));
    return root ? root->findChild(path.substr(slash + 1)) : nullptr;
  };
}

std::vector<Placed> placedComponents() {
  // What a check carries from frame to frame lives in its own captures.
  return {
      {"the yoke turns its wheel towards the stick's side", aboard("Yoke"), as<Yoke>(),
       [](Object& self, const Frame&) {
         float roll = wrap(self.transform()->localEulerAngles().z), x = Aircraft_Handle::position.x;
         return std::abs(x) > 0.3f && std::abs(roll) > 5 && roll * x < 0;
       }},
      {"the yoke slides forward as the stick pushes the nose down", aboard("Yoke"), as<Yoke>(),
       [start = std::make_shared<float>(NAN)](Object& self, const Frame&) {
         float z = self.transform()->localPosition().z;
         if (std::isnan(*start)) *start = z;
         float y = Aircraft_Handle::position.y;
         return std::abs(y) > 0.2f && std::abs(z - *start) > 0.01f && (z - *start) * y > 0;
       }},
      {"the take-off run reveals the direction buttons", inLevel("Extras/ControlReveal"), as<JoyBtns_On>(),
       [padShown = std::make_shared<bool>(false)](Object&, const Frame& f) {
         Object* pad = engine().find("Flight")->findChild("HUD/Controls/Pad");
         bool now = pad->activeSelf(), revealed = now && !*padShown;
         *padShown = now;
         return revealed && f.at.y < 4 && f.phase == Phase::Takeoff;
       }},
      {"the approach cuts to the runway camera in slow motion", inLevel("Extras/ApproachCut"), as<PlaneCam>(),
       [](Object& self, const Frame& f) {
         auto* cut = self.getComponent<PlaneCam>();
         Camera* cam = cut->PlaneCamera.get();
         return cam && cut->Plane->activeSelf() && cam->enabled() && shownCamera() == cam &&
                Time::timeScale() == 0.5f && (f.phase == Phase::Approach || f.phase == Phase::Final);
       },
       {}, true},
      {"the runway camera faces the aircraft", inLevel("Extras/ApproachCamera"), as<LookatAirplan>(),
       [](Object& self, const Frame& f) {
         return self.activeInHierarchy() && offAim(*self.transform(), f.at) < kFacing;
       },
       {}, true},
      {"the escort camera faces the aircraft above the guard's height", aboard("Cameras/Escort"), as<LookatPlan>(),
       [](Object& self, const Frame& f) { return offAim(*self.transform(), f.at) < kFacing; },
       [](Object& self, const Frame& f) {
         return self.transform()->position().y > CamController::kGuardHeight && std::abs(f.bank) > 5;
       }},
      {"near the ground the escort camera keeps its angles on the banking airframe", aboard("Cameras/Escort"),
       as<CamController>(),
       [escortStart = std::make_shared<Vec3>(NAN), told = std::make_shared<bool>(false)](Object& self, const Frame& f) {
         Transform* t = self.transform();
         if (std::isnan(escortStart->x)) *escortStart = t->localEulerAngles();  // on the runway
         if (glm::length(t->localEulerAngles() - *escortStart) > 1e-3f) {
           if (!*told) ADD_FAILURE() << "the low escort camera turned away from its angles at " << f.at.y;
           *told = true;
           return false;
         }
         return true;
       },
       [](Object& self, const Frame& f) {
         return self.transform()->position().y <= CamController::kGuardHeight && std::abs(f.bank) > 5;
       }},
      {"the swipe rig swings up after a tap", aboard("Cameras/SwipeRig"), as<rotate_cam>(),
       [](Object& self, const Frame&) { return std::abs(self.transform()->localEulerAngles().x - 40) < 0.01f; }},
      {"the touch orbit drifts inside its band, facing the aircraft", aboard("Cameras/Orbit"), as<SmoothMouseLook>(),
       [orbitStart = std::make_shared<float>(NAN), told = std::make_shared<bool>(false)](Object& self, const Frame& f) {
         Transform* t = self.transform();
         float x = t->position().x;
         if (std::isnan(*orbitStart)) *orbitStart = x;
         if (x <= 282 || x >= 308) {
           if (!*told) ADD_FAILURE() << "the orbit left its band: " << x;
           *told = true;
           return false;
         }
         return std::abs(x - *orbitStart) > 1 && offAim(*t, f.at) < kFacing;
       }},
      {"the follower sits behind and below, facing the aircraft", aboard("Cameras/Follow"), as<SmoothFollowBB1>(),
       [](Object& self, const Frame& f) {
         auto* follow = self.getComponent<SmoothFollowBB1>();
         Transform* plane = f.plane->transform();
         Vec3 want = plane->position() + plane->forward() * static_cast<float>(follow->distance) + Vec3(0, -7, 0);
         return follow->distance < 0 && glm::length(self.transform()->position() - want) < 1e-3f &&
                offAim(*self.transform(), f.at) < kFacing;
       }},
      {"the high camera's pitch is the level's", aboard("Cameras/High"), as<CameraChanged>(),
       [](Object& self, const Frame&) {
         int level = Prefs::global().getInt(keys::TC_NewLevels);
         return self.getComponent<VehicleCamera>()->pitch == CameraChanged::pitchForLevel(level);
       }},
      {"the completion camera, left behind, keeps the aircraft in view",
       [](HeliController& heli) { return heli.missionCompleteCamera->object(); }, as<Smooth_Look_At>(),
       [](Object& self, const Frame& f) {
         Transform* t = self.transform();
         return !t->parent() && shownCamera() == self.getComponent<Camera>() && offAim(*t, f.at) < kFacing;
       },
       {}, true},
      {"the camera button's spinner turns 5 degrees a frame", inLevel("Flight/HUD/GamePlay/Camera/Spinner"),
       as<rotate_me>(),
       [spinner = std::make_shared<float>(NAN)](Object& self, const Frame&) {
         float z = self.transform()->localEulerAngles().z, last = *spinner;
         *spinner = z;
         return !std::isnan(last) && std::abs(wrap(z - last) + 5) < 0.01f;
       }},
  };
}

class EachLevelsComponents : public FlightLevels, public ::testing::WithParamInterface<LevelRow> {
 protected:
  // A tap of the test's finger on the HUD's camera button: two frames, down then up.
  void pressCamera() {
    Object* button = engine().find("Flight")->findChild("HUD/GamePlay/Camera");
    ASSERT_NE(button, nullptr);
    auto centre = ui::screenCenterOf(*button);
    ASSERT_TRUE(centre);
    Input::get().fingerDown(kCameraFinger, *centre);
    step(1, kDt);
    Input::get().fingerUp(kCameraFinger);
    step(1, kDt);  // the click comes with the release
  }
};

TEST_P(EachLevelsComponents, EachDoesItsJobWhileTheBotFliesTheLevelToTheEnd) {
  const LevelRow& row = GetParam();
  freshStore(row.mode, row.levelKey.c_str());
  Prefs::global().setInt(row.levelKey, row.number);
  Prefs::global().setInt(keys::Level, row.number);

  std::vector<Placed> placed = placedComponents();
  std::vector<bool> seen(placed.size(), false), happened(placed.size(), false);
  int pressed = 0, firstPress = -1;
  std::vector<std::string> wrongCamera;

  Flight f = fly(row.scene, row.aircraft, [](Game_Manager&) {}, [&](int frame) {
    HeliController* heli = HeliController::instance.get();
    if (!heli) return;
    Object* plane = heli->object();
    const Vec3 euler = plane->transform()->eulerAngles();
    const Frame now{plane, plane->transform()->position(), wrap(euler.z), app::Autopilot::get().phase()};
    for (std::size_t i = 0; i < placed.size(); ++i) {
      Object* self = placed[i].where(*heli);
      if (!self || (placed[i].when && !placed[i].when(*self, now))) continue;
      happened[i] = true;
      if (!seen[i] && placed[i].did(*self, now)) seen[i] = true;
    }
    // The camera button, pressed once round the whole cycle during the climb-out, from when
    // the play HUD and the aircraft's own view show (a story's opening camera holds them back
    // a few seconds).
    const int cycle = static_cast<int>(heli->All_camera.size());
    const bool ownView = std::any_of(heli->All_camera.begin(), heli->All_camera.end(),
                                     [](const Ref<Camera>& c) { return c.get() == shownCamera(); });
    if (firstPress < 0 && frame >= kFirstCameraPress && ownView &&
        engine().find("Flight")->findChild("HUD/GamePlay")->activeSelf())
      firstPress = frame;
    if (firstPress >= 0 && pressed < cycle && (frame - firstPress) % kCameraPressEvery == 0) {
      pressCamera();
      ++pressed;
      Camera* want = heli->All_camera[pressed % cycle].get();
      int on = 0;
      for (const auto& c : heli->All_camera) on += c && c->enabled();
      if (shownCamera() != want || on != 1)
        wrongCamera.push_back("press " + std::to_string(pressed) + ": shows " +
                              (shownCamera() ? shownCamera()->object()->path() : "nothing") + ", " +
                              std::to_string(on) + " of the cycle on");
    }
  });

  ASSERT_TRUE(f.completed) << row.scene << ": not completed after " << f.frames << " frames (failed: " << f.failed
                           << ")" << errors();
  EXPECT_EQ(f.collected, f.chain);
  EXPECT_TRUE(loggedErrors().empty()) << errors();

  HeliController* heli = HeliController::instance.get();
  ASSERT_NE(heli, nullptr);
  EXPECT_EQ(heli->All_camera.size(), 9u);
  EXPECT_EQ(pressed, static_cast<int>(heli->All_camera.size()));
  for (const std::string& w : wrongCamera) ADD_FAILURE() << "camera button: " << w;
  // A story's goal ends the level instead of a landing; its own camera frames the cut-scene.
  auto* goal = Engine::get().findComponent<CompletionZone>(true);
  const bool story = goal || Engine::get().findComponent<Lvl5Scripts>(true);
  if (const Camera* goalCamera = goal ? goal->Ena_Cam.get() : nullptr)
    EXPECT_EQ(shownCamera(), goalCamera) << "the goal's camera is shown last";
  else
    EXPECT_EQ(shownCamera(), heli->missionCompleteCamera.get()) << "the completion camera is shown last";

  for (std::size_t i = 0; i < placed.size(); ++i) {
    if (story && placed[i].landing) continue;
    SCOPED_TRACE(placed[i].job);
    Object* self = placed[i].where(*heli);
    ASSERT_NE(self, nullptr) << "not in the scene";
    Behaviour* b = placed[i].component(*self);
    ASSERT_NE(b, nullptr) << "no component on " << self->path();
    EXPECT_TRUE(b->enabled());
    EXPECT_TRUE(seen[i] || !happened[i]) << "never seen during the run";
  }
}

INSTANTIATE_TEST_SUITE_P(ProjectLevels, EachLevelsComponents, ::testing::ValuesIn(manifestFlightLevels()),
                         [](const auto& info) { return info.param.scene; });

// Once the take-off run has shown them, the direction buttons write the stick position the
// yoke follows: holding "right" turns the wheel to the right, letting go brings it back.
TEST_F(FlightLevels, TheRevealedDirectionButtonsTurnTheYokeAsTheStickDoes) {
  freshStore(1, keys::T_NewLevels);
  MenuManager::plane_number = 0;
  ASSERT_TRUE(SceneManager::get().loadNow("Level1NewMode"));
  Object* pad = engine().find("Flight")->findChild("HUD/Controls/Pad");
  ASSERT_NE(pad, nullptr);
  EXPECT_FALSE(pad->activeSelf());
  app::Autopilot::get().enable(true);
  for (int n = 0; n < 1000 && !pad->activeSelf(); ++n) step(1, kDt);
  ASSERT_TRUE(pad->activeSelf()) << "the take-off run never reached the reveal";
  app::Autopilot::get().enable(false);  // lifts the bot's finger from the stick
  step(1, kDt);

  Transform* yoke = HeliController::instance->object()->findChild("Yoke")->transform();
  auto roll = [&] { return wrap(yoke->localEulerAngles().z); };
  auto centre = ui::screenCenterOf(*pad->findChild("Right"));
  ASSERT_TRUE(centre);
  Input::get().fingerDown(kCameraFinger, *centre);
  step(25, kDt);
  const float turned = roll();
  EXPECT_LT(turned, -5) << "right turns the wheel clockwise, as the stick does";
  Input::get().fingerUp(kCameraFinger);
  step(150, kDt);  // the wheel eases back by 2 % of the way a frame
  EXPECT_EQ(Aircraft_Handle::position, Vec2(0, 0));
  EXPECT_LT(std::abs(roll()), std::abs(turned) / 10);
  EXPECT_TRUE(loggedErrors().empty()) << errors();
}

// A crash into the hills shows the crash camera over whatever camera the player chose.
TEST_F(FlightLevels, ACrashShowsTheCrashCameraOverTheChosenOne) {
  freshStore(1, keys::T_NewLevels);
  MenuManager::plane_number = 0;
  ASSERT_TRUE(SceneManager::get().loadNow("Level1NewMode"));
  step(1, kDt);
  Game_Manager::instance->obj_okbtn();
  step(30, kDt);
  HeliController* heli = HeliController::instance.get();
  ASSERT_NE(heli, nullptr);
  for (int n = 0; n < 6; ++n) heli->switchCamera();  // the touch orbit
  step(1, kDt);
  ASSERT_EQ(shownCamera(), heli->All_camera[6].get());

  const float x = 640, z = 640;
  heli->transform()->setPosition({x, terrainHeight(x, z) + 0.5f, z});
  step(10, kDt);
  ASSERT_TRUE(Game_Manager::isFailed);
  EXPECT_EQ(shownCamera(), heli->mCameraObj.get());
  for (const auto& c : heli->All_camera) EXPECT_FALSE(c->enabled()) << c->object()->path();
}

// A take-off that stays on its wheels through the threshold, as a new pilot's may, is no landing:
// the approach cut waits until the course has begun.
TEST_F(FlightLevels, ATakeOffRollThroughTheThresholdDoesNotCutToTheLandingCamera) {
  freshStore(1, keys::T_NewLevels);
  MenuManager::plane_number = 0;
  ASSERT_TRUE(SceneManager::get().loadNow("Level1NewMode"));
  step(1, kDt);
  Game_Manager::instance->obj_okbtn();
  HeliController* heli = HeliController::instance.get();
  ASSERT_NE(heli, nullptr);
  Object* cut = engine().find("Extras")->findChild("ApproachCut");
  ASSERT_NE(cut, nullptr);
  Input::get().keyDown("E");  // full throttle, the stick left alone
  int n = 0;
  for (; n < 3000 && heli->transform()->position().z < -100; ++n) {
    step(1, kDt);
    ASSERT_FLOAT_EQ(Time::timeScale(), 1) << "slow motion at z " << heli->transform()->position().z;
  }
  Input::get().keyUp("E");
  ASSERT_LT(n, 3000) << "the aircraft never rolled past the threshold";
  EXPECT_LT(heli->transform()->position().y, 7) << "it crossed the threshold on the ground";
  EXPECT_FALSE(cut->activeSelf());
  EXPECT_NE(shownCamera(), engine().find("Extras")->findChild("ApproachCamera")->getComponent<Camera>());
  EXPECT_TRUE(loggedErrors().empty()) << errors();
}

}  // namespace
}  // namespace aero::test
