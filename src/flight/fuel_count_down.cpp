/*
 * Lowers a counter by the frame time, prints it on the label, and hides the panel when it drops
 * below 1.
 */
#include "flight/fuel_count_down.h"

#include "platform/core/engine.h"
#include "state/trigger_support.h"

namespace {
constexpr float kCountFrom = 3;
}

void Fuel_count_down::start() { count_down_time = kCountFrom; }

void Fuel_count_down::update() {
  count_down_time -= aero::Time::deltaTime();
  if (aero::Text* label = need(count_down_text, "count_down_text"))
    label->text = aero::formatPadded(count_down_time, 1);
  if (count_down_time < 1) {
    flight::setActive(fuel_counter_bg, false, *this, "fuel_counter_bg");
    // Refilled on hiding, so the next showing begins at 3 and not at a value just under 1.
    count_down_time = kCountFrom;
  }
}

AERO_REGISTER(Fuel_count_down, Behaviour) {
  c.field("fuel_counter_bg", &Fuel_count_down::fuel_counter_bg);
  c.field("count_down_text", &Fuel_count_down::count_down_text);
}
