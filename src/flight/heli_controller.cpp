/*
 * Flies the player's aircraft: each frame it turns stick and throttle into speed, pitch, roll and
 * yaw, moves the transform, and refreshes the speed and attitude readouts. A slower check, ten
 * times a second, samples the height and from it drives the gear button, brake button, speed
 * streaks and mission-area countdown. Trigger volumes and public calls switch cameras and end the
 * level by raising static flags on Game_Manager, which also gate the frame update here. Gear
 * toggles, button animations and level ends are spread over time with calls scheduled by name,
 * guarded by boolean latches so that repeated checks do not restart them.
 */
#include "flight/heli_controller.h"

#include "flight/aircraft_handle.h"
#include "flight/game_manager.h"
#include "flight/plane_activator.h"
#include "flight/ray_cast.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/device/device.h"
#include "platform/prefs/prefs.h"
#include "shell/play_sound.h"
#include "state/heli_controller_state.h"
#include "state/keys.h"
#include "state/menu_manager_state.h"
#include "state/modes.h"

using aero::Vec3;
using aero::math::lerp;
using aero::math::lerpAngle;

namespace {

// Other components publish their instance as a handle or a plain pointer.
template <class T>
T* live(T* p) {
  return p;
}
template <class T>
T* live(const aero::Ref<T>& r) {
  return r.get();
}

// Heights of the gear band and the brake button, in world units.
constexpr float kGearButtonHeight = 4;
// Just above the runway height of 2, so an aircraft resting at 2 with its gear down counts as low
// enough for the brake button.
constexpr float kBrakeHeight = 2.1f;
constexpr float kRunwayHeight = 2;
// Must stay above kRunwayHeight: an aircraft standing still at 2 has speed 0 too, and only this
// margin keeps it from being taken for a stall.
constexpr float kStallHeight = 2.3f;
constexpr float kRollHeight = 2.2f;
constexpr float kGroundSmoothingHeight = 3;
constexpr double kGearLockSeconds = 6.5;
// Index into All_camera, so the list needs at least five entries for the fall to have a view.
constexpr std::size_t kFallingCamera = 4;

bool activeSelf(const aero::Ref<aero::Object>& o) { return o && o->activeSelf(); }

}  // namespace

aero::Ref<HeliController> HeliController::instance;
// True means the landing has not been counted yet. onTriggerStay clears it when it accepts one,
// and start sets it again because a static outlives the scene.
bool HeliController::islanded_Success = true;
// A one-shot signal: update consumes it on its next running frame.
bool HeliController::isPlane_hitted = false;
bool HeliController::isGravity = false;

// ---- small helpers -------------------------------------------------------------------------

void HeliController::missing(const char* field) const {
  aero::logErrorOnce("HeliController on " + object()->path() + ": " + field + " is missing");
}

void HeliController::sound(void (PlaySound::*call)()) {
  if (PlaySound* s = live(PlaySound::instance))
    (s->*call)();
  else
    aero::logErrorOnce("HeliController on " + object()->path() + ": the scene has no PlaySound");
}

void HeliController::setActive(const aero::Ref<aero::Object>& o, bool on, const char* field) {
  if (aero::Object* obj = need(o, field)) obj->setActive(on);
}

void HeliController::setCamera(const aero::Ref<aero::Camera>& ref, bool on, const char* field) {
  if (aero::Camera* cam = need(ref, field)) cam->setEnabled(on);
}

void HeliController::setText(const aero::Ref<aero::Text>& label, const std::string& text,
                             const char* field) {
  if (aero::Text* t = need(label, field)) t->text = text;
}

// For a reversed clip pass a negative speed together with fromEnd: the time is moved to the clip's
// end first, since playing backwards from time 0 would leave nothing to show. A clip name the
// component does not hold is skipped without a log entry.
void HeliController::playClip(const aero::Ref<aero::Animation>& ref, const char* field,
                              const std::string& clip, float clipSpeed, bool fromEnd) {
  aero::Animation* anim = need(ref, field);
  if (!anim) return;
  aero::AnimationState st = anim->state(clip);
  if (!st) return;
  st.setSpeed(clipSpeed);
  if (fromEnd) st.setTime(st.length());
  anim->play(clip);
}

float HeliController::height() const { return transform()->position().y; }

void HeliController::setHeight(float y) {
  Vec3 p = transform()->position();
  p.y = y;
  transform()->setPosition(p);
}

