#include "props/blink.h"

#include "platform/core/log.h"

namespace {
constexpr double kBlinkPeriod = 0.27;  // seconds of game time
}

void blink::start() {
  sp = getComponent<aero::SpriteRenderer>();
  invokeRepeating("blinking", kBlinkPeriod, kBlinkPeriod);
}

void blink::blinking() {
  // Scheduled calls go on while the object is hidden; a hidden sprite keeps its state.
  if (!object()->activeInHierarchy()) return;
  aero::SpriteRenderer* sprite = sp.get();
  if (!sprite) {
    aero::logErrorOnce(object()->path() + ": blink needs a sprite renderer on its object");
    return;
  }
  sprite->setEnabled(!sprite->enabled());
}

AERO_REGISTER(blink, Behaviour) { c.method("blinking", &blink::blinking); }
