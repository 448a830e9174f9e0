#pragma once
// A blinking sprite: its own sprite renderer switches on and off every 0.27 s of game time,
// only while its object is shown.

#include "platform/core/object.h"
#include "platform/render/sprite_renderer.h"

class blink : public aero::Behaviour {
 public:
  void start() override;

  // Scheduled by name, repeating.
  void blinking();

 private:
  aero::Ref<aero::SpriteRenderer> sp;
};