void HeliController::moveForward(float d) { transform()->translate(Vec3(0, 0, d)); }

// Touches only the cameras in the list and skips empty entries; callers then enable the one view
// they want.
void HeliController::allCamerasOff() {
  for (auto& c : All_camera)
    if (aero::Camera* cam = c.get()) cam->setEnabled(false);
}

void HeliController::fallingCamera() {
  allCamerasOff();
  if (aero::Camera* falling = need(All_camera, kFallingCamera, "All_camera")) falling->setEnabled(true);
}

void HeliController::gravityOn() {
  // The body is normally taken 0.1 s after start; a fall that comes sooner takes it now, or
  // the aircraft would hang in the air with `isGravity` set.
  if (!rig) takeRigidbody();
  if (aero::Rigidbody* rb = rig.get()) rb->setUseGravity(true);
  // Set even when no body was found. From here on update no longer holds the aircraft at runway
  // height, and calculateHeight no longer brings up the gear button.
  isGravity = true;
}

// ---- lifecycle -----------------------------------------------------------------------------

void HeliController::awake() {
  setActive(Speed_particles, false, "Speed_particles");
  player_numb = state::MenuManager::plane_number;
  isGravity = false;
  camera_Index = 0;
  if (aero::Camera* first = need(All_camera, 0, "All_camera")) first->setEnabled(true);
}

void HeliController::start() {
  instance = this;
  state::HeliController::instance = this;

  // A level that begins in the air shows the gear already up: the raise clip runs at 50 times
  // normal speed, so it is over almost at once. A level that begins on the ground starts with the
  // throttle at zero instead.
  if (isFly) {
    if (player_numb == 0)
      playClip(gearAnim, "gearAnim", "GearRaise", 50, false);
    else
      playClip(gearAnim2, "gearAnim2", "aircraft_landing_Gear", 50, false);
    isLandingGear = false;
    gear_anim = true;
  } else if (aero::Slider* s = need(Throttle, "Throttle")) {
    s->setValue(0);
  }

  islanded_Success = true;
  // Keeps the starting condition, because isFly itself is cleared after one second while
  // calculateHeight still needs to know how the level began.
  set_if_Fly = isFly;
  aero::device::setTargetFrameRate(60);
  // This factor scales every forward move in the class, so aircraft not marked isPlane_Max fly at
  // the plain rate.
  if (!isPlane_Max) isPlane_Exspeed = 1;
  if (aero::Text* t = counter_val.get()) t->setEnabled(false);
  isBoost = false;
  // update eases these stored angles and writes them back whole, so they must begin from the
  // placed orientation or the aircraft would snap to another heading.
  rot = transform()->localEulerAngles();
  isPlane_hitted = false;

  // The string is the registered name, not the C++ one: "getComponent" is bound to takeRigidbody
  // in the table at the end.
  invoke("getComponent", 0.1);

  auto& prefs = aero::Prefs::global();
  bool thirdTrainingLevel = prefs.getInt(keys::ModeSelect) == mode::Training && prefs.getInt(keys::T_NewLevels) == 3;
  // In the third training level the check is not scheduled, so heightVal is not refreshed and the
  // gear band, brake button, speed streaks and mission area do not react.
  if (!thirdTrainingLevel) invokeRepeating("calculateHeight", 0.1, 0.1);

  // The speed label may be either kind of text; showSpeed writes to whichever was found, trying
  // Text first.
  if (aero::Object* o = speedText.get()) {
    spText = o->getComponent<aero::Text>();
    spTextMesh = o->getComponent<aero::TextMesh>();
  }
  invoke("startSound", 0.3);

  prefs.setInt(keys::Failed, 0);
  if (aero::Transform* t = angleMeter.get()) angleVal = t->object()->getComponent<aero::RectTransform>();
  mov_status = false;
  // For this first second update pins the speed at 1, so an airborne start does not stall before
  // the player has touched the throttle.
  invoke("fly_set_false", 1);
  if (aero::Object* o = alert_for_Altitude.get()) o->setActive(false);
}

void HeliController::takeRigidbody() {
  aero::Object* o = need(aircraft_obj, "aircraft_obj");
  if (!o) return;
  rig = o->getComponent<aero::Rigidbody>();
  if (!rig) missing("the rigid body of aircraft_obj");
}

