#pragma once
// The desktop's keyboard and gamepad bindings as one table: the flight stick and the ground
// controls read their keys from it, and the controls page lists it, so the two cannot differ.
//
// A key is an Input key name, as SDL names keys ("Up", "PageUp", "Gamepad A"); a gamepad entry
// is either a button key ("Gamepad X") or an axis direction ("Right Trigger", "Left Stick Left")
// that counts as held past its threshold.

#include <string>
#include <string_view>
#include <vector>

namespace aero {

struct ControlBinding {
  const char* id;       // the name code asks for
  const char* group;    // "FLIGHT", "GROUND" or "MENUS": the controls page's sections
  const char* caption;  // what the controls page calls it
  std::vector<const char*> keys;
  std::vector<const char*> gamepad;
};

// Every binding, in the controls page's order.
const std::vector<ControlBinding>& controlBindings();
// The binding named `id`; an unknown name is a programming error and throws std::out_of_range.
const ControlBinding& controlBinding(std::string_view id);

// Any key of the binding is held (the keyboard alone; the flight stick reads the pad's axes
// itself, as an analogue value).
bool bindingKeyHeld(std::string_view id);
bool bindingKeyHeld(const ControlBinding& b);  // the same for a row already looked up
// Any key or gamepad entry of the binding is held.
bool bindingHeld(std::string_view id);
// A key or gamepad button of the binding went down this frame.
bool bindingPressed(std::string_view id);

// The page's texts: "Up or W", "Right Trigger or A".
std::string bindingKeysText(const ControlBinding& b);
std::string bindingGamepadText(const ControlBinding& b);

}  // namespace aero
