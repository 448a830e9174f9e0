/*
 * Records which build index to load, then raises the overlay that loads it.
 */
#include "shell/slider_mgr.h"

#include "platform/core/log.h"
#include "shell/splash_manager.h"

int sliderMgr::levelIndex = 1;

void sliderMgr::enableSlider(int index) {
  // Must come before the overlay is raised: SplashManager reads levelIndex when it starts its
  // load.
  levelIndex = index;
  if (!need(loadingSlider, "loadingSlider")) return;
  loadingSlider->setActive(true);
  if (auto* splash = loadingSlider->getComponent<SplashManager>())
    splash->setEnabled(true);
  else
    aero::logErrorOnce(loadingSlider->path() + ": sliderMgr: loadingSlider has no SplashManager");
}

AERO_REGISTER(sliderMgr, Behaviour) {
  c.statik("levelIndex", &sliderMgr::levelIndex);
  c.field("loadingSlider", &sliderMgr::loadingSlider);
  c.field("img_number", &sliderMgr::img_number);
  c.method("enableSlider", &sliderMgr::enableSlider);
}
