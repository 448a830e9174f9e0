// Sliders: dragging along the track, whole numbers, direction, the fill and handle they move.

#include "ui/ui_fixture.h"

namespace aero::test {
namespace {

// Moves a Slider by touches on its track or by setter calls, then checks the value, the
// notifications and the anchors of the fill and handle. SetUp lays both parts over the full 400 px
// track, so a pointer at x stands for (x - 440) / 400 when the range is 0 to 1. The probe records
// each notified value, which lets tests tell a silent change from an announced one.
class Sliders : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    Canvas* cv = canvas();
    p = probe("s");
    // A 400 x 20 track from x 440 to 840, y 90 to 110.
    Object* o = box("throttle", cv->object(), {640, 100}, {400, 20})->object();
    slider = o->addComponent<Slider>();
    RectTransform* area = rect("Handle Slide Area", o, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, false);
    // Both x anchors are equal, so the slider places the handle by moving them together; the 20 px
    // width comes from the size and the height from the stretched y anchors.
    handle = rect("Handle", area->object(), {0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {20, 0});
    RectTransform* fillArea = rect("Fill Area", o, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, false);
    // With no size of its own, the fill is as wide as the gap between its x anchors: nothing at 0,
    // the whole track when they are 0 and 1.
    fill = rect("Fill", fillArea->object(), {0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    slider->handleRect = handle;
    slider->fillRect = fill;
    slider->onValueChanged.push_back(bind(p, "value"));
  }
  // The first x presses and the later ones move, with a frame after each, then the finger lifts. A
  // single x is a plain press and release.
  void drag(std::initializer_list<float> xs) {
    bool first = true;
    for (float x : xs) {
      if (first)
        in().fingerDown(0, {x, 100});
      else
        in().fingerMove(0, {x, 100});
      first = false;
      step();
    }
    in().fingerUp(0);
    step();
  }
  UiProbe* p = nullptr;
  Slider* slider = nullptr;
  RectTransform* handle = nullptr;
  RectTransform* fill = nullptr;
};

TEST_F(Sliders, DraggingSetsTheValueFromThePointer) {
  in().fingerDown(0, {540, 100});
  step();
  // (540 - 440) / 400 = 0.25.
  EXPECT_FLOAT_EQ(slider->value(), 0.25f);
  in().fingerMove(0, {740, 140});  // off the track vertically: still followed
  step();
  EXPECT_FLOAT_EQ(slider->value(), 0.75f);
  // Beyond the right end at 840, so the value stops at 1.
  in().fingerMove(0, {1000, 100});
  step();
  EXPECT_FLOAT_EQ(slider->value(), 1.0f);
  in().fingerUp(0);
  step();
  in().fingerDown(1, {10, 10});  // elsewhere: not the slider
  step();
  EXPECT_FLOAT_EQ(slider->value(), 1.0f);
  // The release and the touch elsewhere add no entry.
  EXPECT_EQ(p->calls, (std::vector<std::string>{"value:0.25", "value:0.75", "value:1"}));
}

TEST_F(Sliders, GrabbingTheHandleOffCentreDoesNotJump) {
  slider->setValueWithoutNotify(0.5f);
  // Half way along is x 640, and the 20 px handle reaches 10 px to each side.
  EXPECT_EQ(*handle->screenRect(), (Rect{630, 90, 20, 20}));
  // 5 px right of the handle's centre. Taking the pointer as it is would give 205 / 400 = 0.5125;
  // the grab offset is kept instead, so the later move to 745 counts as 740, which is 0.75.
  in().fingerDown(0, {645, 100});
  step();
  EXPECT_FLOAT_EQ(slider->value(), 0.5f);
  in().fingerMove(0, {745, 100});
  step();
  EXPECT_FLOAT_EQ(slider->value(), 0.75f);
}

TEST_F(Sliders, WholeNumbersRound) {
  slider->maxValue = 10;
  slider->wholeNumbers = true;
  // (572 - 440) / 400 * 10 = 3.3, which rounds to 3.
  drag({572});  // 3.3 of 10
  EXPECT_FLOAT_EQ(slider->value(), 3.0f);
  EXPECT_EQ(p->calls, (std::vector<std::string>{"value:3"}));
}

TEST_F(Sliders, RightToLeftCountsFromTheRightEnd) {
  slider->direction = Slider::Direction::RightToLeft;
  drag({540});
  EXPECT_FLOAT_EQ(slider->value(), 0.75f);
  // The fill now grows from the right end: its right anchor stays at 1 and the left one sits at 1
  // - 0.75.
  EXPECT_FLOAT_EQ(fill->anchorMin.x, 0.25f);
  EXPECT_FLOAT_EQ(fill->anchorMax.x, 1.0f);
}

TEST_F(Sliders, NotInteractableIgnoresThePointer) {
  slider->interactable = false;
  drag({540, 700});
  EXPECT_FLOAT_EQ(slider->value(), 0.0f);
  EXPECT_TRUE(p->calls.empty());
}

TEST_F(Sliders, SetValueClampsMovesFillAndHandleAndNotifiesChangesOnly) {
  slider->setValue(0.25f);
  EXPECT_FLOAT_EQ(fill->anchorMax.x, 0.25f);
  EXPECT_FLOAT_EQ(handle->anchorMin.x, 0.25f);
  EXPECT_FLOAT_EQ(handle->anchorMax.x, 0.25f);
  EXPECT_EQ(*fill->screenRect(), (Rect{440, 90, 100, 20}));
  // Clamped to 1 and announced once. The next call sets the same value and the one after is
  // silent, so neither adds to the list.
  slider->setValue(5);
  EXPECT_FLOAT_EQ(slider->value(), 1.0f);
  slider->setValue(1);
  slider->setValueWithoutNotify(0.5f);
  EXPECT_EQ(p->calls, (std::vector<std::string>{"value:0.25", "value:1"}));
  EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.5f);
}

// A minimal context for reading fields outside a scene: object references resolve to null and
// every asset is reported as present.
class NoScene : public LoadContext {
 public:
  Object* resolveObject(const std::string&) override { return nullptr; }
  bool assetExists(const std::string&, const std::string&) override { return true; }
};

TEST_F(Sliders, AValueFromSceneDataOutsideTheRangeReadsClamped) {
  NoScene ctx;
  const FieldInfo* f = slider->classInfo().findField("value");
  ASSERT_NE(f, nullptr);
  // 7.5 lies above the range's upper end of 1; the value must read clamped at once, while the fill
  // is checked only after a frame.
  f->read(*slider, Json(7.5), ctx);
  EXPECT_FLOAT_EQ(slider->value(), 1.0f);
  step();  // the slider shows it after the frame
  EXPECT_FLOAT_EQ(fill->anchorMax.x, 1.0f);
  // An unknown direction name throws instead of falling back to a default.
  EXPECT_THROW(slider->classInfo().findField("direction")->read(*slider, Json("Sideways"), ctx), FieldError);
}

}  // namespace
}  // namespace aero::test
