#include "app/ground_pilot.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "ground/stunt_parking.h"
#include "ground/tow_chain_parking.h"
#include "missions/checkpoint_controller.h"
#include "platform/input/input.h"
#include "platform/ui/controls.h"
#include "platform/vehicle/vehicle.h"

namespace aero::app {
namespace {

constexpr float kLookAhead = 7;       // metres along the stretch the steering aims ahead
constexpr float kDeadband = 3;        // degrees of heading error left alone
constexpr float kCruise = 6;          // metres per second on a straight
constexpr float kTurnSpeed = 3.2f;    // ... before a sharp turn and into a bay
constexpr float kSlowDownAt = 14;     // metres before the point where it slows
constexpr float kSharpTurn = 35;      // degrees of turn that ask for the slower speed
constexpr double kStuckSeconds = 2.5; // rolling slower than 0.3 m/s with the gas held
constexpr double kReverseSeconds = 1.5;

float flatDistance(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Degrees to turn from the direction `from` to the direction `to`, positive to the right.
float turnAngle(const Vec3& from, const Vec3& to) {
  float a = std::atan2(to.x, to.z) - std::atan2(from.x, from.z);
  while (a > math::kPi) a -= 2 * math::kPi;
  while (a < -math::kPi) a += 2 * math::kPi;
  return a * 180 / math::kPi;
}

Object* firstButton(Object* panel, const char* preferred = nullptr) {
  if (!panel || !panel->activeInHierarchy()) return nullptr;
  Object* first = nullptr;
  for (Button* b : panel->getComponentsInChildren<Button>()) {
    if (!b->isActiveAndEnabled() || !b->interactable) continue;
    if (preferred && b->object()->name() == preferred) return b->object();
    if (!first) first = b->object();
  }
  return first;
}

// The level root the manager switched on, if any.
Object* activeLevel(const ground::ParkingLevel& manager) {
  for (const auto& root : manager.lvls)
    if (Object* o = root.get(); o && o->activeInHierarchy()) return o;
  return nullptr;
}

std::vector<Object*> gatesOf(Object& level) {
  std::vector<Object*> out;
  if (Object* course = level.findChild("Course"))
    for (std::size_t i = 0; i < course->childCount(); ++i) out.push_back(course->child(i));
  return out;
}

Object* liveChild(Object& level, const char* name) {
  Object* o = level.findChild(name);
  return o && !o->destroyRequested() ? o : nullptr;
}

}  // namespace

GroundPilot& GroundPilot::get() {
  static GroundPilot bot;
  return bot;
}

void GroundPilot::enable(bool on) {
  if (on) hands_.join(*this);
  if (!on) release();
  enabled_ = on;
}

void GroundPilot::reset() {
  enabled_ = false;
  hands_.forget();
  stuckFrames_ = reverseFrames_ = 0;
  manager_.reset();
  level_.reset();
  gate_ = 0;
  from_.reset();
  target_.reset();
}

ground::ParkingLevel* GroundPilot::findManager() {
  if (manager_) return manager_.get();
  for (auto& root : Engine::get().activeScene().roots()) {
    if (root->destroyRequested()) continue;
    if (auto* m = root->getComponent<TowChainParking>()) manager_ = m;
    if (auto* m = root->getComponent<StuntParking>()) manager_ = m;
    if (manager_) break;
  }
  return manager_.get();
}

void GroundPilot::endFrame() {
  if (!enabled_) return;
  hands_.nextFrame();
  ground::ParkingLevel* manager = findManager();
  if (!manager || !manager->isActiveAndEnabled()) {
    release();
    return;
  }
  if (answerPanels(*manager)) return;
  Object* level = activeLevel(*manager);
  VehicleController* vehicle = VehicleController::current();
  if (!level || !vehicle || !vehicle->ready()) {
    release();
    return;
  }
  if (level_.get() != level) {
    level_ = level;
    gate_ = 0;
    from_ = vehicle->transform()->position();
    target_.reset();
  }
  drive(*level);
}

// An interstitial over the level and the level's panels wait for a press.
bool GroundPilot::answerPanels(ground::ParkingLevel& manager) {
  Object* button = nullptr;
  if (hands_.closeInterstitial()) {
    release();
    return true;
  }
  if (auto* tow = dynamic_cast<TowChainParking*>(&manager)) button = firstButton(tow->popup.get());
  if (!button && pressNext_) button = firstButton(manager.completePanel.get(), "Next");
  if (!button) button = firstButton(manager.failPanel.get(), "Replay");
  const bool ended = (manager.completePanel && manager.completePanel->activeInHierarchy()) ||
                     (manager.failPanel && manager.failPanel->activeInHierarchy());
  if (!button && !ended) return false;
  release();
  if (button) hands_.tap(*button);
  return true;
}

void GroundPilot::drive(Object& level) {
  VehicleController* vehicle = VehicleController::current();
  Transform* me = vehicle->transform();
  const Vec3 pos = me->position();
  const Vec3 forward = me->rotation() * Vec3(0, 0, 1);

  // The vehicle held on a first parking point waits for it to let go.
  if (Object* hold = level.findChild("Hold"); hold && hold->activeInHierarchy()) {
    release();
    return;
  }

  // Which point is next: the gates in order (the chain's shown one where the gates are a
  // checkpoint chain), then the first parking point, then the finish.
  std::vector<Object*> gates = gatesOf(level);
  const bool chain = !gates.empty() && gates[0]->getComponent<CheckpointController>();
  if (chain) {
    int shown = static_cast<int>(gates.size());
    for (std::size_t i = 0; i < gates.size(); ++i)
      if (gates[i]->activeSelf()) {
        shown = static_cast<int>(i);
        break;
      }
    gate_ = shown;
  } else if (gate_ < static_cast<int>(gates.size())) {
    Transform* g = gates[static_cast<std::size_t>(gate_)]->transform();
    const Vec3 local = glm::inverse(g->rotation()) * (pos - g->position());
    if (local.z > 0 && std::abs(local.x) < 12) ++gate_;
  }
  std::vector<Vec3> ahead;
  for (std::size_t i = static_cast<std::size_t>(std::max(gate_, 0)); i < gates.size(); ++i)
    ahead.push_back(gates[i]->transform()->position());
  Object* parking1 = liveChild(level, "Parking1");
  Object* finish = liveChild(level, "Finish");
  if (parking1 && parking1->activeInHierarchy()) ahead.push_back(parking1->transform()->position());
  if (finish) ahead.push_back(finish->transform()->position());
  if (ahead.empty()) {
    release();
    return;
  }

  // Pure pursuit along the stretch from the last point passed to the next one.
  const Vec3 target = ahead[0];
  if (target_ && flatDistance(*target_, target) > 0.5f) from_ = *target_;
  target_ = target;
  const Vec3 a = from_.value_or(pos);
  Vec3 ab = target - a;
  ab.y = 0;
  const float len = std::max(glm::length(ab), 0.01f);
  Vec3 ap = pos - a;
  ap.y = 0;
  const float t = std::clamp(glm::dot(ap, ab) / (len * len), 0.0f, 1.0f);
  // The aim walks kLookAhead metres on from the vehicle's place on the stretch, round the
  // corner onto the next stretch when the corner is nearer than that: the turn starts early.
  Vec3 aim = a + ab * t;
  float left = kLookAhead;
  Vec3 from = aim;
  for (const Vec3& p : ahead) {
    Vec3 d = p - from;
    d.y = 0;
    const float l = glm::length(d);
    if (l >= left) {
      aim = from + d * (left / l);
      left = 0;
      break;
    }
    left -= l;
    from = p;
    aim = p;
  }
  const float error = turnAngle(forward, aim - pos);

  // Slow before a sharp turn and into the bay at the end.
  const float toNext = flatDistance(pos, target);
  float wanted = kCruise;
  const bool last = ahead.size() == 1;
  if (!last) {
    const float turn = std::abs(turnAngle(target - a, ahead[1] - target));
    if (turn > kSharpTurn && toNext < kSlowDownAt) wanted = kTurnSpeed;
  } else if (toNext < kSlowDownAt * 1.5f) {
    wanted = kTurnSpeed;
  }
  if (std::abs(error) > 40) wanted = std::min(wanted, kTurnSpeed);
  // A finish that completes by being stood in (not by reaching it): stop on it.
  const bool standIn = last && finish && finish->compareTag("Complete");
  const float speed = vehicle->forwardSpeed();

  const double dt = Time::deltaTime();
  if (reverseFrames_ > 0) {
    --reverseFrames_;
    hands_.key("W", false);
    hands_.key("S", true);
    hands_.key("A", error > 0);  // backing up turns the other way
    hands_.key("D", error < 0);
    return;
  }
  bool gas = speed < wanted - 0.4f;
  bool brake = speed > wanted + 1.5f;
  if (standIn && toNext < 2.5f) {
    gas = false;
    brake = speed > 0.2f;
  }
  if (gas && std::abs(speed) < 0.3f) {
    if (++stuckFrames_ * dt > kStuckSeconds) {
      stuckFrames_ = 0;
      reverseFrames_ = static_cast<int>(kReverseSeconds / std::max(dt, 1e-3));
    }
  } else {
    stuckFrames_ = 0;
  }
  hands_.key("W", gas);
  hands_.key("S", brake);
  hands_.key("A", error < -kDeadband);
  hands_.key("D", error > kDeadband);
}

void GroundPilot::release() {
  hands_.releaseKeys();
  stuckFrames_ = reverseFrames_ = 0;
}
}  // namespace aero::app
