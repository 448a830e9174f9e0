/*
 * Loads one fixed scene by name, whichever scene the button itself stands in.
 */
#include "puzzle/restart_button_script.h"

#include "platform/scene/scene_manager.h"
#include "puzzle/scenes.h"

void RestartButtonScript::Restart() { aero::scenes().loadScene(puzzle::kSampleScene); }

AERO_REGISTER(RestartButtonScript, Behaviour) {
  c.method("Restart", &RestartButtonScript::Restart);
}
