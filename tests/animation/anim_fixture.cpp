/*
 * Registers the test components under their class names, so clips can reach AnimTint's fields and
 * Ping method.
 */
#include "anim_fixture.h"

using aero::test::AnimTint;
AERO_REGISTER(AnimTint, Behaviour) {
  c.field("color", &AnimTint::color);
  c.field("level", &AnimTint::level);
  c.field("lit", &AnimTint::lit);
  c.field("count", &AnimTint::count);
  c.method("Ping", &AnimTint::Ping);
}

using aero::test::AnimProbe;
AERO_REGISTER(AnimProbe, Behaviour) {}
