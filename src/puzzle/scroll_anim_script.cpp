/*
 * Starts a timed routine on each enabling; once the wait ends it switches the animator off, and
 * nothing here switches it on again.
 */
#include "puzzle/scroll_anim_script.h"

namespace {
constexpr double kHintSeconds = 2.5;
}  // namespace

void ScrollAnimScript::onEnable() { startRoutine(stopHint(), "stopHint"); }

aero::Routine ScrollAnimScript::stopHint() {
  co_await aero::waitSeconds(kHintSeconds);
  if (aero::Animator* anim = need(ScrollAnim, "ScrollAnim")) anim->setEnabled(false);
}

AERO_REGISTER(ScrollAnimScript, Behaviour) { c.field("ScrollAnim", &ScrollAnimScript::ScrollAnim); }
