#pragma once
// Shows the `Particles` celebration when an object tagged "confeti" enters the volume.

#include "platform/core/object.h"
#include "platform/physics/physics.h"

class CompleteEffects : public aero::Behaviour {
 public:
  aero::Ref<aero::Object> Particles;

  void onTriggerEnter(aero::Collider& other) override;
};
