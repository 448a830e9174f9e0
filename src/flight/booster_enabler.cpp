/*
 * Sets the referenced button interactable when a "Player" collider enters; nothing here switches
 * it back off.
 */
#include "flight/booster_enabler.h"

#include "state/trigger_support.h"

void BoosterENabler::onTriggerEnter(aero::Collider& other) {
  if (!flight::ownerTagged(other, "Player")) return;
  if (aero::Button* button = need(booster_btn, "booster_btn"))
    button->interactable = true;
}

AERO_REGISTER(BoosterENabler, Behaviour) { c.field("booster_btn", &BoosterENabler::booster_btn); }