// With health_Index below 0 the engine source is left as it was.
void HeliController::startSound() {
  if (aero::Prefs::global().getInt(keys::health_Index) < 0) return;
  aero::AudioSource* a = need(engineAudio, "engineAudio");
  if (!a) return;
  if (plane_audios.empty()) return missing("plane_audios[0]");
  a->clip = plane_audios[0];
  a->mute = false;
}

void HeliController::fly_set_false() { isFly = false; }

// ---- the flight model ----------------------------------------------------------------------

void HeliController::update() {
  Game_Manager* gm = live(Game_Manager::instance);
  if (!gm) missing("Game_Manager.instance");
  // The model stands still once the level has failed, ended through comp or run out of fuel, and
  // while Game_Manager does not allow flight. The null test also protects the isPlaying read, so
  // it has to come before it.
  if (Game_Manager::isFailed || mov_status || Game_Manager::end_fuel_once || !gm || !gm->isPlaying) return;

  const float dt = aero::Time::deltaTime();
  const aero::Vec2 stick = Aircraft_Handle::position;

  // Speed.
  if (isFly) {
    speed = 1;
  } else {
    float throttle = 0;
    if (aero::Slider* s = need(Throttle, "Throttle"))
      throttle = s->value();
    // Speed closes about a fifth of its gap to the target per second. From 0 with throttle 1 and
    // speedBoost 1.35, a frame of 1/60 s adds 1.35 * 0.2 / 60 = 0.0045.
    speed = lerp(speed, throttle * speedBoost, dt * 0.2f);
  }

  // Engine pitch follows the speed on aircraft 1 only.
  if (player_numb == 1) {
    // The range is narrow on purpose of the divisor: speed 0 gives 0.95 and speed 1 gives about
    // 1.08, and the pitch then eases towards that value.
    speedForSound = 0.95f + speed / 7.9f;
    if (aero::AudioSource* a = need(engineAudio, "engineAudio"))
      a->pitch = lerp(a->pitch, speedForSound, dt);
  }

  // A hit nudges the smoothed roll input once; clearing the flag lets the smoothing below pull it
  // back towards the stick instead of pinning it each frame.
  if (isPlane_hitted) {
    joyPos.x = 0.1f;
    isPlane_hitted = false;
  }

  // Stick smoothing; on the ground roll above 0.6 the pitch is smoothed twice.
  if (speed > 0.6f && height() <= kGroundSmoothingHeight) joyPos.y = lerp(joyPos.y, stick.y, dt);
  // At 0.1 or slower the stick is not read and joyPos keeps its last value. The divisor softens
  // roll: a stick x of 1 settles at about 0.53, which makes a bank of about 13 degrees below.
  if (speed > 0.1f) {
    joyPos.y = lerp(joyPos.y, stick.y, dt);
    joyPos.x = lerp(joyPos.x, stick.x / 1.9f, dt);
  }

  // The pitch angle a falling aircraft eases towards; a bend_yAxis of 20 gives 30 degrees.
  const float noseDown = (bend_yAxis + 5) * 1.2f;
  // Runs on each frame the condition holds, drifting forward at 3 units per second times
  // isPlane_Exspeed. Adding throttle later ends the drift but not the gravity, which this class
  // clears only in awake.
  if (speed <= 0.1f && height() > kStallHeight) {  // stall
    gravityOn();
    moveForward(1.5f * isPlane_Exspeed * dt * 2);
    rot.x = lerpAngle(rot.x, noseDown, 2 * dt);
    fallingCamera();
  }
  if (speed <= 0.1f && rayCast::isWater) {  // sinking
    gravityOn();
    moveForward(2.0f * isPlane_Exspeed * dt * 10);
    rot.x = lerpAngle(rot.x, noseDown, 2 * dt);
  }

  // Pitch and thrust.
  if (speed < 0.3f)
    rot.x = lerpAngle(rot.x, joyPos.y * bend_yAxis, dt);
  else
    rot.x = lerpAngle(rot.x, joyPos.y * (bend_yAxis + 5), dt);
  // Thrust follows the nose, so pitch alone decides climb or descent. Speed 1 with factor 1 gives
  // 10 units per second.
  moveForward(speed * isPlane_Exspeed * dt * 10);

  // High-altitude particles.
  if (aero::Object* air = need(air_particles, "air_particles")) {
    // The air particles start air_activation below the height used for the speed streaks: with 60
    // and 20 they appear above 40. Exactly at the threshold they keep their state.
    const float threshold = particles_activation_height - air_activation;
    if (speed < 0.3f)
      air->setActive(false);
    else if (heightVal > threshold)
      air->setActive(true);
    else if (heightVal < threshold)
      air->setActive(false);
  }

  // heightVal comes from the last height check, so it can lag the real height slightly. Near the
  // ground the bank is frozen, which keeps the wings from rolling on the runway.
  if (heightVal > kRollHeight) rot.z = lerpAngle(rot.z, joyPos.x * -25, 2 * dt);
  // The target is relative to the current heading, so this is a turn rate and not an angle to
  // settle at: joyPos.x 0.5 at speed 1 turns 0.5 * 8 * 2 = 8 degrees per second.
  if (joyPos.x != 0) rot.y = lerpAngle(rot.y, rot.y + joyPos.x * speed * 8, 2 * dt);

  // Attitude indicator: slides with the aircraft's pitch, turns with its roll.
  if (aero::Transform* meter = need(angleMeter, "angleMeter")) {
    aero::Object* model = need(aircraft_obj, "aircraft_obj");
    // A quaternion component, not degrees: a pure pitch of 10 degrees gives about 0.087, which
    // moves the meter by about 22.
    float qx = model ? model->transform()->localRotation().x : 0.0f;
    Vec3 p = meter->localPosition();
    meter->setLocalPosition(Vec3(p.x, qx * 250, p.z));
    if (aero::RectTransform* r = angleVal.get()) r->anchoredPosition.y = qx * 250;
    meter->setLocalEulerAngles(Vec3(0, 0, rot.z));
  }

  // Replaces the whole local rotation, so a turn applied to this transform by other means is lost
  // on the next running frame; change rot instead.
  transform()->setLocalEulerAngles(rot);

  // Height limits: the ceiling, or the runway under the gear.
  const float h = height();
  // At or below 2 the aircraft is held on the runway only with the gear down, off water and not
  // falling. A nose-up move lifts it above 2 and releases it, while a nose-down move is pushed
  // back up.
  if (h > kRunwayHeight || isGravity) {
    // Placed a hair under the limit, so the next frame starts below the ceiling.
    if (h >= transform_y_val) setHeight(transform_y_val - 0.001f);
  } else if (isLandingGear && !rayCast::isWater) {
    setHeight(kRunwayHeight);
  }

  showSpeed();

  // Hold button.
  auto* activator = live(plane_activator::instance);
  if (!activator) missing("plane_activator.instance");
  // Holding brakes five times as quickly as the throttle eases. Because speedBoost is zeroed as
  // well, thrust returns gradually after release as the other branch raises it again.
  if (activator && activator->buttonHold) {
    speedBoost = 0;
    speed = lerp(speed, 0, dt);
    setActive(btnHold, true, "btnHold");
  } else {
    // The top speed factor is 1 while x1Btn is shown and 1.35 otherwise, approached gradually.
    speedBoost = lerp(speedBoost, activeSelf(x1Btn) ? 1.0f : 1.35f, 0.8f * dt);
    setActive(btnHold, false, "btnHold");
  }
}

