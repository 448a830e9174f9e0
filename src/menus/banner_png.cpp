/*
 * The first start claims the static Instance; a later start finds it taken and destroys its own
 * object instead.
 */
#include "menus/banner_png.h"

#include "platform/core/engine.h"

aero::Ref<BannerPng> BannerPng::Instance;

void BannerPng::start() {
  if (Instance) {
    aero::engine().destroy(object());
    return;
  }
  Instance = this;
  aero::engine().markSurvivesLoads(object());
}

AERO_REGISTER(BannerPng, Behaviour) { c.statik("Instance", &BannerPng::Instance); }
