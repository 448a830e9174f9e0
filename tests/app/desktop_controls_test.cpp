// Keyboard and gamepad reach the same controls as the on-screen buttons.
#include "app/desktop_controls.h"
#include "flight/heli_controller.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "platform/ui/controls.h"
#include "platform/vehicle/vehicle.h"
#include "support/harness.h"

namespace aero::test {
namespace {

// Feeds named keys into Input and checks what arrives in a VehicleController's fields and in the
// Slider a HeliController uses as its throttle. The fixture turns the desktop controls on after
// the engine's own set-up. Its key helpers follow each key event with a step, so a frame has
// passed before a test looks at the result; longer holds ask step for more frames.
class DesktopControlsTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    app::enableDesktopControls();
  }
  void press(const char* key) {
    Input::get().keyDown(key);
    step();
  }
  void release(const char* key) {
    Input::get().keyUp(key);
    step();
  }
};

TEST_F(DesktopControlsTest, VehicleKeysPressAndReleaseTheDriveControls) {
  Object* car = make("Car");
  car->addComponent<Rigidbody>()->mass = 1000;
  car->addComponent<BoxCollider>()->size = {2, 1, 4};
  auto* v = car->addComponent<VehicleController>();
  step();
  struct Row {
    const char* key;
    float VehicleController::*input;
    float pressed;
  } rows[] = {
      {"W", &VehicleController::throttle, 1},  {"Up", &VehicleController::throttle, 1},
      {"S", &VehicleController::brake, 1},     {"Down", &VehicleController::brake, 1},
  };
  for (auto& r : rows) {
    press(r.key);
    EXPECT_GT(v->*r.input, 0.0f) << r.key;
    release(r.key);
    // The value is compared with zero only after 60 further steps, so an input that eases back
    // passes as well as one that drops at once.
    step(60);
    EXPECT_FLOAT_EQ(v->*r.input, 0.0f) << r.key << " released";
  }
  press("A");
  step(30);
  EXPECT_LT(v->steer, 0.0f);
  release("A");
  press("Right");
  step(30);
  EXPECT_GT(v->steer, 0.0f);
  release("Right");
  // A disabled vehicle hears nothing.
  v->setEnabled(false);
  press("W");
  EXPECT_FLOAT_EQ(v->throttle, 0.0f);
}

TEST_F(DesktopControlsTest, ThrottleKeysMoveTheFlightThrottleSlider) {
  Object* hud = make("Throttle");
  auto* slider = hud->addComponent<Slider>();
  Object* plane = make("Plane");
  auto* heli = plane->addComponent<HeliController>();
  heli->Throttle = slider;
  heli->setEnabled(true);
  HeliController::instance = heli;
  step();
  float before = slider->value();
  Input::get().keyDown("E");
  // 30 steps of 1/60 s make 0.5 s, so a gain of 0.3 means about 0.6 of slider value per second,
  // give or take 0.05 on the gain.
  step(30, 1.0 / 60);  // half a second
  EXPECT_NEAR(slider->value() - before, 0.3f, 0.05f);
  Input::get().keyUp("E");
  step();
  float held = slider->value();
  Input::get().keyDown("Q");
  step(10, 1.0 / 60);
  EXPECT_LT(slider->value(), held);
  Input::get().keyUp("Q");
}

}  // namespace
}  // namespace aero::test
