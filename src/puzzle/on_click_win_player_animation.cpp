#include "puzzle/on_click_win_player_animation.h"

#include "platform/core/log.h"
#include "puzzle/car_wining_animation.h"
#include "puzzle/raycast_checker.h"
#include "puzzle/touch_drag.h"

void OnClickWinPlayerAnimation::update() {
  // The checker and the drag live on the player's vehicle: once it is gone there is nothing
  // to start and nothing to report.
  aero::Object* player = Player.get();
  if (!player) return;
  const TouchDrag* drag = need(touchDrag, "touchDrag");
  const RaycastChecker* checker = need(rayCastChecker, "rayCastChecker");
  if (!drag || !checker || !drag->ColTouched || !checker->isFinish) return;
  if (auto* driveOut = player->getComponent<CarWiningAnimation>())
    driveOut->setEnabled(true);
  else
    aero::logErrorOnce(player->path() + ": the player's vehicle has no CarWiningAnimation");
}

AERO_REGISTER(OnClickWinPlayerAnimation, Behaviour) {
  using O = OnClickWinPlayerAnimation;
  c.field("rayCastChecker", &O::rayCastChecker).field("touchDrag", &O::touchDrag).field("Player", &O::Player);
}
