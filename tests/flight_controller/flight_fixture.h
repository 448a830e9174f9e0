#pragma once
// A small flight level built in code: an aircraft (rigid body without gravity, box collider,
// the controller, gear animations), five flight cameras and the special ones, the HUD pieces
// the controller drives, a runway, a sound manager whose one-shots are recorded, and the
// level manager and aircraft activator the controller reads (held inactive, so only their
// shared state matters).

#include <string>
#include <vector>

#include "flight/aircraft_handle.h"
#include "flight/game_manager.h"
#include "flight/heli_controller.h"
#include "flight/plane_activator.h"
#include "flight/ray_cast.h"
#include "menus/menu_manager.h"
#include "platform/animation/animation.h"
#include "platform/audio/audio_source.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "platform/prefs/prefs.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/controls.h"
#include "platform/ui/graphic.h"
#include "shell/play_sound.h"
#include "support/harness.h"

namespace aero::test {

// Records the clip of every one-shot sound the frame created.
class SoundLog : public Behaviour {
 public:
  std::vector<std::string> heard;
  void lateUpdate() override;
  int count(const std::string& clip) const;

 private:
  std::vector<Ref<Object>> seen_;
};

struct AircraftOptions {
  Vec3 position{0, 2, 0};
  bool isFly = false;
  bool isPlane_Max = false;
  int plane = 0;          // MenuManager::plane_number
  int boundry_val = 10000;
  float throttle = 0;     // written after the controller's first frame (which zeroes it)
};

class FlightTest : public EngineTest {
 protected:
  static constexpr double kDt = 0.1;

  void SetUp() override;

  // Builds the level and runs nothing yet.
  void build(const AircraftOptions& options = {});
  // The first frame (the controller's start), then the throttle from the options.
  void begin(double dt = kDt);
  void fly(int frames, double dt = kDt) { step(frames, dt); }
  // Frames until `seconds` of game time have passed (time scale 1).
  void flyFor(double seconds, double dt = kDt);

  // A trigger volume with that tag around `centre`, inactive until `activate`.
  Object* volume(const std::string& tag, const Vec3& centre, const Vec3& size, bool active = true);
  void setThrottle(float v) { throttle->setValue(v); }
  float y() const { return aircraft->transform()->position().y; }
  float z() const { return aircraft->transform()->position().z; }
  int enabledCamera() const;  // index in All_camera of the one enabled camera, -1 for none / many
  bool anyFlightCameraOn() const;

  // Clips of `anim` that play now.
  static std::string playing(Animation* anim);

 public:  // the level's parts, for the tests' tables
  Object* level = nullptr;
  Object* managers = nullptr;
  Object* aircraft = nullptr;
  HeliController* heli = nullptr;
  Rigidbody* body = nullptr;
  Animation* gear0 = nullptr;
  Animation* gear2 = nullptr;
  Animation* gearButtonAnim = nullptr;
  Animation* brakeAnim = nullptr;
  Animation* amazingAnim = nullptr;
  std::vector<Camera*> cams;
  Camera* crashCam = nullptr;
  Camera* completeCam = nullptr;
  Camera* envCam = nullptr;
  Camera* landingCam = nullptr;
  Slider* throttle = nullptr;
  Text* speedText = nullptr;
  Object* needle = nullptr;
  Object* angleMeter = nullptr;
  RectTransform* angleRect = nullptr;
  Text* counterVal = nullptr;
  Text* counterText = nullptr;
  Object* x1Btn = nullptr;
  Object* btnHold = nullptr;
  Object* brakeObj = nullptr;
  Object* landingGear = nullptr;
  Object* gearPressed = nullptr;
  Object* gearUnpressed = nullptr;
  Object* gearUnpressedTxt = nullptr;
  Object* alertRoute = nullptr;
  Object* alertAltitude = nullptr;
  Object* speedParticles = nullptr;
  Object* airParticles = nullptr;
  Object* amazingView = nullptr;
  Object* centre = nullptr;
  AudioSource* engineAudio = nullptr;
  AudioSource* planeFly = nullptr;
  Game_Manager* gm = nullptr;
  plane_activator* activator = nullptr;
  PlaySound* sound = nullptr;
  SoundLog* sounds = nullptr;
  AircraftOptions options;
};

}  // namespace aero::test
