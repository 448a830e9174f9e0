#include "shell/loadings.h"

#include <array>
#include <climits>
#include <span>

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

struct ClassicLevel {
  const char* scene;
  int requiredPlane;  // the MenuManager::plane_number that may fly it
};

// How one step of the routing chain picks a scene from the mode's current-level key.
struct RouteStep {
  enum class Kind {
    Classic,    // the classic table, with its aircraft check
    PerLevel,   // scenes[key - 1] for keys 1 .. scenes.size()
    UpToCount,  // `scene` for every key up to the mode's level count
    Always,     // `scene` whatever the key holds
  };
  int mode;
  Kind kind;
  std::span<const char* const> scenes;  // PerLevel
  const char* scene;                    // UpToCount, Always
};

// Where a finished mode goes.
constexpr const char* kFinishedModeScene = "MainMenu";

// Classic levels 1 .. 15.
const std::array<ClassicLevel, 15> kClassicLevels = {{
    {"Levl5_Final", 1},
    {"Levl1_Final", 0},
    {"Levl10_Final", 2},
    {"Levl2_Final", 0},
    {"Levl11_Final", 2},
    {"Levl6_Final", 1},
    {"Levl7_Final", 1},
    {"Levl8_Final", 1},
    {"Levl9_Final", 2},
    {"Levl3_Final", 0},
    {"Levl4_Final", 0},
    {"Levl12_Final", 3},
    {"Levl13_Final", 3},
    {"Levl14_Final", 3},
    {"Levl15_Final", 3},
}};

const std::array<const char*, 10> kTrainingScenes = {
    "Level1NewMode", "Level2NewMode", "Level3NewMode", "Level4NewMode", "Level5NewMode",
    "Level6NewMode", "Level7NewMode", "Level8NewMode", "Level9NewMode", "Level10NewMode",
};

const std::array<const char*, 10> kRescueScenes = {
    "Level1_Rescue_New", "Level2_Rescue_New", "Level3_Rescue_New", "Level4_Rescue_New",
    "Level5_Rescue_New", "Level10_Rescue_New", "Level7_Rescue_New", "Level9_Rescue_New",
    "Level8_Rescue_New", "Level6_Rescue_New",
};

const std::array<const char*, 8> kModernScenes = {
    "Level1_Classic_New", "Level2_Classic_New", "Level3_Classic_New", "Level4_Classic_New",
    "Level5_Classic_New", "Level6_Classic_New", "Level7_Classic_New", "Level8_Classic_New",
};

using Kind = RouteStep::Kind;
// The chain in its order: the first step whose mode matches (and, for UpToCount, whose key is
// within the count) is the only one taken.
const std::array<RouteStep, 8> kRouteChain = {{
    {mode::Classic, Kind::Classic, {}, nullptr},
    {mode::Training, Kind::PerLevel, kTrainingScenes, nullptr},
    {mode::Rescue, Kind::PerLevel, kRescueScenes, nullptr},
    {mode::Modern, Kind::PerLevel, kModernScenes, nullptr},
    {mode::TowChain, Kind::UpToCount, {}, "TowChainMode"},
    {mode::AirPortJam, Kind::UpToCount, {}, "CarEscapeGamePlay"},
    {mode::TowChainNight, Kind::UpToCount, {}, "TowChainMode_Night"},
    {mode::AirPlaneStunt, Kind::Always, {}, "AirPlaneStuntMode"},
}};

// The scene checker reports any of these that the build list lacks.
const bool kScenesDeclared = [] {
  for (const ClassicLevel& l : kClassicLevels) aero::declareLoadedScene(l.scene, "Loadings");
  for (const RouteStep& s : kRouteChain) {
    for (const char* name : s.scenes) aero::declareLoadedScene(name, "Loadings");
    if (s.scene) aero::declareLoadedScene(s.scene, "Loadings");
  }
  aero::declareLoadedScene(kFinishedModeScene, "Loadings");
  return true;
}();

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
  const int m = prefs.getInt(keys::ModeSelect);
  const ModeInfo* info = findMode(m);
  if (!info) return;  // no mode chosen yet, or not a mode: the bar just stays full
  const int level = prefs.getInt(info->currentLevelKey);

  for (const RouteStep& step : kRouteChain) {
    if (step.mode != m) continue;
    if (step.kind == Kind::UpToCount && level > info->levelCount) continue;
    switch (step.kind) {
      case Kind::Classic:
        if (level >= 1 && level <= static_cast<int>(kClassicLevels.size())) {
          const ClassicLevel& row = kClassicLevels[level - 1];
          if (state::MenuManager::plane_number == row.requiredPlane)
            aero::scenes().loadScene(row.scene);
          else
            refuse(row.requiredPlane);
        }
        break;
      case Kind::PerLevel:
        if (level >= 1 && level <= static_cast<int>(step.scenes.size()))
          aero::scenes().loadScene(step.scenes[level - 1]);
        break;
      case Kind::UpToCount:
      case Kind::Always:
        aero::scenes().loadScene(step.scene);
        break;
    }
    break;
  }

  // Independent of the chain and after it: for the stunt mode this later request wins.
  if (level > info->levelCount) aero::scenes().loadScene(kFinishedModeScene);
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
