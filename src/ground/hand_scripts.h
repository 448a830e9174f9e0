#pragma once
// Two hint hands shown one after the other when the level starts.

#include "platform/core/object.h"

class HandScripts : public aero::Behaviour {
 public:
  aero::Ref<aero::Object> Hand1, Hand2;  // inactive in the scene

  void start() override;
  aero::Routine Hands();
};
