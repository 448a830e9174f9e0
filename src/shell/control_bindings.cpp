/*
 * Looks up rows of one static table and tests their keys and pad entries against Input. Queries by
 * id go through controlBinding, a linear search that throws on an unknown id, so a misspelt id
 * fails at its first use instead of reading as not held. A pad entry counts as an axis direction
 * if its name is in kAxisDirections and as a key name otherwise; the held and pressed queries both
 * rest on that test.
 */
#include "shell/control_bindings.h"

#include <stdexcept>

#include "platform/input/input.h"

namespace aero {
namespace {

// The gamepad's axis directions by name: axis, sign, and how far past rest counts as held.
struct AxisDirection {
  const char* name;
  GamepadAxis axis;
  float sign;
  float threshold;
};
constexpr AxisDirection kAxisDirections[] = {
    {"Right Trigger", GamepadAxis::RightTrigger, 1, 0.3f},
    {"Left Trigger", GamepadAxis::LeftTrigger, 1, 0.3f},
    {"Left Stick Left", GamepadAxis::LeftX, -1, 0.5f},
    {"Left Stick Right", GamepadAxis::LeftX, 1, 0.5f},
    {"Left Stick Up", GamepadAxis::LeftY, 1, 0.5f},
    {"Left Stick Down", GamepadAxis::LeftY, -1, 0.5f},
};

// Null means that the name is no axis direction; callers then treat it as a key name.
const AxisDirection* axisDirection(std::string_view name) {
  for (const AxisDirection& a : kAxisDirections)
    if (name == a.name) return &a;
  return nullptr;
}

constexpr std::string_view kGamepadPrefix = "Gamepad ";

// With gamepad set, the prefix is cut from each name that has it: "Left Trigger" and "Gamepad B"
// give "Left Trigger or B". An empty list gives an empty string.
std::string joined(const std::vector<const char*>& names, bool gamepad) {
  std::string out;
  for (const char* n : names) {
    std::string_view name = n;
    if (gamepad && name.starts_with(kGamepadPrefix)) name.remove_prefix(kGamepadPrefix.size());
    if (!out.empty()) out += " or ";
    out += name;
  }
  return out;
}

}  // namespace

// Built on the first call and const from then on, so references to its rows stay valid for the
// rest of the run.
const std::vector<ControlBinding>& controlBindings() {
  // The keys match the on-screen controls they stand for: up climbs (as the direction
  // buttons do), the triggers move the throttle as the slider does.
  static const std::vector<ControlBinding> table = {
      {"stickUp", "FLIGHT", "climb", {"Up", "W"}, {"Left Stick Down"}},
      {"stickDown", "FLIGHT", "dive", {"Down", "S"}, {"Left Stick Up"}},
      {"stickLeft", "FLIGHT", "roll left", {"Left", "A"}, {"Left Stick Left"}},
      {"stickRight", "FLIGHT", "roll right", {"Right", "D"}, {"Left Stick Right"}},
      {"throttleUp", "FLIGHT", "throttle up", {"E", "PageUp"}, {"Right Trigger"}},
      {"throttleDown", "FLIGHT", "throttle down", {"Q", "PageDown"}, {"Left Trigger"}},
      {"hold", "FLIGHT", "hold (air brake)", {"Space"}, {"Gamepad A"}},
      {"gear", "FLIGHT", "landing gear", {"G"}, {"Gamepad X"}},
      {"camera", "FLIGHT", "camera", {"C"}, {"Gamepad Y"}},
      {"boost", "FLIGHT", "boost", {"B"}, {"Gamepad Right Shoulder"}},
      {"gas", "GROUND", "gas", {"Up", "W"}, {"Right Trigger", "Gamepad A"}},
      {"brake", "GROUND", "brake and reverse", {"Down", "S"}, {"Left Trigger", "Gamepad B"}},
      {"steerLeft", "GROUND", "steer left", {"Left", "A"}, {"Left Stick Left"}},
      {"steerRight", "GROUND", "steer right", {"Right", "D"}, {"Left Stick Right"}},
      // Input answers the back key itself; the row keeps the page and that rule together.
      {"back", "MENUS", "back, pause", {"Escape"}, {"Gamepad Back"}},
  };
  return table;
}

const ControlBinding& controlBinding(std::string_view id) {
  for (const ControlBinding& b : controlBindings())
    if (id == b.id) return b;
  throw std::out_of_range("no control binding \"" + std::string(id) + "\"");
}

bool bindingKeyHeld(std::string_view id) { return bindingKeyHeld(controlBinding(id)); }

bool bindingKeyHeld(const ControlBinding& b) {
  const Input& in = Input::get();
  for (const char* k : b.keys)
    if (in.getKey(k)) return true;
  return false;
}

bool bindingHeld(std::string_view id) {
  if (bindingKeyHeld(id)) return true;
  const Input& in = Input::get();
  for (const char* g : controlBinding(id).gamepad) {
    if (const AxisDirection* a = axisDirection(g)) {
      // The sign makes the wanted direction positive. For Left Stick Left, an axis value of -0.6
      // gives 0.6 > 0.5 and is held, while exactly -0.5 is not.
      if (a->sign * in.gamepadAxis(a->axis) > a->threshold) return true;
    } else if (in.getKey(g)) {
      return true;
    }
  }
  return false;
}

// Axis directions are skipped, not being key names, so a binding whose pad entries are all axes,
// such as throttleUp, can be pressed from the keyboard only.
bool bindingPressed(std::string_view id) {
  const Input& in = Input::get();
  const ControlBinding& b = controlBinding(id);
  for (const auto* list : {&b.keys, &b.gamepad})
    for (const char* k : *list)
      if (!axisDirection(k) && in.getKeyDown(k)) return true;
  return false;
}

std::string bindingKeysText(const ControlBinding& b) { return joined(b.keys, false); }
std::string bindingGamepadText(const ControlBinding& b) { return joined(b.gamepad, true); }

}  // namespace aero
