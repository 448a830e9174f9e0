#pragma once
// The 3-2-1 countdown shown after the player closes the fuel alert. It sits on the countdown
// panel itself, so it runs only while the panel is shown; it hides the panel after about two
// seconds and rearms for the next showing.

#include "platform/core/object.h"
#include "platform/ui/graphic.h"

class Fuel_count_down : public aero::Behaviour {
 public:
  aero::Ref<aero::Object> fuel_counter_bg;  // the countdown panel
  aero::Ref<aero::Text> count_down_text;

  void start() override;
  void update() override;

 private:
  float count_down_time = 3;
};