void HeliController::showSpeed() {
  // Speed 1 gives displayV 280, a printed figure of about 187 and a needle angle of 108 - 140 =
  // -32 degrees; at rest the needle stands at 108.
  displayV = speed * 280;
  // The figure settles at a steady speed: its text is made again only when it moves.
  const float figure = displayV / 1.5f;
  // The extra flag forces the text to be made on the first call, when the stored figure does not
  // yet stand for anything shown.
  if (!shownFigureSet_ || !aero::math::sameBits(figure, shownFigure_)) {
    shownText_ = aero::formatPadded(figure, 3);
    shownFigure_ = figure;
    shownFigureSet_ = true;
  }
  const std::string& shown = shownText_;
  if (aero::Text* t = spText.get())
    t->text = shown;
  else if (aero::TextMesh* m = spTextMesh.get())
    m->text = shown;
  else
    missing("the text label of speedText");
  if (aero::Object* needle = need(uiNeedle, "uiNeedle")) {
    aero::Quat q = needle->transform()->rotation();
    needle->transform()->setEulerAngles(Vec3(q.x, q.y, 108 - 0.5f * displayV));
  }
}

// ---- the height check ----------------------------------------------------------------------

void HeliController::calculateHeight() {
  // The sampled height that update also uses for roll and air particles.
  heightVal = height();

  if (heightVal < gear_hide_height) {
    // The gear button belongs to the band from 4 up to gear_hide_height and is hidden on either
    // side. Entering the band also requests a gear toggle, but only when the previous one has
    // finished and the aircraft is not falling.
    if (heightVal < kGearButtonHeight) {
      if (activeSelf(landingGear)) landing_Gear_btn_down();
    } else if (!activeSelf(landingGear) && gear_anim && !isGravity) {
      playClip(anim_Gear_btn, "anim_Gear_btn", "landing_gear_btn", 1, false);
      requestGearToggle();
      setActive(landingGear, true, "landingGear");
      // Arms landing_Gear_btn_down, which does nothing until the button has been brought up this
      // way.
      landing_Gear_btn_anim = true;
      invoke("play_blink", 1);
      // Happens once at most, on the first entry into the band after a ground start, because the
      // flag is set here.
      if (!set_if_Fly) {
        set_if_Fly = true;
        setActive(landingGearPressed, true, "landingGearPressed");
        setActive(landingGearUnpressed, false, "landingGearUnpressed");
        setActive(landingGearUnpressed_txt, false, "landingGearUnpressed_txt");
      }
    }
    // Only a lowered gear offers the brake. At exactly 2.1 neither call is made and the button
    // stays as it is.
    if (isLandingGear) {
      if (heightVal < kBrakeHeight && !rayCast::isWater)
        brake_btn_up();
      else if (heightVal > kBrakeHeight)
        brake_btn_down();
    }
    if (aero::Object* o = alert_for_Altitude.get()) o->setActive(false);
  } else if (activeSelf(landingGear)) {
    landing_Gear_btn_down();
  }

  // Speed streaks, hidden while paused or under an alert.
  bool alertUp = false;
  if (Game_Manager* gm = live(Game_Manager::instance))
    alertUp = activeSelf(gm->alert_fuel) || activeSelf(gm->Alert);
  if (aero::Object* streaks = need(Speed_particles, "Speed_particles")) {
    bool show = heightVal > particles_activation_height && speed > 0.6f && !Game_Manager::isPause && !alertUp;
    streaks->setActive(show);
  }

  // Mission area.
  aero::Object* player = need(player_center_object, "player_center_object");
  aero::Object* centre = need(center_object, "center_object");
  // Without both objects no distance can be measured, so the area limit is not enforced.
  if (!player || !centre) return;
  float distance = glm::distance(player->transform()->position(), centre->transform()->position());
  if (distance > boundry_val)
    exceedLimit();
  else if (boundry_val != 0)
    if (aero::Text* t = counter_val.get()) t->setEnabled(false);
}

