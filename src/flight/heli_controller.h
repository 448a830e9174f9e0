#pragma once
// The flight controller of every aircraft (fixed-wing, whatever its name says). A kinematic
// model: each frame it turns the throttle and the shared stick into a forward speed and three
// Euler angles, moves the aircraft along its own forward axis and writes the angles back. It
// holds the aircraft at the runway height while the gear is down, caps the altitude, lets
// physics gravity take over on a stall, over water or at fuel end, drives the cockpit
// instruments, automates the gear and the brake button by height, watches the mission area
// and judges the landing in the landing zone.
//
// Units: degrees, world units; `speed` is the model's dimensionless speed (1 = full throttle,
// 10 units per second, 50 for the fast aircraft).

#include <string>
#include <vector>

#include "platform/animation/animation.h"
#include "platform/audio/audio_source.h"
#include "platform/core/object.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/controls.h"
#include "platform/ui/graphic.h"

class PlaySound;

class HeliController : public aero::Behaviour {
 public:
  // The enabled controller, set before its first frame.
  static aero::Ref<HeliController> instance;
  // True until the aircraft has landed in the landing zone.
  static bool islanded_Success;
  // A seagull strike waiting to be applied (set by the strike volume).
  static bool isPlane_hitted;
  // The aircraft falls under gravity (stall, water, fuel end); it never recovers.
  static bool isGravity;

  // ---- scene data -------------------------------------------------------------------------
  aero::Ref<aero::Object> aircraft_obj;  // carries the rigid body; drives the attitude indicator
  aero::Ref<aero::Animation> gearAnim;   // aircraft 0
  aero::Ref<aero::Animation> gearAnim2;  // aircraft 1..5
  aero::Ref<aero::Object> AmazingView;
  aero::Ref<aero::Animation> AmazingAnim;
  std::vector<aero::Ref<aero::Camera>> All_camera;  // 0 default, 4 falling aircraft
  aero::Ref<aero::Camera> mCameraObj;               // crash
  aero::Ref<aero::Camera> missionCompleteCamera;
  aero::Ref<aero::Camera> EnvCamera;
  aero::Ref<aero::Camera> LandingCamera;
  bool isPlane_Max = false;
  int transform_y_val = 150;  // altitude ceiling
  int gear_hide_height = 30;  // top of the gear band
  int bend_yAxis = 10;        // pitch gain, degrees per unit of stick
  aero::Ref<aero::Slider> Throttle;
  aero::Ref<aero::AudioSource> engineAudio;
  aero::Ref<aero::Object> x1Btn;
  aero::Ref<aero::Object> btnHold;
  float speedBoost = 1.1f;
  float displayV = 0;  // written here: speed x 280
  aero::Ref<aero::Object> speedText;
  aero::Ref<aero::Object> uiNeedle;
  aero::Ref<aero::Object> brakeObj;
  aero::Ref<aero::Object> landingGear;
  aero::Ref<aero::Object> landingGearPressed;
  aero::Ref<aero::Object> landingGearUnpressed;
  aero::Ref<aero::Object> landingGearUnpressed_txt;
  aero::Ref<aero::Object> center_object;
  aero::Ref<aero::Object> player_center_object;
  int boundry_val = 0;  // mission-area radius
  aero::Ref<aero::Text> counter_val;
  aero::Ref<aero::Transform> angleMeter;
  aero::Ref<aero::Animation> anim_Gear_btn;
  aero::Ref<aero::Animation> anim_Brake_btn;
  bool isFly = false;  // starts in the air at full speed
  aero::Ref<aero::AudioSource> plane_fly;
  std::vector<aero::AssetRef<aero::AudioClip>> plane_audios;
  aero::Ref<aero::Object> alert_for_route;
  aero::Ref<aero::Text> counter_text;
  aero::Ref<aero::Object> alert_for_Altitude;
  aero::Ref<aero::Object> Speed_particles;
  aero::Ref<aero::Object> air_particles;
  float particles_activation_height = 10;
  float air_activation = 15;

  // ---- engine callbacks -------------------------------------------------------------------
  void awake() override;
  void start() override;
  void update() override;
  void onTriggerEnter(aero::Collider& other) override;
  void onTriggerStay(aero::Collider& other) override;
  void onTriggerExit(aero::Collider& other) override;

  // ---- public operations ------------------------------------------------------------------
  void CompleteLevel();
  void landingDownGear();  // named message: toggles the gear
  void switchCamera();     // named message: the next camera
  void fuel_end_force();   // named message: one fuel-end fall step
  void planecontroller_destroy();  // named message from the crash detector
  void boostButton();
  // Off-route countdown for scene events: counts `count_down` down and fails the level at 0.
  void offRouteCountDown();

  // ---- run by name (scheduled calls) ------------------------------------------------------
  void takeRigidbody();  // "getComponent"
  void calculateHeight();
  void startSound();
  void fly_set_false();
  void comp();
  void play_blink();
  void landingGear_false();
  void brakeObj_false();
  void stopAnim();

  // The model speed, for instruments and tests.
  float currentSpeed() const { return speed; }
  bool landingGearDown() const { return isLandingGear; }
  bool gearTogglable() const { return gear_anim; }
  float boundaryAlarmTime() const { return boundry_alarming; }

 private:
  float height() const;
  void setHeight(float y);
  void moveForward(float d);
  void exceedLimit();
  void landing_Gear_btn_down();
  void brake_btn_up();
  void brake_btn_down();
  void raiseGear();
  void lowerGear();
  void showAmazingView();
  aero::Routine hideAmazingView();
  aero::Routine envCameraBack();
  aero::Routine autoLandingComplete();
  void allCamerasOff();
  void fallingCamera();
  void gravityOn();
  void setCamera(const aero::Ref<aero::Camera>& cam, bool on, const char* field);
  void setActive(const aero::Ref<aero::Object>& o, bool on, const char* field);
  void playClip(const aero::Ref<aero::Animation>& anim, const char* field, const std::string& clip,
                float speed, bool fromEnd);
  void requestGearToggle();
  void showSpeed();
  void setText(const aero::Ref<aero::Text>& label, const std::string& text, const char* field);
  void missing(const char* field) const;
  void sound(void (PlaySound::*call)());

  int camera_Index = 0;
  int isPlane_Exspeed = 5;  // motion multiplier
  aero::Vec3 rot{0, 0, 0};
  float speed = 0;
  aero::Ref<aero::Rigidbody> rig;
  float heightVal = 0;
  bool isBoost = false;
  aero::Ref<aero::Text> spText;
  aero::Ref<aero::TextMesh> spTextMesh;  // the speed label may be a text in the world
  float shownFigure_ = 0;                // the speed label's figure and its text, last made
  bool shownFigureSet_ = false;
  std::string shownText_;
  float speedForSound = 0;
  aero::Vec2 joyPos{0, 0};
  bool isLandingGear = true;
  bool gear_anim = true;  // false for 6.5 s after each toggle
  float boundry_alarming = 0;
  aero::Ref<aero::RectTransform> angleVal;
  bool mov_status = false;  // true: the flight model has stopped (level completed)
  bool landing_Gear_btn_anim = true;
  bool brake_btn_down_check = true;
  bool brake_btn_up_check = true;
  bool set_if_Fly = false;
  float count_down = 9;
  int player_numb = 0;
};
