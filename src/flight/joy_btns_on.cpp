/*
 * Activates the listed buttons when a collider whose own object is tagged "Player" enters, passing
 * over entries that yield no object.
 */
#include "flight/joy_btns_on.h"

#include "state/trigger_support.h"

void JoyBtns_On::onTriggerEnter(aero::Collider& other) {
  if (!flight::ownerTagged(other, "Player")) return;
  for (std::size_t i = 0; i < JoyBtns.size(); ++i)
    if (aero::Object* button = need(JoyBtns, i, "JoyBtns")) button->setActive(true);
}

AERO_REGISTER(JoyBtns_On, Behaviour) { c.field("JoyBtns", &JoyBtns_On::JoyBtns); }
