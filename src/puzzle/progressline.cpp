#include "puzzle/progressline.h"

#include "platform/core/log.h"
#include "platform/ui/graphic.h"
#include "state/trigger_support.h"

namespace {
constexpr float kFillPerFrame = 0.01f;
}  // namespace

void Progressline::start() { flight::setActive(Done, false, *this, "Done"); }

void Progressline::update() {
  aero::Image* bar = getComponent<aero::Image>();
  if (!bar) {
    aero::logErrorOnce(object()->path() + ": Progressline needs an image on its object");
    return;
  }
  // Single precision as the bar holds it: a hundred steps leave it just short of full, and the
  // clamp of the next one makes it exactly 1.
  bar->fillAmount += kFillPerFrame;
  if (bar->fillAmount.value() == 1.0f) flight::setActive(Done, true, *this, "Done");
}

AERO_REGISTER(Progressline, Behaviour) { c.field("Done", &Progressline::Done); }
