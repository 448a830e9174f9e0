#pragma once
// Stops a scroll hint: each time its object is shown, the hint's animator is switched off
// 2.5 s of game time later.

#include "platform/animation/animator.h"
#include "platform/core/object.h"

class ScrollAnimScript : public aero::Behaviour {
 public:
  aero::Ref<aero::Animator> ScrollAnim;

  void onEnable() override;

 private:
  aero::Routine stopHint();
};
