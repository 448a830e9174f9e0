#pragma once
// A light switch on the player's path: the player entering the volume lights `pointLight` for
// 5 s of game time, then its object goes dark. It acts once: the volume switches itself off.

#include "platform/core/object.h"
#include "platform/physics/physics.h"
#include "platform/render/light.h"

class ObjectOn_ : public aero::Behaviour {
 public:
  aero::Ref<aero::Light> pointLight;

  void onTriggerEnter(aero::Collider& other) override;

  // Scheduled by name 5 s after the player entered.
  void ObjectOff();
};
