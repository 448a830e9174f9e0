/*
 * Writes the stored Dollars value as plain digits into the Text beside it, looked up anew on each
 * update; without one, it logs an error instead.
 */
#include "ground/dollars_text.h"

#include <string>

#include "platform/core/log.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/graphic.h"
#include "state/keys.h"

void DollarsText::update() {
  auto* label = getComponent<aero::Text>();
  if (!label) {
    aero::logErrorOnce(object()->path() + ": DollarsText needs a Text on its object");
    return;
  }
  label->text = std::to_string(aero::Prefs::global().getInt(keys::Dollars));
}

AERO_REGISTER(DollarsText, Behaviour) {}
