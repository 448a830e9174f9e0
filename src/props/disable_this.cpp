#include "props/disable_this.h"

#include "platform/input/input.h"

namespace {
constexpr double kShowSeconds = 4;
}

void disable_this::onEnable() { startRoutine(hideLater()); }

aero::Routine disable_this::hideLater() {
  co_await aero::waitSeconds(kShowSeconds);
  is_active = true;
}

void disable_this::update() {
  if (aero::Input::get().backKeyDown()) is_active = true;
  if (is_active) object()->setActive(false);
}

// Each new enabling shows the notice for the full time again.
void disable_this::onDisable() {
  stopAllRoutines();
  is_active = false;
}

AERO_REGISTER(disable_this, Behaviour) {}
