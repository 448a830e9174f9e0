#pragma once
// A small main-menu scene: every panel of the menu as an object, wired to one MenuManager
// by name, loaded through the scene loader and run through the engine loop.

#include <map>
#include <string>

#include "menus/menu_manager.h"
#include "platform/audio/audio.h"
#include "support/harness.h"

namespace aero::test {

struct MenuSceneOptions {
  bool optionalParts = true;  // the six cash texts and the click sound
  bool router = false;        // loading_pnl1 carries a working Loadings with its refusal panels
};

class MenuTest : public EngineTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The scene text; object names equal the MenuManager field names they are wired to.
  std::string menuScene(const MenuSceneOptions& options = {});
  // Loads the menu scene (creation and enable run; the first frame has not run yet).
  MenuManager* openMenu(const MenuSceneOptions& options = {});
  // openMenu, then one frame: arrival and the first every-frame pass have run.
  MenuManager* startMenu(const MenuSceneOptions& options = {});

  // A scene object of the menu by name, inactive ones included.
  Object* obj(const std::string& name);
  bool shown(const std::string& name) { return obj(name)->activeSelf(); }
  void setShown(const std::string& name, bool on) { obj(name)->setActive(on); }
  // A button press: the method reached by name, as a scene binding reaches it.
  void press(const std::string& method, const Value& arg = {});
  // Whether the click sound is playing; clearClick() stops it so the next press can be seen.
  bool clicked();
  void clearClick();

  MenuManager* menu_ = nullptr;

 private:
  std::map<std::string, std::string> paths_;
};

// The eight level pages, in no particular order.
inline const char* const kAllLevelPages[] = {
    "LevelSelectionPnl", "LevelSel_Trainy", "LevelSel_Rescue", "LevelSel_Modern",
    "LevelSel_TowChain", "LevelSel_TowChainlight_trigger", "LevelSel_Stunt", "LevelSel_AJ"};

}  // namespace aero::test