void HeliController::requestGearToggle() {
  if (auto* activator = live(plane_activator::instance))
    activator->landing_DownGear();
  else
    missing("plane_activator.instance");
}

void HeliController::exceedLimit() {
  // The frame time at the check, not the check period: the total grows by one frame per check.
  boundry_alarming += aero::Time::deltaTime();
  // At 60 frames per second ten checks add 10/60 per second, so the limit of 5 is passed after
  // about 30 seconds outside. The total is not reset on return, so separate trips outside add up.
  if (boundry_alarming > 5) {
    setText(counter_val, "Mission Failed ", "counter_val");
    Game_Manager::isFailed = true;
    return;
  }
  // The total is cut to whole units: below 1 the label is switched on, from 1 and from 2 it gets
  // its warnings, and from 3 up to the limit the last text stays.
  switch (static_cast<int>(boundry_alarming)) {
    case 0:
      if (aero::Text* t = need(counter_val, "counter_val"))
        t->setEnabled(true);
      break;
    case 1: setText(counter_val, "Move Back To Mission", "counter_val"); break;
    case 2: setText(counter_val, "Mission Will Be Failed In Few Seconds ", "counter_val"); break;
    default: break;
  }
}

void HeliController::play_blink() {
  playClip(anim_Gear_btn, "anim_Gear_btn", "landing_gear_btn_blink", 1, false);
}

// calculateHeight may call this on every check; the latch lets only the first call start the
// reversed clip. The object is hidden shortly afterwards, so the clip gets a moment to be seen.
void HeliController::landing_Gear_btn_down() {
  if (!landing_Gear_btn_anim) return;
  landing_Gear_btn_anim = false;
  playClip(anim_Gear_btn, "anim_Gear_btn", "landing_gear_btn", -1, true);
  invoke("landingGear_false", 0.1);
}

