/*
 * Plays a repeating light-up sequence as a routine that walks kParts, then starts itself again by
 * name. The table pairs each member with its name, so one loop can switch any part and pass along
 * a matching label.
 */
#include "missions/arrow_moving.h"

#include <array>
#include <utility>

#include "state/trigger_support.h"

namespace {

constexpr double kStep = 0.2;

using Part = aero::Ref<aero::Object> ArrowMoving::*;
// The order in which the parts light up (and go dark).
constexpr std::array<std::pair<Part, const char*>, 5> kParts = {{
    {&ArrowMoving::arowlayer2, "arowlayer2"},
    {&ArrowMoving::arowlayer3, "arowlayer3"},
    {&ArrowMoving::arrowfill1, "arrowfill1"},
    {&ArrowMoving::arrowfill2, "arrowfill2"},
    {&ArrowMoving::arrowfill3, "arrowfill3"},
}};

}  // namespace

void ArrowMoving::onEnable() { startRoutine("MOvingArrow"); }

aero::Routine ArrowMoving::MOvingArrow() {
  for (auto [part, name] : kParts) {
    co_await aero::waitSeconds(kStep);
    // The wait comes first, so the parts light at 0.2, 0.4, 0.6, 0.8 and 1.0 s.
    flight::setActive(this->*part, true, *this, name);
  }
  // Keeps the complete arrow lit for one more step, until 1.2 s.
  co_await aero::waitSeconds(kStep);
  for (auto [part, name] : kParts) flight::setActive(this->*part, false, *this, name);
  startRoutine("MOvingArrow");
}

AERO_REGISTER(ArrowMoving, Behaviour) {
  c.field("arrowfill1", &ArrowMoving::arrowfill1);
  c.field("arrowfill2", &ArrowMoving::arrowfill2);
  c.field("arrowfill3", &ArrowMoving::arrowfill3);
  c.field("arowlayer2", &ArrowMoving::arowlayer2);
  c.field("arowlayer3", &ArrowMoving::arowlayer3);
  c.routine("MOvingArrow", &ArrowMoving::MOvingArrow);
}
