#pragma once
// Keyboard and gamepad for the flight HUD and the ground modes, by the bindings of
// shell/control_bindings.h: they press the same controls the on-screen buttons press (the
// stick keys live with the flight stick itself).
namespace aero::app {
// Joins the frame loop once; harmless in headless runs (scripts can press keys too).
void enableDesktopControls();
}  // namespace aero::app
