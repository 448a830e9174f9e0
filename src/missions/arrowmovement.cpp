#include "missions/arrowmovement.h"

#include "flight/trigger_support.h"

namespace {
constexpr double kStartDelay = 2.5;
constexpr std::size_t kMoving = 1;
}  // namespace

void Arrowmovement::start() {
  aero::Transform* from = flight::required(trnsfrm, *this, "trnsfrm");
  for (std::size_t i = 0; i < Arrows.size(); ++i) {
    if (aero::Object* arrow = Arrows[i].get(); arrow && from)
      arrow->transform()->setPosition(from->position());
    else if (!arrow)
      aero::logErrorOnce(object()->path() + ": Arrowmovement.Arrows[" + std::to_string(i) +
                         "] is not set or was destroyed");
    invoke("Arrowss", kStartDelay);
  }
}

void Arrowmovement::update() {
  if (!check) return;
  aero::Object* arrow = kMoving < Arrows.size() ? Arrows[kMoving].get() : nullptr;
  aero::Transform* from = flight::required(trnsfrm, *this, "trnsfrm");
  aero::Transform* to = flight::required(trnsfrmend, *this, "trnsfrmend");
  if (!arrow) {
    aero::logErrorOnce(object()->path() + ": Arrowmovement.Arrows has no entry 1");
    return;
  }
  if (!from || !to) return;
  aero::Transform* t = arrow->transform();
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
