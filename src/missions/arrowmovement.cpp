/*
 * Places the arrows at a start point, then moves one of them from update while check is set. The
 * delayed Arrowss call sets check, and reaching the end point clears it.
 */
#include "missions/arrowmovement.h"

#include "state/trigger_support.h"

namespace {
constexpr double kStartDelay = 2.5;
constexpr std::size_t kMoving = 1;
}  // namespace

void Arrowmovement::start() {
  aero::Transform* from = need(trnsfrm, "trnsfrm");
  for (std::size_t i = 0; i < Arrows.size(); ++i) {
    // An unset entry, or an unset start point, skips the placement.
    if (aero::Object* arrow = need(Arrows, i, "Arrows"); arrow && from)
      arrow->transform()->setPosition(from->position());
    invoke("Arrowss", kStartDelay);
  }
}

void Arrowmovement::update() {
  if (!check) return;
  aero::Object* arrow = need(Arrows, kMoving, "Arrows");
  aero::Transform* from = need(trnsfrm, "trnsfrm");
  aero::Transform* to = need(trnsfrmend, "trnsfrmend");
  if (!arrow || !from || !to) return;
  aero::Transform* t = arrow->transform();
  // The test precedes the step, so an arrow that has arrived is noticed on the following frame.
  if (aero::math::same(t->position(), to->position())) {
    t->setPosition(from->position());
    check = false;
  }
  t->translate(aero::Vec3(1, 0, 0));
  ++a;
}

void Arrowmovement::Arrowss() { check = true; }

AERO_REGISTER(Arrowmovement, Behaviour) {
  c.field("Arrows", &Arrowmovement::Arrows);
  c.field("trnsfrm", &Arrowmovement::trnsfrm);
  c.field("trnsfrmend", &Arrowmovement::trnsfrmend);
  c.field("check", &Arrowmovement::check);
  c.method("Arrowss", &Arrowmovement::Arrowss);
}
