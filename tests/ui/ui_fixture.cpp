/*
 * Registers the probe's tag and methods by name, so that the fixture's bind can look them up.
 */
#include "ui/ui_fixture.h"

using aero::test::UiProbe;
AERO_REGISTER(UiProbe, Behaviour) {
  c.field("tag", &UiProbe::tag);
  c.method("click", &UiProbe::click);
  c.method("down", &UiProbe::down);
  c.method("up", &UiProbe::up);
  c.method("value", &UiProbe::value);
  c.method("began", &UiProbe::began);
  c.method("ended", &UiProbe::ended);
}