void HeliController::landingGear_false() { setActive(landingGear, false, "landingGear"); }

// This and brake_btn_down form a pair: each disarms itself and arms the other, so checks that
// repeat ten times a second play each animation once per change.
void HeliController::brake_btn_up() {
  if (!brake_btn_up_check) return;
  brake_btn_up_check = false;
  playClip(anim_Brake_btn, "anim_Brake_btn", "brake_anim", 1, false);
  setActive(brakeObj, true, "brakeObj");
  brake_btn_down_check = true;
}

void HeliController::brake_btn_down() {
  if (!brake_btn_down_check) return;
  brake_btn_down_check = false;
  brake_btn_up_check = true;
  playClip(anim_Brake_btn, "anim_Brake_btn", "brake_anim", -1, true);
  // Hiding is delayed so the reversed clip can be seen first.
  invoke("brakeObj_false", 0.67);
}

void HeliController::brakeObj_false() { setActive(brakeObj, false, "brakeObj"); }

// ---- landing gear --------------------------------------------------------------------------

void HeliController::landingDownGear() {
  // Read again because raiseGear and lowerGear choose their animation by aircraft number.
  player_numb = state::MenuManager::plane_number;
  if (!gear_anim) return;  // the last toggle is still running
  isLandingGear = !isLandingGear;
  sound(&PlaySound::PlayButtonSound);
  if (isLandingGear) {
    sound(&PlaySound::PlayGearOutSound);
    setActive(landingGearPressed, true, "landingGearPressed");
    lowerGear();
    showAmazingView();
    gear_anim = false;
    setActive(landingGearUnpressed, false, "landingGearUnpressed");
    setActive(landingGearUnpressed_txt, false, "landingGearUnpressed_txt");
  } else {
    sound(&PlaySound::PlayGearInSound);
    setActive(landingGearPressed, false, "landingGearPressed");
    setActive(landingGearUnpressed, true, "landingGearUnpressed");
    setActive(landingGearUnpressed_txt, true, "landingGearUnpressed_txt");
    raiseGear();
    showAmazingView();
    // Hidden directly, because calculateHeight handles the brake button only while the gear is
    // down and would not take it away now.
    setActive(brakeObj, false, "brakeObj");
    gear_anim = false;
  }
}

// Aircraft 0 has separate clips for up and down; the others share one clip that runs forwards to
// raise the gear and backwards from its end to lower it.
void HeliController::raiseGear() {
  if (player_numb == 0)
    playClip(gearAnim, "gearAnim", "GearRaise", 1, false);
  else
    playClip(gearAnim2, "gearAnim2", "aircraft_landing_Gear", 1, false);
  invoke("stopAnim", kGearLockSeconds);
}

void HeliController::lowerGear() {
  if (player_numb == 0)
    playClip(gearAnim, "gearAnim", "ladingGear", 1, false);
  else
    playClip(gearAnim2, "gearAnim2", "aircraft_landing_Gear", -1, true);
  invoke("stopAnim", kGearLockSeconds);
}

// Releases the toggle lock 6.5 s after a gear move; until then landingDownGear ignores presses and
// the gear button does not come up in its band.
void HeliController::stopAnim() { gear_anim = true; }

void HeliController::showAmazingView() {
  setActive(AmazingView, true, "AmazingView");
  playClip(AmazingAnim, "AmazingAnim", "AmazingView", 1, false);
  // A controller that is not flying (disabled) takes no routine; the view then stays.
  if (isActiveAndEnabled()) startRoutine(hideAmazingView());
}

aero::Routine HeliController::hideAmazingView() {
  co_await aero::waitSeconds(3);
  setActive(AmazingView, false, "AmazingView");
}

// ---- cameras -------------------------------------------------------------------------------

