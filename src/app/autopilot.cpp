#include "app/autopilot.h"

#include <algorithm>
#include <cmath>

#include "app/ground_pilot.h"
#include "app/puzzle_pilot.h"
#include "flight/aircraft_handle.h"
#include "flight/game_manager.h"
#include "flight/heli_controller.h"
#include "flight/speed_booster.h"
#include "ground/button_trigger.h"
#include "missions/completion_zones.h"
#include "missions/checkpoint_controller.h"
#include "missions/follow_checkpoints.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "platform/ui/controls.h"

namespace aero::app {
namespace {

// Flight plan numbers, in world units, seconds and degrees.
constexpr float kRotateSpeed = 0.55f;     // lift the nose on the runway from this model speed
constexpr float kClimbedOut = 8;          // height at which the take-off is over
constexpr float kCruiseThrottle = 1.0f;
constexpr float kFinalThrottle = 0.7f;
constexpr float kGateDistance = 280;      // the approach gate, before the landing zone's near end
constexpr float kGateHeight = 15;
constexpr float kGlideSlope = 0.045f;     // height lost per unit flown on final
constexpr float kTouchdownInset = 40;     // aim this far into the zone
constexpr float kGroundHeight = 2.05f;    // the controller holds the body at 2 on its gear
constexpr float kFullStickDegrees = 20;   // heading error that takes the whole stick
constexpr float kCentreLineGain = 0.6f;   // degrees of correction per unit off the centre line
constexpr float kMaxCorrection = 35;
constexpr float kClimbGain = 0.35f;       // vertical speed asked per unit of height error
constexpr float kMaxClimb = 2.0f;
constexpr float kStickPitchDegrees = 15;  // the controller's pitch at full stick above speed 0.3
constexpr float kThrottleBand = 0.02f;
constexpr float kMastLookAhead = 220;     // a failure solid closer than this ahead is avoided
constexpr float kMastClearance = 45;      // passing distance kept from it
constexpr float kMastTurn = 40;           // degrees turned away while it is in the way

float wrapDegrees(float a) {
  a = std::fmod(a + 180.0f, 360.0f);
  if (a < 0) a += 360.0f;
  return a - 180.0f;
}

float headingOf(Vec3 v) { return std::atan2(v.x, v.z) * math::kRad2Deg; }

// The landing zone as the bot sees it: the runway strip inside the "landstay" volume.
struct Zone {
  Vec3 centre{0, 0, 0};
  Vec3 axis{0, 0, 1};   // along the runway, level
  Vec3 side{1, 0, 0};   // to the right of the axis
  float halfLength = 0, halfWidth = 0;
  float along(Vec3 p) const { return glm::dot(p - centre, axis); }
  float across(Vec3 p) const { return glm::dot(p - centre, side); }
};

std::optional<Zone> findZone(Ref<Object>& seen) {
  // The zone stays where it is: look for it again only when the one seen has gone. A level
  // that lands by itself has an auto-landing volume instead.
  if (!seen || !seen->activeInHierarchy()) seen = engine().findWithTag("landstay");
  if (!seen) seen = engine().findWithTag("AutoLanding");
  Object* o = seen.get();
  if (!o) return std::nullopt;
  auto* box = o->getComponent<BoxCollider>();
  if (!box) return std::nullopt;
  Transform* t = o->transform();
  Zone z;
  z.centre = t->position() + t->rotation() * box->center;
  Vec3 f = t->forward();
  f.y = 0;
  if (glm::length(f) < 1e-4f) return std::nullopt;
  z.axis = glm::normalize(f);
  z.side = Vec3(z.axis.z, 0, -z.axis.x);
  z.halfLength = box->size.z * t->lossyScale().z / 2;
  z.halfWidth = box->size.x * t->lossyScale().x / 2;
  return z;
}

// The first collectible of the chain that is shown and can still be taken.
int nextCollectible(Vec3& where) {
  Follow_Checkpoints* chain = Follow_Checkpoints::Chk_instance.get();
  if (!chain) return -1;
  for (std::size_t i = 0; i < chain->checkpoints.size(); ++i) {
    Object* o = chain->checkpoints[i].get();
    if (!o || !o->activeInHierarchy()) continue;
    if (auto* c = o->getComponent<BoxCollider>(); c && !c->enabled()) continue;
    where = o->transform()->position();
    return static_cast<int>(i);
  }
  return -1;
}

// The shown ring of the scene's trigger chain: its checkpoints are shown one at a time.
int nextRing(Vec3& where) {
  auto* shown = engine().findComponent<CheckpointController>();
  if (!shown) return -1;
  where = shown->transform()->position();
  return CheckpointController::Counter;
}

// A heading that keeps clear of the failure solids (tagged "fail") ahead: turned away from
// the nearest one in the way, to the side the goal is on when it stands on the line.
float clearOfMasts(Vec3 p, float heading, float wanted) {
  const float h = heading * math::kDeg2Rad;
  const Vec3 ahead{std::sin(h), 0, std::cos(h)}, right{ahead.z, 0, -ahead.x};
  float nearest = kMastLookAhead;
  float out = wanted;
  for (Object* mast : engine().findAllWithTag("fail")) {
    if (!mast->activeInHierarchy()) continue;
    Vec3 d = mast->transform()->position() - p;
    d.y = 0;
    const float along = glm::dot(d, ahead), across = glm::dot(d, right);
    if (along <= 0 || along >= nearest || std::abs(across) >= kMastClearance) continue;
    nearest = along;
    float away = across > 1 ? -1.0f : across < -1 ? 1.0f : (wrapDegrees(wanted - heading) >= 0 ? 1.0f : -1.0f);
    out = heading + away * kMastTurn;
  }
  return out;
}

// Where a level's story ends: its shown goal volume, or else the fire its goal waits for (whose
// trigger shows the action button); none in a level without a story.
std::optional<Vec3> storyGoal() {
  Object* goal = nullptr;
  if (auto* zone = engine().findComponent<CompletionZone>()) goal = zone->object();
  if (!goal)
    if (auto* zone = engine().findComponent<Lvl5Scripts>()) goal = zone->object();
  if (goal) return goal->transform()->position();
  if (auto* fire = engine().findComponent<ButtonTriggerBase>(); fire && fire->Fire && fire->Fire->activeInHierarchy())
    return fire->transform()->position();
  return std::nullopt;
}

// The level's boost button (the panel that carries the SpeedBooster), when it has one.
SpeedBooster* levelBooster() { return engine().findComponent<SpeedBooster>(); }

// The first stick on screen, from the sticks' own class-wide list (filled on their first frame).
Aircraft_Handle* shownStick() {
  for (const Ref<Aircraft_Handle>& j : Aircraft_Handle::joysticks)
    if (Aircraft_Handle* stick = j.get(); stick && stick->isActiveAndEnabled()) return stick;
  return nullptr;
}

// The first button shown under a panel, where a player would press to answer it.
Object* firstButton(Object* panel) {
  if (!panel || !panel->activeInHierarchy()) return nullptr;
  for (Button* b : panel->getComponentsInChildren<Button>())
    if (b->isActiveAndEnabled() && b->interactable) return b->object();
  return nullptr;
}

}  // namespace

const char* Autopilot::phaseName(Phase phase) {
  switch (phase) {
    case Phase::Idle: return "idle";
    case Phase::Briefing: return "briefing";
    case Phase::Takeoff: return "takeoff";
    case Phase::Collect: return "collect";
    case Phase::Goal: return "goal";
    case Phase::Approach: return "approach";
    case Phase::Final: return "final";
    case Phase::Rollout: return "rollout";
    case Phase::Done: return "done";
  }
  return "?";
}

Autopilot& Autopilot::get() {
  static Autopilot bot;
  return bot;
}

void Autopilot::enable(bool on) {
  if (on) hands_.join(*this);
  if (!on) release();
  enabled_ = on;
  boosted_ = false;
  phase_ = Phase::Idle;
}

void enableAutopilot() {
  Autopilot::get().enable(true);
  PuzzlePilot::get().enable(true);
  GroundPilot::get().enable(true);
}

void Autopilot::reset() {
  // A reset engine starts a new run: the input is released already, and the bot is off until
  // it is enabled again.
  enabled_ = false;
  stickDown_ = extending_ = boosted_ = false;
  hands_.forget();
  phase_ = Phase::Idle;
  target_ = ring_ = -1;
  zone_.reset();
  lastPos_.reset();
}

void Autopilot::endFrame() {
  if (!enabled_) return;
  hands_.nextFrame();

  HeliController* heli = HeliController::instance.get();
  if (!heli || !heli->isActiveAndEnabled()) {
    release();
    phase_ = Phase::Idle;
    return;
  }
  if (tapPanelButtons()) return;
  if (Game_Manager::isComplete || Game_Manager::isFailed) {
    release();
    phase_ = Phase::Done;
    return;
  }
  Command c;
  fly(c);
  apply(c);
  if (!tapActionButton()) tapBoostButtons();
}

// The fire's action button, pressed as soon as the fire's trigger shows it.
bool Autopilot::tapActionButton() {
  auto* fire = engine().findComponent<ButtonTriggerBase>();
  if (!fire || !hands_.tapReady()) return false;
  Object* button = fire->Button.get();
  if (!button || !button->activeInHierarchy()) return false;
  hands_.tap(*button);
  return true;
}

// An interstitial over the level, the objective panel and the low-fuel offer wait for a
// press; the bot answers them as a player would: the ad's close button, OK, bonus fuel.
bool Autopilot::tapPanelButtons() {
  if (hands_.closeInterstitial()) return true;
  Game_Manager* gm = Game_Manager::instance.get();
  if (!gm) return false;
  Object* button = firstButton(gm->Objective_pnl.get());
  if (button) phase_ = Phase::Briefing;
  if (!button) button = firstButton(gm->alert_fuel.get());
  if (!button) return false;
  hands_.tap(*button);
  return true;
}

// A level's nitro: fired once its button unlocks, ended for the approach, which wants the
// normal speed.
bool Autopilot::tapBoostButtons() {
  SpeedBooster* booster = levelBooster();
  if (!booster || !hands_.tapReady()) return false;
  const bool landing = phase_ == Phase::Approach || phase_ == Phase::Final || phase_ == Phase::Rollout;
  auto* fire = booster->getComponent<Button>();
  Object* end = booster->x2_btn.get();
  Object* press = nullptr;
  if (!landing && !boosted_ && fire && fire->isActiveAndEnabled() && fire->interactable) {
    press = booster->object();
    boosted_ = true;
  } else if (landing && end && end->activeInHierarchy()) {
    press = end;
  }
  if (!press) return false;
  hands_.tap(*press);
  return true;
}

void Autopilot::fly(Command& out) {
  HeliController* heli = HeliController::instance.get();
  Transform* t = heli->transform();
  const Vec3 p = t->position();
  const Vec3 f = t->forward();
  const float heading = headingOf(f);
  const float speed = heli->currentSpeed();
  const float dt = Time::deltaTime();
  const std::optional<Zone> zone = findZone(zone_);

  float wantHeading = heading;
  float wantHeight = p.y;
  out.throttle = kCruiseThrottle;

  if (phase_ == Phase::Idle || phase_ == Phase::Briefing || phase_ == Phase::Done) {
    // The take-off runs along the runway the aircraft stands on, whichever the landing is on.
    phase_ = Phase::Takeoff;
    takeoffHeading_ = heading;
  }

  // The shown ring first, then the shown collectible.
  Vec3 star{0, 0, 0};
  ring_ = nextRing(star);
  target_ = ring_ >= 0 ? -1 : nextCollectible(star);
  const bool anyTarget = ring_ >= 0 || target_ >= 0;

  auto steerTo = [&](Vec3 goal) {
    Vec3 d = goal - p;
    d.y = 0;
    float distance = glm::length(d);
    float bearing = wrapDegrees(headingOf(d) - heading);
    // A goal inside the turning circle is circled for ever: fly on, then turn back to it.
    if (!extending_ && std::abs(bearing) > 100 && distance < 160) extending_ = true;
    if (extending_ && distance > 230) extending_ = false;
    wantHeading = clearOfMasts(p, heading, extending_ ? heading : headingOf(d));
  };

  switch (phase_) {
    case Phase::Takeoff: {
      wantHeading = takeoffHeading_;
      wantHeight = speed > kRotateSpeed ? kClimbedOut + 10 : p.y;
      if (p.y > kClimbedOut) phase_ = anyTarget ? Phase::Collect : storyGoal() ? Phase::Goal : Phase::Approach;
      break;
    }
    case Phase::Collect: {
      if (!anyTarget) {
        phase_ = storyGoal() ? Phase::Goal : Phase::Approach;
        extending_ = false;
        break;
      }
      steerTo(star);
      wantHeight = star.y;
      break;
    }
    case Phase::Goal: {
      // Into the goal, or over the fire first; its height is the volume's centre.
      const std::optional<Vec3> goal = storyGoal();
      if (!goal) break;
      steerTo(*goal);
      wantHeight = goal->y;
      break;
    }
    case Phase::Approach: {
      if (!zone) break;
      Vec3 gate = zone->centre - zone->axis * (zone->halfLength + kGateDistance);
      steerTo(gate);
      wantHeight = kGateHeight;
      Vec3 d = gate - p;
      d.y = 0;
      float s = zone->along(p), e = zone->across(p);
      bool lined = s < -zone->halfLength - 150 && std::abs(e) < 80 &&
                   std::abs(wrapDegrees(headingOf(zone->axis) - heading)) < 40;
      if (glm::length(d) < 60 || lined) {
        phase_ = Phase::Final;
        extending_ = false;
      }
      break;
    }
    case Phase::Final: {
      if (!zone) break;
      float s = zone->along(p), e = zone->across(p);
      wantHeading = headingOf(zone->axis) - std::clamp(e * kCentreLineGain, -kMaxCorrection, kMaxCorrection);
      float touchdown = -zone->halfLength + kTouchdownInset;
      float glide = std::clamp(2 + (touchdown - s) * kGlideSlope, 1.0f, kGateHeight);
      bool gearDown = heli->landingGearDown();
      wantHeight = gearDown ? glide : std::max(glide, 12.0f);
      out.throttle = kFinalThrottle;
      if (!gearDown && heli->gearTogglable() && p.y > 4) out.gear = true;
      if (gearDown && p.y <= kGroundHeight) phase_ = Phase::Rollout;
      // Too far along, or facing away: go round and line up again.
      bool overshot = s > zone->halfLength - 30;
      bool facingAway = std::abs(wrapDegrees(wantHeading - heading)) > 110 && s > -zone->halfLength - 200;
      if ((overshot || facingAway) && p.y > kGroundHeight) phase_ = Phase::Approach;
      break;
    }
    case Phase::Rollout: {
      if (!zone) break;
      wantHeading = headingOf(zone->axis) - std::clamp(zone->across(p) * kCentreLineGain, -10.0f, 10.0f);
      wantHeight = 2;
      out.throttle = 0;
      float s = zone->along(p);
      out.hold = std::abs(s) < zone->halfLength - 5 && std::abs(zone->across(p)) < zone->halfWidth;
      if (!out.hold && speed < 0.3f) out.throttle = 0.35f;  // roll on into the zone
      break;
    }
    default: break;
  }

  // Heading: a turn rate in proportion to the error.
  out.stickX = std::clamp(wrapDegrees(wantHeading - heading) / kFullStickDegrees, -1.0f, 1.0f);
  // Height: a vertical speed in proportion to the error, flown as the pitch that gives it.
  if (phase_ == Phase::Takeoff && speed <= kRotateSpeed) {
    out.stickY = 0;
  } else if (phase_ == Phase::Rollout) {
    out.stickY = 0;
  } else {
    float forward = std::max(speed * 10.0f, 1.0f);
    if (dt > 0 && lastPos_) forward = std::max(glm::length(p - *lastPos_) / dt, 1.0f);
    float climb = std::clamp((wantHeight - p.y) * kClimbGain, -kMaxClimb, kMaxClimb);
    float noseUp = std::asin(std::clamp(climb / forward, -0.3f, 0.3f)) * math::kRad2Deg;
    out.stickY = std::clamp(-noseUp / kStickPitchDegrees, -1.0f, 1.0f);
  }
  lastPos_ = p;
}

void Autopilot::apply(const Command& c) {
  Input& in = Input::get();
  // The stick: a finger held on the knob, moved off its rest centre by the command.
  if (Aircraft_Handle* stick = shownStick(); stick && stick->guiTouchOffset.x > 0) {
    Vec2 centre{stick->defaultRect.x + stick->guiTouchOffset.x, stick->defaultRect.y + stick->guiTouchOffset.y};
    Vec2 at{centre.x + c.stickX * stick->guiTouchOffset.x, centre.y + c.stickY * stick->guiTouchOffset.y};
    if (!stickDown_) {
      in.fingerDown(kStickFinger, centre);
      stickDown_ = true;
    } else {
      in.fingerMove(kStickFinger, at);
    }
  }
  // The throttle: its keys held until the slider reaches the value.
  float value = 0;
  if (HeliController* heli = HeliController::instance.get())
    if (Slider* s = heli->Throttle.get()) value = s->value();
  hands_.key("E", value < c.throttle - kThrottleBand);
  hands_.key("Q", value > c.throttle + kThrottleBand);
  hands_.key("Space", c.hold);
  // The gear key: pressed for one frame, then released.
  hands_.key("G", c.gear && !hands_.holding("G"));
}

void Autopilot::release() {
  Input& in = Input::get();
  if (stickDown_) in.fingerUp(kStickFinger);
  stickDown_ = false;
  hands_.releaseKeys();
  lastPos_.reset();
}



}  // namespace aero::app
