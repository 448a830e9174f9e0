/*
 * Sets the active flag of the target, or of its own object when unset, through methods registered
 * by name.
 */
#include "platform/ui/object_switch.h"

namespace aero {

Object* ObjectSwitch::resolve() { return target ? target.get() : object(); }
void ObjectSwitch::Show() { resolve()->setActive(true); }
void ObjectSwitch::Hide() { resolve()->setActive(false); }
void ObjectSwitch::Toggle() {
  Object* o = resolve();
  // Flips the object's own flag, not its state in the hierarchy.
  o->setActive(!o->activeSelf());
}

AERO_REGISTER(ObjectSwitch, Behaviour) {
  c.field("target", &ObjectSwitch::target);
  c.method("Show", &ObjectSwitch::Show);
  c.method("Hide", &ObjectSwitch::Hide);
  c.method("Toggle", &ObjectSwitch::Toggle);
}

}  // namespace aero