void HeliController::switchCamera() {
  if (All_camera.empty()) return missing("All_camera");
  // Wraps round to the first camera: with five cameras, index 4 is followed by 0.
  camera_Index = (camera_Index + 1) % static_cast<int>(All_camera.size());
  aero::Camera* selected = need(All_camera, static_cast<std::size_t>(camera_Index), "All_camera");
  if (selected) {
    selected->setEnabled(true);
    sound(&PlaySound::PlayButtonSound);
    // The view tagged MainCamera hears engineAudio and any other view hears plane_fly; exactly one
    // of the two is muted.
    bool main = selected->object()->compareTag("MainCamera");
    if (aero::AudioSource* a = need(engineAudio, "engineAudio"))
      a->mute = !main;
    if (aero::AudioSource* a = need(plane_fly, "plane_fly"))
      a->mute = main;
  }
  for (int i = 0; i < static_cast<int>(All_camera.size()); ++i)
    if (aero::Camera* c = All_camera[i].get(); c && i != camera_Index) c->setEnabled(false);
}

void HeliController::planecontroller_destroy() {
  allCamerasOff();
  setCamera(mCameraObj, true, "mCameraObj");
}

// ---- level end -----------------------------------------------------------------------------

void HeliController::CompleteLevel() {
  allCamerasOff();
  if (aero::Camera* c = need(missionCompleteCamera, "missionCompleteCamera")) {
    c->setEnabled(true);
    c->object()->setParent(nullptr);
  }
  invoke("comp", 1.4);
}

void HeliController::comp() {
  // The flag hands the result to Game_Manager, and mov_status stops update from moving the
  // aircraft any further.
  Game_Manager::isComplete = true;
  mov_status = true;
}

// One call moves the aircraft by a single frame's share, so the caller has to repeat it each frame
// for the glide to continue.
void HeliController::fuel_end_force() {
  fallingCamera();
  gravityOn();
  moveForward(1.5f * isPlane_Exspeed * aero::Time::deltaTime() * 2);
}

// Jumps straight to the value update otherwise eases towards; while x1Btn is shown the factor then
// sinks back to 1.
void HeliController::boostButton() { speedBoost = 1.35f; }

// Takes off one frame per call, so it counts real seconds only when called once a frame. Reaching
// zero fails the level, and the clamp keeps the count from going negative.
void HeliController::offRouteCountDown() {
  count_down -= aero::Time::deltaTime();
  setText(counter_text, aero::formatPadded(count_down, 2), "counter_text");
  if (count_down <= 0) {
    setActive(alert_for_route, false, "alert_for_route");
    count_down = 0;
    Game_Manager::isFailed = true;
  }
}

// ---- trigger volumes -----------------------------------------------------------------------

void HeliController::onTriggerEnter(aero::Collider& other) {
  aero::Object* o = other.object();
  if (o->compareTag("Envcam")) {
    allCamerasOff();
    setCamera(EnvCamera, true, "EnvCamera");
    startRoutine(envCameraBack());
  } else if (o->compareTag("OpenTyre")) {
    requestGearToggle();
  } else if (o->compareTag("box_Trig")) {
    setActive(alert_for_route, true, "alert_for_route");
    sound(&PlaySound::PlayOutOfRouteSound);
  } else if (o->compareTag("landstay")) {
    // The brake sound needs the wheels out; the landing itself is judged in onTriggerStay.
    if (isLandingGear) sound(&PlaySound::PlayBrakeSound);
  } else if (o->compareTag("AutoLanding")) {
    allCamerasOff();
    aero::Time::setTimeScale(0.5f);
    setCamera(LandingCamera, true, "LandingCamera");
    startRoutine(autoLandingComplete());
  }
}

aero::Routine HeliController::envCameraBack() {
  // The view returns to the first camera after the wait, whichever one was selected before.
  co_await aero::waitSeconds(3);
  if (aero::Camera* first = need(All_camera, 0, "All_camera")) first->setEnabled(true);
  setCamera(EnvCamera, false, "EnvCamera");
}

aero::Routine HeliController::autoLandingComplete() {
  co_await aero::waitSeconds(2);
  comp();
}

void HeliController::onTriggerStay(aero::Collider& other) {
  aero::Object* o = other.object();
  if (o->compareTag("landstay")) {
    // A landing counts once the aircraft has almost stopped inside the volume. This event repeats
    // while it stays there, so the latch is cleared first to keep the sound, the camera change and
    // comp from being started again.
    if (speed <= 0.1f && islanded_Success) {
      islanded_Success = false;
      sound(&PlaySound::PlayLandedSuccessfullySound);
      allCamerasOff();
      if (aero::Camera* c = need(missionCompleteCamera, "missionCompleteCamera")) {
        c->setEnabled(true);
        c->object()->setParent(nullptr);
      }
      invoke("comp", 1.4);
    }
  } else if (o->compareTag("box_Trig")) {
    setText(counter_text, "", "counter_text");
  }
}

