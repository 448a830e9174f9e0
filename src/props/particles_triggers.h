#pragma once
// Fires the two particle cannons when the player enters the volume.

#include "platform/core/object.h"
#include "platform/physics/physics.h"

class Particles_triggers : public aero::Behaviour {
 public:
  aero::Ref<aero::Object> canon1, canon2;

  void onTriggerEnter(aero::Collider& other) override;
};
