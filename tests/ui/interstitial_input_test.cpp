// While the house interstitial covers the screen it takes the presses: buttons underneath do
// not click, and a press on its close button closes it.
#include "platform/ads/ads.h"
#include "platform/ads/house_ads.h"
#include "platform/input/input.h"
#include "platform/ui/ui.h"
#include "support/harness.h"

namespace aero::test {
namespace {

class InterstitialInput : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    loadScene(R"({"objects": [
      {"name": "Panel"},
      {"name": "Canvas", "components": [{"class": "Canvas"}, {"class": "RectTransform"}],
       "children": [{"name": "Hide", "components": [
         {"class": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
         {"class": "Image"}, {"class": "ObjectSwitch", "target": "Panel"},
         {"class": "Button", "onClick": [{"target": "Canvas/Hide", "component": "ObjectSwitch", "method": "Hide"}]}]}]}]})");
    ASSERT_TRUE(ads::configure("house"));
  }
  void tap(Vec2 at) {
    Input::get().fingerDown(0, at);
    step();
    Input::get().fingerUp(0);
    step();
  }
  HouseAds* house() { return HouseAds::current(); }
};

TEST_F(InterstitialInput, TheInterstitialTakesPressesUntilClosed) {
  ASSERT_NE(house(), nullptr);
  house()->showInterstitial();  // none loaded: this loads one
  step(60);
  house()->showInterstitial();
  ASSERT_TRUE(house()->interstitialShowing());
  Object* panel = eng().find("Panel");
  tap({100, 100});  // on the button underneath, away from the close button
  EXPECT_TRUE(house()->interstitialShowing());
  EXPECT_TRUE(panel->activeSelf()) << "the button under the interstitial clicked";
  auto close = HouseAds::closeButtonRect(Input::get().screenWidth(), Input::get().screenHeight());
  tap({close.x + close.width / 2, close.y + close.height / 2});
  EXPECT_FALSE(house()->interstitialShowing());
  tap({100, 100});
  EXPECT_FALSE(panel->activeSelf()) << "with the interstitial gone the button clicks again";
}

}  // namespace
}  // namespace aero::test
