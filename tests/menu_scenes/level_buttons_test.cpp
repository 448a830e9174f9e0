// Every built level of the training and classic pages opens from its own button: the player
// picks the aircraft the level asks for, taps the level's button and PLAY, and the router loads
// the level's scene.
#include <string>
#include <vector>

#include "menu_scenes/real_scenes.h"
#include "platform/core/log.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/scene_manager.h"
#include "state/keys.h"
#include "state/manifest.h"
#include "state/modes.h"

namespace aero::test {
namespace {

struct PageLevel {
  int mode;
  int number;
  std::string scene;
  int aircraft;  // 1-based hangar aircraft
};

void PrintTo(const PageLevel& l, std::ostream* os) { *os << l.scene; }

// The pages and their mode buttons as the main menu lays them out.
struct Page {
  int mode;
  const char* modeButton;
  const char* page;
};
constexpr Page kPages[] = {
    {mode::Training, "Canvas/Mode_selection/Training", "Canvas/LevelSel_Trainy"},
    {mode::Classic, "Canvas/Mode_selection/Classic", "Canvas/LevelSelectionPnl"},
};

std::vector<PageLevel> builtPageLevels() {
  std::vector<PageLevel> out;
  for (const Page& p : kPages)
    if (const levels::Mode* m = levels::Manifest::get().mode(p.mode))
      for (const levels::Level& l : m->levels)
        if (l.built) out.push_back({p.mode, l.number, l.scene, std::max(l.aircraft, 0) + 1});
  return out;
}

class LevelButtons : public RealScenesTest, public ::testing::WithParamInterface<PageLevel> {};

TEST_P(LevelButtons, TheLevelsButtonAndPlayLoadItsScene) {
  const PageLevel& l = GetParam();
  const Page* page = nullptr;
  for (const Page& p : kPages)
    if (p.mode == l.mode) page = &p;
  ASSERT_NE(page, nullptr);
  const levels::Mode* m = findMode(l.mode);
  // A store where the boot scene owned every aircraft and every level of the mode is open.
  Prefs& prefs = Prefs::global();
  prefs.setInt(keys::Level, 1);
  for (const char* plan : keys::Plan) prefs.setInt(plan, 1);
  prefs.setInt(m->frontierKey, m->levelCount - 1);

  open("MainMenu");
  step(1);
  tap("Canvas/MainMenuPnl/StartBtn");
  tap(page->modeButton);
  ASSERT_TRUE(shown("Canvas/HeliSelection"));
  tap("Canvas/HeliSelection/Thumbnails/Airplane" + std::to_string(l.aircraft));
  tap("Canvas/HeliSelection/Start");
  ASSERT_TRUE(shown(page->page));
  tap(std::string(page->page) + "/Grid/Level" + std::to_string(l.number));
  EXPECT_EQ(prefs.getInt(m->currentLevelKey), l.number);
  tap(std::string(page->page) + "/Play");

  for (int i = 0; i < 600 && SceneManager::get().activeName() == "MainMenu"; ++i) step(1);
  EXPECT_EQ(SceneManager::get().activeName(), l.scene) << errorsText();
}

INSTANTIATE_TEST_SUITE_P(ProjectPages, LevelButtons, ::testing::ValuesIn(builtPageLevels()),
                         [](const auto& info) { return info.param.scene; });

}  // namespace
}  // namespace aero::test
