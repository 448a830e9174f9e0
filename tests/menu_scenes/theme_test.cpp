// The menus' shared look on the real scenes: every button and panel is drawn with the theme's
// sprites rather than as a flat rectangle, a button looks pressed while a finger holds it and
// greyed while it cannot be pressed, and a panel pops open without keeping the player waiting.
#include <string>
#include <vector>

#include "menu_scenes/real_scenes.h"
#include "platform/animation/animation.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs.h"
#include "platform/render/texture.h"
#include "platform/ui/canvas.h"
#include "platform/ui/controls.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui.h"

namespace aero::test {
namespace {

using ThemeTest = RealScenesTest;

bool fillsParent(const Object& o) {
  const auto* r = o.getComponent<RectTransform>();
  return r && r->anchorMin == Vec2{0, 0} && r->anchorMax == Vec2{1, 1} && r->sizeDelta == Vec2{0, 0};
}

// What is wrong with the look of `o` and below, one line per fault.
void lookFaults(const Object& o, std::vector<std::string>& faults) {
  const auto* image = o.getComponent<Image>();
  const auto* button = o.getComponent<Button>();
  if (image && !image->sprite.empty() && !Texture::exists(image->sprite))
    faults.push_back(o.path() + ": no sprite \"" + image->sprite + "\"");
  const bool visible = image && image->color.a > 0;
  if (button && visible) {
    if (image->sprite != "button") faults.push_back(o.path() + ": a button drawn with \"" + image->sprite + "\"");
    if (button->pressedColor == button->normalColor) faults.push_back(o.path() + ": no pressed look");
    if (button->disabledColor == button->normalColor) faults.push_back(o.path() + ": no disabled look");
  }
  // A panel (an image holding other elements) is a card, a pill or a shaded backdrop; only a
  // see-through dimmer over the whole screen stays flat.
  const bool dimmer = fillsParent(o) && image && image->color.a < 1;
  if (!button && visible && o.childCount() > 0 && image->sprite.empty() && !dimmer)
    faults.push_back(o.path() + ": a flat panel");
  for (std::size_t i = 0; i < o.childCount(); ++i) lookFaults(*o.child(i), faults);
}

TEST_F(ThemeTest, EveryMenuSceneDrawsItsButtonsAndPanelsWithTheThemesSprites) {
  for (const char* scene : {"MainMenu", "Menu", "SampleScene"}) {
    SCOPED_TRACE(scene);
    open(scene);
    std::vector<std::string> faults;
    int buttons = 0;
    for (const auto& root : eng().activeScene().roots()) {
      lookFaults(*root, faults);
      buttons += static_cast<int>(root->getComponentsInChildren<Button>(true).size());
    }
    EXPECT_GT(buttons, 0) << "a menu without buttons checks nothing";
    for (const std::string& f : faults) ADD_FAILURE() << f;
  }
}

TEST_F(ThemeTest, AButtonLooksPressedOnlyWhileHeldAndGreyWhileItCannotBePressed) {
  open("MainMenu");
  step(1);
  const std::string start = "Canvas/MainMenuPnl/StartBtn";
  auto& b = the<Button>(start);
  ASSERT_NE(b.pressedColor, b.normalColor);
  const Vec2 centre = *ui::screenCenterOf(*at(start));

  Input::get().fingerDown(0, centre);
  step(1);
  EXPECT_EQ(b.tint(), b.pressedColor);
  Input::get().fingerMove(0, {1, 1});
  step(1);
  EXPECT_EQ(b.tint(), b.normalColor) << "a finger slid off leaves it up";
  Input::get().fingerMove(0, centre);
  step(1);
  EXPECT_EQ(b.tint(), b.pressedColor);
  Input::get().fingerUp(0);
  step(1);
  EXPECT_NE(b.tint(), b.pressedColor);

  // A locked level: greyed, its padlock in place of its number; opening it swaps them back
  // on the next frame.
  Prefs::global().setInt("RedCircle", 1);
  tap("Canvas/Mode_selection/Classic");
  tap("Canvas/HeliSelection/Start");
  const std::string page = "Canvas/LevelSelectionPnl/Grid/Level";
  EXPECT_EQ(the<Button>(page + "3").tint(), the<Button>(page + "3").disabledColor);
  EXPECT_TRUE(shown(page + "3/Padlock"));
  EXPECT_FALSE(shown(page + "3/Label"));
  EXPECT_FALSE(shown(page + "2/Padlock"));
  EXPECT_TRUE(shown(page + "2/Label"));
  Prefs::global().setInt("RedCircle", 2);
  step(1);
  EXPECT_EQ(the<Button>(page + "3").tint(), the<Button>(page + "3").normalColor);
  EXPECT_FALSE(shown(page + "3/Padlock"));
  EXPECT_TRUE(shown(page + "3/Label"));
}

TEST_F(ThemeTest, APanelPopsOpenEachTimeItIsShownAndTakesPressesAtOnce) {
  open("MainMenu");
  step(1);
  const std::string modes = "Canvas/Mode_selection";
  for (int showing = 0; showing < 2; ++showing) {
    SCOPED_TRACE(showing == 0 ? "first showing" : "shown again");
    tap("Canvas/MainMenuPnl/StartBtn");
    ASSERT_TRUE(shown(modes));
    EXPECT_TRUE(the<Animation>(modes).isPlaying());
    EXPECT_LT(at(modes)->transform()->localScale().x, 1.0f) << "still opening";
    EXPECT_TRUE(reachable(modes + "/Classic"));
    step(30);
    EXPECT_EQ(at(modes)->transform()->localScale(), Vec3(1, 1, 1)) << "settled at full size";
    tap(modes + "/Back");
    ASSERT_FALSE(shown(modes));
  }
}

}  // namespace
}  // namespace aero::test
