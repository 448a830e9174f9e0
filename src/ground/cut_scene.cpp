/*
 * Picks one of two ways into a level from a stored number. start() either turns on the scenery and
 * leaves the rest to the cutscene() routine, or goes straight to driving. Both paths finish with
 * _drivecam, _DriveCanvas and GameMange on and EnvScene off, so a change to that final state has
 * to be made in both.
 */
#include "ground/cut_scene.h"

#include "platform/prefs/prefs.h"
#include "state/keys.h"
#include "state/trigger_support.h"

namespace {
constexpr double kCutSceneShot = 4;  // seconds of the first camera's shot
}  // namespace

void Cut_Scene::enable(const aero::Ref<aero::Camera>& cam, bool on, const char* field) const {
  if (aero::Camera* c = need(cam, field)) c->setEnabled(on);
}

void Cut_Scene::start() {
  aero::Prefs& prefs = aero::Prefs::global();
  if (prefs.getInt(keys::CutScene) == 1) {
    flight::setActive(Env, true, *this, "Env");
    flight::setActive(EnvScene, true, *this, "EnvScene");
    startRoutine(cutscene());
    // Stored while the first shot is still running, so leaving the level early also counts as
    // having seen the scene.
    prefs.setInt(keys::CutScene, 2);
    return;
  }
  enable(_drivecam, true, "_drivecam");
  if (aero::Canvas* canvas = need(_DriveCanvas, "_DriveCanvas")) canvas->setEnabled(true);
  flight::setActive(EnvScene, false, *this, "EnvScene");
  flight::setActive(GameMange, true, *this, "GameMange");
}

// Each step after the first shot waits for a later frame, so the switch from the cut-scene's
// cameras to the driving view happens behind the black screen.
aero::Routine Cut_Scene::cutscene() {
  co_await aero::waitSeconds(kCutSceneShot);
  // Cam1 is only ever switched off here, so the scene has to supply it enabled.
  enable(Cam1, false, "Cam1");
  enable(Cam2, true, "Cam2");
  co_await aero::waitFrame();
  if (aero::Canvas* canvas = need(_DriveCanvas, "_DriveCanvas")) canvas->setEnabled(true);
  flight::setActive(BlackScreen, true, *this, "BlackScreen");
  flight::setActive(GameMange, true, *this, "GameMange");
  co_await aero::waitFrame();
  flight::setActive(EnvScene, false, *this, "EnvScene");
  co_await aero::waitFrame();
  // The driving camera goes on before Cam2 goes off, which leaves no gap without a camera.
  enable(_drivecam, true, "_drivecam");
  enable(Cam2, false, "Cam2");
  flight::setActive(BlackScreen, false, *this, "BlackScreen");
}

AERO_REGISTER(Cut_Scene, Behaviour) {
  c.field("EnvScene", &Cut_Scene::EnvScene)
      .field("GameMange", &Cut_Scene::GameMange)
      .field("Env", &Cut_Scene::Env)
      .field("BlackScreen", &Cut_Scene::BlackScreen)
      .field("Cam1", &Cut_Scene::Cam1)
      .field("Cam2", &Cut_Scene::Cam2)
      .field("_drivecam", &Cut_Scene::_drivecam)
      .field("_DriveCanvas", &Cut_Scene::_DriveCanvas);
}
