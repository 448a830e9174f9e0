#pragma once
// The dance show: a costumed visitor walks in, the dancer puts on the visitor's costume and
// dances the visitor's clip, and the superhero shows up between two bursts of the effect.

#include "platform/animation/animation.h"
#include "platform/core/object.h"
#include "platform/physics/physics.h"
#include "platform/render/material.h"

class superheroEnable : public aero::Behaviour {
 public:
  aero::Ref<aero::Animation> AnimDance;  // holds "Dance1" ... "Dance7"
  aero::Ref<aero::Object> Effect;
  aero::Ref<aero::Object> Superhero;
  aero::Material hero1, hero2, hero3, hero4;
  aero::Ref<aero::Object> _herosoper;  // the dancer, with a skinned mesh renderer

  void onTriggerEnter(aero::Collider& other) override;
  // The superhero's appearance around the dance.
  aero::Routine hero();
};
