#include "puzzle/scenes.h"

#include "platform/scene/scene_manager.h"

namespace {

// The scene check reports any of these that the build list lacks.
const bool kScenesDeclared = [] {
  aero::declareLoadedScene(puzzle::kMainMenu, "LevelSelectionCarEscape");
  aero::declareLoadedScene(puzzle::kPuzzleScene, "LevelSelectionCarEscape");
  aero::declareLoadedScene(puzzle::kSampleScene, "RestartButtonScript");
  return true;
}();

}  // namespace
