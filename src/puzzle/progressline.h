#pragma once
// A bar that fills by 0.01 of its image every frame (so its speed follows the frame rate) and
// shows `Done` once the fill is exactly full.

#include "platform/core/object.h"

class Progressline : public aero::Behaviour {
 public:
  aero::Ref<aero::Object> Done;  // shown when the bar is full

  void start() override;
  void update() override;
};
