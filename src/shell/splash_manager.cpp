#include "shell/splash_manager.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "shell/slider_mgr.h"
#include "state/game_manager_state.h"

namespace {
constexpr const char* kMainMenu = "MainMenu";
constexpr double kFailureSeconds = 2.5;
const bool g_declared = (aero::declareLoadedScene(kMainMenu, "SplashManager"), true);
}  // namespace

void SplashManager::start() {
  loadingSlider = getComponent<aero::Slider>();
  // The engine carries whole roots across a load. When we hang under a root of the old scene
  // (a canvas), that root comes along too and must go when we do, or it would outlive its scene.
  aero::Object* root = object();
  while (root->parent()) root = root->parent();
  carried_ = root->survivesLoads() ? object() : root;
  aero::engine().markSurvivesLoads(object());

  if (splash_scene) {
    invoke("loading_delay", delay_time);
    return;
  }
  startRoutine(LoadNextLevel(), "LoadNextLevel");
  if (state::Game_Manager::isLevel_Continue && aero::scenes().activeName() == "Menu") invoke("set_false", 0.9);
}

void SplashManager::update() {
  // Independent of LoadNextLevel's own test: whichever sees the finished load first ends us.
  if (loading && loading->isDone()) finish();
  if (loading && loading->failed()) giveUp();
}

void SplashManager::loading_delay() { startRoutine(loading_slider(), "loading_slider"); }

void SplashManager::set_false() { state::Game_Manager::isLevel_Continue = false; }

aero::Routine SplashManager::loading_slider() {
  float value = 0;
  while (true) {
    value += 0.005f;
    if (loadingSlider)
      loadingSlider->setValue(value);
    else
      aero::logErrorOnce(object()->path() + ": SplashManager: no Slider on its object");
    if (value >= 1.01f) break;
    co_await aero::waitFrame();
  }
  startRoutine(LoadNextLevel(), "LoadNextLevel");
}

aero::Routine SplashManager::LoadNextLevel() {
  loading = aero::scenes().loadSceneAsync(sliderMgr::levelIndex);
  while (!loading->isDone() && !loading->failed()) co_await aero::waitSeconds(0.01);
  if (loading->failed()) co_return;  // update() gives up
  aero::Time::setTimeScale(1);
  finish();
}

void SplashManager::giveUp() {
  // A full bar for ever would strand the player: say so, then go back to the main menu. Real
  // time, as the level behind may be paused.
  if (failedFor_ < 0) {
    failedFor_ = 0;
    showFailure();
    return;
  }
  failedFor_ += aero::Time::unscaledDeltaTime();
  if (failedFor_ < kFailureSeconds) return;
  aero::Time::setTimeScale(1);
  aero::scenes().loadScene(kMainMenu);
  finish();
  loading.reset();
}

void SplashManager::showFailure() {
  aero::Object* box = aero::engine().createObject("LoadFailed", object());
  auto* rect = box->addComponent<aero::RectTransform>();
  rect->anchorMin = {0, 0};
  rect->anchorMax = {1, 1};
  rect->sizeDelta = {0, 0};
  auto* text = box->addComponent<aero::Text>();
  text->text = "The level could not be loaded.";
  text->fontSize = 32;
  text->alignment = aero::TextAnchor::MiddleCenter;
}

void SplashManager::finish() { aero::engine().destroy(carried_ ? carried_.get() : object()); }

AERO_REGISTER(SplashManager, Behaviour) {
  c.field("splash_scene", &SplashManager::splash_scene);
  c.field("delay_time", &SplashManager::delay_time);
  c.method("loading_delay", &SplashManager::loading_delay);
  c.method("set_false", &SplashManager::set_false);
  c.routine("loading_slider", &SplashManager::loading_slider);
  c.routine("LoadNextLevel", &SplashManager::LoadNextLevel);
}
