#include "flight/joy_btns_on.h"

#include "flight/trigger_support.h"

void JoyBtns_On::onTriggerEnter(aero::Collider& other) {
  if (!flight::ownerTagged(other, "Player")) return;
  for (std::size_t i = 0; i < JoyBtns.size(); ++i) {
    if (aero::Object* button = JoyBtns[i].get())
      button->setActive(true);
    else
      aero::logErrorOnce(object()->path() + ": JoyBtns_On.JoyBtns[" + std::to_string(i) +
                         "] is not set or was destroyed");
  }
}

AERO_REGISTER(JoyBtns_On, Behaviour) { c.field("JoyBtns", &JoyBtns_On::JoyBtns); }
