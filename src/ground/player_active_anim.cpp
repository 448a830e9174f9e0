/*
 * Swaps cameras as soon as a "Player" object enters the trigger, while the fade object is shown.
 * Reveal waits 1.8 s, then hides the fade and activates the chosen aircraft.
 */
#include "ground/player_active_anim.h"

#include "platform/core/engine.h"
#include "state/trigger_support.h"

namespace {
constexpr double kFade = 1.8;  // seconds of game time behind the fade
}  // namespace

void PlayerActive_Anim::onTriggerEnter(aero::Collider& other) {
  if (!flight::ownerTagged(other, "Player")) return;
  flight::setActive(fade, true, *this, "fade");
  // Each camera is checked separately, so a missing one does not stop the other from being
  // switched.
  if (aero::Camera* drive = need(_driveCam, "_driveCam")) drive->setEnabled(false);
  if (aero::Camera* cam = need(CamComp, "CamComp")) cam->setEnabled(true);
  startRoutine(Reveal(), "Reveal");
}

aero::Routine PlayerActive_Anim::Reveal() {
  co_await aero::waitSeconds(kFade);
  flight::setActive(fade, false, *this, "fade");
  activateChosen(*this);
}

AERO_REGISTER(PlayerActive_Anim, Behaviour) {
  c.field("fade", &PlayerActive_Anim::fade)
      .field("_driveCam", &PlayerActive_Anim::_driveCam)
      .field("CamComp", &PlayerActive_Anim::CamComp);
  state::ChosenAircraft::registerFields(c);
  c.routine("Reveal", &PlayerActive_Anim::Reveal);
}
