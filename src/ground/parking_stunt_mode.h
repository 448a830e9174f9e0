#pragma once
// The trigger component on the stunt aircraft: any obstacle fails the level at once; a
// "Complete" volume finishes it 1.2 s later, a "Finish" volume at once, after which the
// aircraft's object hides itself so that nothing more is reported.

#include "platform/core/object.h"
#include "platform/physics/physics.h"

class Parking_StuntMode : public aero::Behaviour {
 public:
  void start() override;
  void onTriggerEnter(aero::Collider& other) override;

 private:
  aero::Routine entered(aero::Ref<aero::Object> volume);
};
