/*
 * Plays a fixed sequence of two hints from a single routine that start() launches by its
 * registered name.
 */
#include "ground/hand_scripts.h"

#include "state/trigger_support.h"

namespace {
// Seconds of game time.
constexpr double kFirstShown = 1, kFirstFor = 5, kSecondFor = 3.5;
}  // namespace

void HandScripts::start() { startRoutine("Hands"); }

// Hand1 is up from 1 s to 6 s and Hand2 from 6 s to 9.5 s; the change-over has no wait between.
aero::Routine HandScripts::Hands() {
  co_await aero::waitSeconds(kFirstShown);
  flight::setActive(Hand1, true, *this, "Hand1");
  co_await aero::waitSeconds(kFirstFor);
  flight::setActive(Hand1, false, *this, "Hand1");
  flight::setActive(Hand2, true, *this, "Hand2");
  co_await aero::waitSeconds(kSecondFor);
  flight::setActive(Hand2, false, *this, "Hand2");
}

AERO_REGISTER(HandScripts, Behaviour) {
  c.field("Hand1", &HandScripts::Hand1).field("Hand2", &HandScripts::Hand2);
  c.routine("Hands", &HandScripts::Hands);
}
