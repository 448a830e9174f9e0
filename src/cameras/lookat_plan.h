#pragma once
// Keeps its object turned towards the "Player" found before the first frame.

#include "platform/core/object.h"

class LookatPlan : public aero::Behaviour {
 public:
  void start() override;
  void update() override;

 private:
  aero::Ref<aero::Object> CargoPlan;  // null when no "Player" was there to find
};
