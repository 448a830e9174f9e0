#include "puzzle/game_manager.h"

#include "platform/device/device.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/scene_manager.h"
#include "puzzle/level_selection_car_escape.h"
#include "state/keys.h"

void GameManager::start() {
  aero::device::setOrientation(aero::device::Orientation::Portrait);
  const int n = LevelSelectionCarEscape::LevelNoBegineer;
  if (aero::Prefs::global().getInt(keys::Mode) == 1 && n >= 1 && n <= static_cast<int>(Levels.size())) {
    aero::Object* picked = need(Levels, n - 1, "Levels");
    if (!picked) return;
    // The pick is the level played: a root the puzzle manager enabled from the menu's level
    // key would stand on the same apron, its vehicles inside the picked level's.
    for (const aero::Ref<aero::Object>& other : Levels)
      if (other.get() && other.get() != picked) other->setActive(false);
    picked->setActive(true);
  }
}

void GameManager::update() {
  if (!aero::Input::get().getMouseButtonDown(0)) return;
  if (aero::AudioSource* s = need(click, "click")) s->play();
}

void GameManager::Restart() {
  aero::scenes().loadScene(object()->scene() ? object()->scene()->buildIndex()
                                             : aero::scenes().activeBuildIndex());
}

AERO_REGISTER(GameManager, Behaviour) {
  c.field("Levels", &GameManager::Levels).field("click", &GameManager::click);
  c.method("Restart", &GameManager::Restart);
}
