#include "shell/loadings.h"

#include <array>
#include <climits>

#include "platform/ads/ads.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/graphic.h"
#include "state/keys.h"
#include "state/menu_manager_state.h"
#include "state/modes.h"

namespace {

// Keys that are decremented every frame of a refusal must not wrap around.
int minusOne(int v) { return v == INT_MIN ? v : v - 1; }

}  // namespace

bool Loadings::Alert = false;

std::array<aero::Ref<aero::Object>*, 6> Loadings::alertPanels() {
  return {&Alertpnl_1, &Alertpnl_2, &Alertpnl_3, &Alertpnl_4, &Alertpnl_5, &Alertpnl_6};
}

aero::Image* Loadings::barImage() {
  aero::Image* bar = loadingbar ? loadingbar->getComponent<aero::Image>() : nullptr;
  if (!bar) aero::logErrorOnce(object()->path() + ": Loadings: loadingbar has no Image");
  return bar;
}

void Loadings::start() {
  if (aero::Image* bar = barImage()) bar->fillAmount = 0;
}

void Loadings::onEnable() {
  // A bar that completed starts over; one hidden half-way keeps its value.
  if (currentamount >= 100) currentamount = 0;
  invoke("MoveNexttoAd", 2);
}

void Loadings::onDisable() {
  // A refusal shown between OK and the menu hiding this panel must not outlive the panel.
  for (auto* panel : alertPanels())
    if (*panel) (*panel)->setActive(false);
}

void Loadings::update() {
  if (currentamount < 100)
    currentamount += speed * aero::Time::deltaTime();
  else
    route();  // every frame until the scene changes or the panel is hidden
  if (aero::Image* bar = barImage()) bar->fillAmount = currentamount / 100;
}

void Loadings::route() {
  auto& prefs = aero::Prefs::global();
  const levels::Manifest& manifest = levels::Manifest::get();
  const ModeInfo* info = manifest.mode(prefs.getInt(keys::ModeSelect));
  if (!info) return;  // no mode chosen yet, or not a mode: the bar just stays full
  const int level = prefs.getInt(info->currentLevelKey);

  switch (info->route) {
    case levels::Route::PerLevel:
      // A key of 0 or below, or past the count, matches no level.
      if (const levels::Level* l = info->level(level)) {
        if (l->aircraft < 0 || state::MenuManager::plane_number == l->aircraft)
          aero::scenes().loadScene(l->scene);
        else
          refuse(l->aircraft);
      }
      break;
    case levels::Route::OneScene:
      if (level <= info->levelCount) aero::scenes().loadScene(info->scene);
      break;
    case levels::Route::OneSceneUnbounded:
      aero::scenes().loadScene(info->scene);
      break;
  }

  // Independent of the above and after it: for an unbounded mode this later request wins.
  if (level > info->levelCount) aero::scenes().loadScene(manifest.finishedModeScene());
}

void Loadings::refuse(int requiredPlane) {
  auto panels = alertPanels();
  if (aero::Object* panel = need(*panels[requiredPlane], "Alertpnl_" + std::to_string(requiredPlane + 1)))
    panel->setActive(true);
  auto& prefs = aero::Prefs::global();
  prefs.setInt(keys::planeAlert[requiredPlane], 1);
  for (int i = 0; i < static_cast<int>(keys::planeAlert.size()); ++i)
    if (i != requiredPlane) prefs.setInt(keys::planeAlert[i], minusOne(prefs.getInt(keys::planeAlert[i])));
}

void Loadings::OkBtn() {
  for (int i = 0; i < 6; ++i) {
    if (aero::Object* panel = need(*alertPanels()[i], "Alertpnl_" + std::to_string(i + 1)))
      panel->setActive(false);
  }
  Alert = true;
}

void Loadings::MoveNexttoAd() {
  if (aero::AdsService* ads = aero::AdsService::instance()) ads->showInterstitial();
}

AERO_REGISTER(Loadings, Behaviour) {
  c.field("loadingbar", &Loadings::loadingbar);
  c.field("currentamount", &Loadings::currentamount);
  c.field("speed", &Loadings::speed);
  c.field("Alertpnl_1", &Loadings::Alertpnl_1);
  c.field("Alertpnl_2", &Loadings::Alertpnl_2);
  c.field("Alertpnl_3", &Loadings::Alertpnl_3);
  c.field("Alertpnl_4", &Loadings::Alertpnl_4);
  c.field("Alertpnl_5", &Loadings::Alertpnl_5);
  c.field("Alertpnl_6", &Loadings::Alertpnl_6);
  c.statik("Alert", &Loadings::Alert);
  c.method("OkBtn", &Loadings::OkBtn);
  c.method("MoveNexttoAd", &Loadings::MoveNexttoAd);
}
