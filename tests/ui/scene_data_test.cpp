// A UI built from scene data, as the game's scene files write it, then played by touches.

#include "ui/ui_fixture.h"

namespace aero::test {
namespace {

using SceneUi = UiTest;

// Covers the way from scene text to bindings: each one names a target object, a component and a
// method, and the probe records the call with its "menu" tag. The slider names its fill object
// before that object appears in the text, so references must not depend on the order of the
// objects.
TEST_F(SceneUi, MenuFromSceneDataRespondsToTaps) {
  in().setScreenSize(1920, 1080);
  loadScene(R"({"objects": [
    {"name": "Probe", "components": [{"class": "UiProbe", "tag": "menu"}]},
    {"name": "Canvas", "components": [
        {"class": "Canvas", "referenceWidth": 1280, "referenceHeight": 720, "matchWidthOrHeight": 0.5,
         "sortOrder": 2, "renderMode": "ScreenSpaceOverlay"}],
     "children": [
      {"name": "Play", "components": [
          {"class": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0],
           "anchoredPosition": [0, 40], "sizeDelta": [240, 80]},
          {"class": "Image", "color": "#20a0ffff", "sprite": "button_blue"},
          {"class": "Button", "interactable": true,
           "onClick": [{"target": "Probe", "component": "UiProbe", "method": "click"}]}],
       "children": [
        {"name": "Label", "components": [
            {"class": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
            {"class": "Text", "text": "PLAY", "fontSize": 40, "alignment": "MiddleCenter"}]}]},
      {"name": "Throttle", "components": [
          {"class": "RectTransform", "anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "pivot": [0, 0.5],
           "anchoredPosition": [100, 0], "sizeDelta": [400, 40]},
          {"class": "Image"},
          {"class": "Slider", "minValue": 0, "maxValue": 1, "value": 0.5, "fillRect": "Canvas/Throttle/Fill",
           "onValueChanged": [{"target": "Probe", "component": "UiProbe", "method": "value"}]}],
       "children": [
        {"name": "Fill", "components": [
            {"class": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 1], "sizeDelta": [0, 0]},
            {"class": "Image", "fillAmount": 0.5, "fillMethod": "Horizontal"}]}]},
      {"name": "Hold", "components": [
          {"class": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0],
           "anchoredPosition": [-20, 20], "sizeDelta": [100, 100]},
          {"class": "Image", "raycastTarget": true},
          {"class": "PointerHandler",
           "onPointerDown": [{"target": "Probe", "component": "UiProbe", "method": "down"}],
           "onPointerUp": [{"target": "Probe", "component": "UiProbe", "method": "up"}]}]}
     ]},
    {"name": "Stick", "components": [{"class": "ScreenRect", "x": 10, "y": 20, "width": 30, "height": 40,
                                      "color": [1, 1, 1, 0.15], "texture": "handle"}]}
  ]})");
  // A failed load returns here rather than ending the test, so the probe is checked before
  // anything uses it.
  auto* probe = find<UiProbe>();
  ASSERT_NE(probe, nullptr);
  step();

  // Scale 1.5 on 1920 x 1080: the play button is 360 x 120, centred, 60 px up.
  Object* play = eng().find("Canvas/Play");
  ASSERT_NE(play, nullptr);
  // The left edge is (1920 - 360) / 2 = 780, and the offset of 40 units becomes 60 pixels.
  EXPECT_EQ(*ui::screenRectOf(*play), (Rect{780, 60, 360, 120}));
  tap(*ui::screenCenterOf(*play));
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"click:menu"}));

  Object* throttle = eng().find("Canvas/Throttle");
  EXPECT_FLOAT_EQ(throttle->getComponent<Slider>()->value(), 0.5f);
  // The scene text gives the fill no width, so its 300 pixels, half of the 600-pixel track, come
  // from the slider applying its value.
  EXPECT_EQ(*ui::screenRectOf(*eng().find("Canvas/Throttle/Fill")), (Rect{150, 510, 300, 60}));
  // The track starts at x = 150, so 80% along it is 630; y = 540 is its middle.
  tap({150 + 600 * 0.8f, 540});
  EXPECT_FLOAT_EQ(throttle->getComponent<Slider>()->value(), 0.8f);

  tap(*ui::screenCenterOf(*eng().find("Canvas/Hold")));
  // The tap on the slider is a press and a release at one spot, yet reports its value once.
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"click:menu", "value:0.8", "down:menu", "up:menu"}));

  auto* stick = find<ScreenRect>();
  // This rectangle is in plain pixels, outside the canvas scale: multiplied by 1.5 it would start
  // at y = 30 and miss this point.
  EXPECT_TRUE(stick->hitTest({15, 25}));
  EXPECT_EQ(stick->texture, "handle");
}

}  // namespace
}  // namespace aero::test
