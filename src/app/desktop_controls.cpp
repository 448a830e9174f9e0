#include "app/desktop_controls.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/vehicle/vehicle.h"

namespace aero::app {
namespace {

// Presses and releases a control on the edges of a held key, as a finger on a button would.
struct HeldControl {
  bool held = false;
  template <class Down, class Up>
  void follow(bool now, VehicleController& v, Down down, Up up) {
    if (now && !held) (v.*down)();
    if (!now && held) (v.*up)();
    held = now;
  }
};

class DesktopControls : public EngineService {
 public:
  void afterTime() override {
    VehicleController* v = Engine::get().findComponent<VehicleController>();
    if (!v || !v->isActiveAndEnabled()) {
      gas_ = brake_ = left_ = right_ = {};
      vehicle_.reset();
      return;
    }
    if (vehicle_.get() != v) gas_ = brake_ = left_ = right_ = {};
    vehicle_ = v;
    const Input& in = Input::get();
    float stickX = in.gamepadAxis(GamepadAxis::LeftX);
    float rightTrigger = in.gamepadAxis(GamepadAxis::RightTrigger);
    float leftTrigger = in.gamepadAxis(GamepadAxis::LeftTrigger);
    gas_.follow(in.getKey("Up") || in.getKey("W") || rightTrigger > 0.3f || in.getKey("Gamepad A"), *v,
                &VehicleController::gasDown, &VehicleController::gasUp);
    brake_.follow(in.getKey("Down") || in.getKey("S") || leftTrigger > 0.3f || in.getKey("Gamepad B"), *v,
                  &VehicleController::brakeDown, &VehicleController::brakeUp);
    left_.follow(in.getKey("Left") || in.getKey("A") || stickX < -0.5f, *v, &VehicleController::leftDown,
                 &VehicleController::leftUp);
    right_.follow(in.getKey("Right") || in.getKey("D") || stickX > 0.5f, *v, &VehicleController::rightDown,
                  &VehicleController::rightUp);
  }
  void reset() override {
    gas_ = brake_ = left_ = right_ = {};
    vehicle_.reset();
  }

 private:
  Ref<VehicleController> vehicle_;
  HeldControl gas_, brake_, left_, right_;
};

}  // namespace

void enableDesktopControls() {
  static DesktopControls controls;
  Engine::get().addService(&controls);
}

}  // namespace aero::app
