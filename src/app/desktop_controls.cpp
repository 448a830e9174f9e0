/*
 * Polls the key bindings once per frame and turns them into calls on the active helicopter and
 * ground vehicle. Held controls remember their last state, so down and up calls go out only when a
 * key changes. That memory belongs to one target: it is cleared when the target goes away, changes
 * or the engine resets, and a key still held then presses afresh on the next target.
 */
#include "app/desktop_controls.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/ui/controls.h"
#include "platform/vehicle/vehicle.h"
#include "flight/heli_controller.h"
#include "flight/plane_activator.h"
#include "shell/control_bindings.h"

namespace aero::app {
namespace {

// Presses and releases a control on the edges of a held key, as a finger on a button would.
struct HeldControl {
  bool held = false;
  template <class Down, class Up>
  void follow(bool now, VehicleController& v, Down down, Up up) {
    // A key held for ten frames gives one down call on the first, and one up call on the frame
    // after the tenth.
    if (now && !held) (v.*down)();
    if (!now && held) (v.*up)();
    held = now;
  }
};

// Flight: throttle, hold, gear, camera and boost, through the same operations as the HUD's
// slider and buttons (the stick reads its own keys).
class FlightKeys {
 public:
  static constexpr float kThrottlePerSecond = 0.6f;  // of the slider's range, real time

  void update() {
    HeliController* heli = HeliController::instance.get();
    plane_activator* activator = plane_activator::instance.get();
    if (!heli || !heli->isActiveAndEnabled()) {
      // No release is sent, as there is no active helicopter to take it. Clearing the flag lets a
      // key still held count as a new press later.
      holding_ = false;
      return;
    }
    if (Slider* throttle = heli->Throttle.get(); throttle && throttle->isActiveAndEnabled()) {
      float dir = 0;
      if (bindingHeld("throttleUp")) dir += 1;
      if (bindingHeld("throttleDown")) dir -= 1;
      // Both keys together cancel out to 0 and leave the slider alone.
      if (dir != 0) {
        float range = throttle->maxValue - throttle->minValue;
        // Scaled by the range, so a full sweep takes about 1.67 s whatever the limits are. On a
        // slider from 0 to 1, a frame of 0.05 s moves it by 0.03.
        throttle->setValue(throttle->value() + dir * range * kThrottlePerSecond * Time::unscaledDeltaTime());
      }
    }
    if (activator) {
      bool hold = bindingHeld("hold");
      if (hold && !holding_) activator->pressed();
      if (!hold && holding_) activator->notpressed();
      holding_ = hold;
      if (bindingPressed("gear")) activator->landing_DownGear();
      if (bindingPressed("camera")) activator->switch_camera();
    }
    if (bindingPressed("boost")) heli->boostButton();
  }
  void reset() { holding_ = false; }

 private:
  bool holding_ = false;
};

class DesktopControls : public EngineService {
 public:
  void afterTime() override {
    flight_.update();
    VehicleController* v = VehicleController::current();
    if (!v || !v->isActiveAndEnabled()) {
      gas_ = brake_ = left_ = right_ = {};
      vehicle_.reset();
      return;
    }
    // Compare before vehicle_ is overwritten below. Without the clearing, a new vehicle would get
    // no gasDown for a gas key held since the old one.
    if (vehicle_.get() != v) gas_ = brake_ = left_ = right_ = {};
    vehicle_ = v;
    gas_.follow(bindingHeld("gas"), *v, &VehicleController::gasDown, &VehicleController::gasUp);
    brake_.follow(bindingHeld("brake"), *v, &VehicleController::brakeDown, &VehicleController::brakeUp);
    left_.follow(bindingHeld("steerLeft"), *v, &VehicleController::leftDown, &VehicleController::leftUp);
    right_.follow(bindingHeld("steerRight"), *v, &VehicleController::rightDown, &VehicleController::rightUp);
  }
  void reset() override {
    gas_ = brake_ = left_ = right_ = {};
    vehicle_.reset();
    flight_.reset();
  }

 private:
  FlightKeys flight_;
  Ref<VehicleController> vehicle_;
  HeldControl gas_, brake_, left_, right_;
};

}  // namespace

void enableDesktopControls() {
  static DesktopControls controls;
  // The engine is handed the address, so the object is static and outlives this call.
  Engine::get().addService(&controls, ServiceSlot::DesktopControls);
}

}  // namespace aero::app
