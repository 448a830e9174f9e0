#pragma once
// Shows one set of objects while the Button on its own object can be pressed and another while
// it cannot: a locked level button shows its padlock in place of its number. It follows the
// button each frame after the game's updates, so whatever sets `interactable` needs no wiring.

#include <vector>

#include "platform/core/object.h"

namespace aero {

class InteractableSwitch : public Behaviour {
 public:
  std::vector<Ref<Object>> whenInteractable;     // active exactly while the button is pressable
  std::vector<Ref<Object>> whenNotInteractable;  // active exactly while it is not

  void onEnable() override { apply(); }
  void lateUpdate() override { apply(); }

 private:
  void apply();
};

}  // namespace aero
