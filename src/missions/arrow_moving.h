#pragma once
// An arrow whose five parts light up one after another, 0.2 s apart, then go dark together
// and start again; a cycle lasts 1.2 s and runs while the arrow is enabled.

#include "platform/core/object.h"

class ArrowMoving : public aero::Behaviour {
 public:
  aero::Ref<aero::Object> arrowfill1, arrowfill2, arrowfill3;
  aero::Ref<aero::Object> arowlayer2, arowlayer3;

  void onEnable() override;

  aero::Routine MOvingArrow();
};
