/*
 * Both buttons share one helper that writes the orientation key before it requests the menu scene,
 * so the new value is already stored when that scene comes up.
 */
#include "puzzle/main_menu_manager.h"

#include "platform/prefs/prefs.h"
#include "platform/scene/scene_manager.h"
#include "puzzle/scenes.h"
#include "state/keys.h"

namespace {
void storeAndGoHome(int orientation) {
  aero::Prefs::global().setInt(keys::ScreenOrientation, orientation);
  aero::scenes().loadScene(puzzle::kMenuScene);
}
}  // namespace

void MainMenuManager::Potrait() { storeAndGoHome(1); }

void MainMenuManager::LandScape() { storeAndGoHome(0); }

AERO_REGISTER(MainMenuManager, Behaviour) {
  c.method("Potrait", &MainMenuManager::Potrait).method("LandScape", &MainMenuManager::LandScape);
}