void HeliController::onTriggerExit(aero::Collider& other) {
  if (!other.object()->compareTag("box_Trig")) return;
  // Refills the countdown on leaving the volume, so the next offRouteCountDown starts from 10
  // whatever was used up before.
  count_down = 10;
  setActive(alert_for_route, false, "alert_for_route");
}

// Binds the names used in scene data and in scheduled calls to members. Renaming a string here
// means changing each place that uses it, as nothing checks the match at compile time.
AERO_REGISTER(HeliController, Behaviour) {
  using H = HeliController;
  c.statik("instance", &H::instance);
  c.statik("islanded_Success", &H::islanded_Success);
  c.statik("isPlane_hitted", &H::isPlane_hitted);
  c.statik("isGravity", &H::isGravity);

  c.field("aircraft_obj", &H::aircraft_obj);
  c.field("gearAnim", &H::gearAnim);
  c.field("gearAnim2", &H::gearAnim2);
  c.field("AmazingView", &H::AmazingView);
  c.field("AmazingAnim", &H::AmazingAnim);
  c.field("All_camera", &H::All_camera);
  c.field("mCameraObj", &H::mCameraObj);
  c.field("missionCompleteCamera", &H::missionCompleteCamera);
  c.field("EnvCamera", &H::EnvCamera);
  c.field("LandingCamera", &H::LandingCamera);
  c.field("isPlane_Max", &H::isPlane_Max);
  c.field("transform_y_val", &H::transform_y_val);
  c.field("gear_hide_height", &H::gear_hide_height);
  c.field("bend_yAxis", &H::bend_yAxis);
  c.field("Throttle", &H::Throttle);
  c.field("engineAudio", &H::engineAudio);
  c.field("x1Btn", &H::x1Btn);
  c.field("btnHold", &H::btnHold);
  c.field("speedBoost", &H::speedBoost);
  c.field("displayV", &H::displayV);
  c.field("speedText", &H::speedText);
  c.field("uiNeedle", &H::uiNeedle);
  c.field("brakeObj", &H::brakeObj);
  c.field("landingGear", &H::landingGear);
  c.field("landingGearPressed", &H::landingGearPressed);
  c.field("landingGearUnpressed", &H::landingGearUnpressed);
  c.field("landingGearUnpressed_txt", &H::landingGearUnpressed_txt);
  c.field("center_object", &H::center_object);
  c.field("player_center_object", &H::player_center_object);
  c.field("boundry_val", &H::boundry_val);
  c.field("counter_val", &H::counter_val);
  c.field("angleMeter", &H::angleMeter);
  c.field("anim_Gear_btn", &H::anim_Gear_btn);
  c.field("anim_Brake_btn", &H::anim_Brake_btn);
  c.field("isFly", &H::isFly);
  c.field("plane_fly", &H::plane_fly);
  c.field("plane_audios", &H::plane_audios);
  c.field("alert_for_route", &H::alert_for_route);
  c.field("counter_text", &H::counter_text);
  c.field("alert_for_Altitude", &H::alert_for_Altitude);
  c.field("Speed_particles", &H::Speed_particles);
  c.field("air_particles", &H::air_particles);
  c.field("particles_activation_height", &H::particles_activation_height);
  c.field("air_activation", &H::air_activation);

  c.method("CompleteLevel", &H::CompleteLevel);
  c.method("landingDownGear", &H::landingDownGear);
  c.method("switchCamera", &H::switchCamera);
  c.method("fuel_end_force", &H::fuel_end_force);
  c.method("planecontroller_destroy", &H::planecontroller_destroy);
  c.method("boostButton", &H::boostButton);
  c.method("offRouteCountDown", &H::offRouteCountDown);

  // This group holds the targets of invoke and invokeRepeating in this class; a newly scheduled
  // method needs its entry here as well.
  c.method("getComponent", &H::takeRigidbody);
  c.method("calculateHeight", &H::calculateHeight);
  c.method("startSound", &H::startSound);
  c.method("fly_set_false", &H::fly_set_false);
  c.method("comp", &H::comp);
  c.method("play_blink", &H::play_blink);
  c.method("landingGear_false", &H::landingGear_false);
  c.method("brakeObj_false", &H::brakeObj_false);
  c.method("stopAnim", &H::stopAnim);
}
