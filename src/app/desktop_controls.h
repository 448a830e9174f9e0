#pragma once
// Keyboard and gamepad for the ground modes: they press the same vehicle controls the
// on-screen buttons press (flight keys live with the flight stick itself).
namespace aero::app {
// Joins the frame loop once; harmless in headless runs (scripts can press keys too).
void enableDesktopControls();
}  // namespace aero::app
