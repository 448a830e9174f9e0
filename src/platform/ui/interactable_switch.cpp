/*
 * Copies the button's interactable flag onto two lists of objects, one directly and one inverted,
 * each time apply runs.
 */
#include "platform/ui/interactable_switch.h"

#include "platform/core/log.h"
#include "platform/ui/controls.h"

namespace aero {

void InteractableSwitch::apply() {
  const Button* button = getComponent<Button>();
  if (!button) {
    logErrorOnce(object()->path() + ": InteractableSwitch needs a Button on its object");
    return;
  }
  for (const Ref<Object>& o : whenInteractable)
    if (Object* target = o.get()) target->setActive(button->interactable);
  // Runs second, so an object in both lists ends up following this one. Unset references are
  // skipped.
  for (const Ref<Object>& o : whenNotInteractable)
    if (Object* target = o.get()) target->setActive(!button->interactable);
}

AERO_REGISTER(InteractableSwitch, Behaviour) {
  c.field("whenInteractable", &InteractableSwitch::whenInteractable);
  c.field("whenNotInteractable", &InteractableSwitch::whenNotInteractable);
}

}  // namespace aero
