#include "puzzle/restart_button_script.h"

#include "platform/scene/scene_manager.h"

namespace {
constexpr const char* kSampleScene = "SampleScene";
}  // namespace

void RestartButtonScript::Restart() { aero::scenes().loadScene(kSampleScene); }

AERO_REGISTER(RestartButtonScript, Behaviour) {
  c.method("Restart", &RestartButtonScript::Restart);
}
