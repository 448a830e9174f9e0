#include "shell/loading_splash.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/graphic.h"
#include "state/keys.h"

void LoadingSplash::start() {
  auto& prefs = aero::Prefs::global();
  // Every hangar aircraft is owned, at every start.
  for (const char* key : {keys::Plan6, keys::Plan5, keys::Plan4, keys::Plan3, keys::Plan2})
    prefs.setInt(key, 1);
  // "Level" reads 0 only before the first run: the classic award needs it to start at 1.
  if (prefs.getInt(keys::Level) == 0) {
    prefs.setInt(keys::Level, 1);
    prefs.setInt(keys::Sounds, 1);
  }
}

void LoadingSplash::update() {
  if (currentamount < 100) {
    currentamount += speed * aero::Time::deltaTime();
  } else {
    // Asked again every frame until the scene changes.
    int next = aero::scenes().activeBuildIndex() + 1;
    if (next < static_cast<int>(aero::scenes().buildList().size()))
      aero::scenes().loadScene(next);
    else
      aero::logErrorOnce(object()->path() + ": LoadingSplash: no scene follows build index " +
                         std::to_string(next - 1) + " in the build list");
  }
  aero::Image* bar = loadingbar ? loadingbar->getComponent<aero::Image>() : nullptr;
  if (bar)
    bar->fillAmount = currentamount / 100;
  else
    aero::logErrorOnce(object()->path() + ": LoadingSplash: loadingbar has no Image");
}

AERO_REGISTER(LoadingSplash, Behaviour) {
  c.field("loadingbar", &LoadingSplash::loadingbar);
  c.field("currentamount", &LoadingSplash::currentamount);
  c.field("speed", &LoadingSplash::speed);
}
