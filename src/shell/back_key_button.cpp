/*
 * Forwards a back-key press to onClick by hand, so the active, enabled and interactable tests are
 * made here.
 */
#include "shell/back_key_button.h"

#include "platform/input/input.h"
#include "platform/ui/controls.h"

void BackKeyButton::lateUpdate() {
  if (!aero::Input::get().backKeyDown()) return;
  aero::Button* button = object()->getComponent<aero::Button>();
  if (button && button->isActiveAndEnabled() && button->interactable) aero::invokeAll(button->onClick);
}

AERO_REGISTER(BackKeyButton, Behaviour) {}
