// The UI over the 3D view, read back from the window: rectangles land on the pixels they say,
// fills cut images, text stays in its rectangle, buttons show their state, scroll views clip,
// canvases stack by sort order and screen rectangles lie under them.

#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/ui/ui.h"
#include "render/render_fixture.h"

namespace aero::test {
namespace {

const Color kBack{0.1f, 0.1f, 0.1f, 1}, kRed{1, 0, 0, 1}, kBlue{0, 0, 1, 1}, kWhite{1, 1, 1, 1};

bool near(const Color& a, const Color& b, float tol = 0.02f) { return colorDistance(a, b) < tol; }

class DrawUi : public RenderTest {
 protected:
  Object* canvasObject = nullptr;
  void SetUp() override {
    RenderTest::SetUp();
    if (IsSkipped()) return;
    orthoCamera(kBack);
    canvasObject = canvas("Canvas", 0);
  }
  // A canvas whose reference resolution is the window's: one canvas unit is one pixel.
  Object* canvas(const std::string& name, int sortOrder) {
    Object* o = make(name);
    auto* c = o->addComponent<Canvas>();
    c->referenceWidth = kWidth;
    c->referenceHeight = kHeight;
    c->sortOrder = sortOrder;
    return o;
  }
  // A rectangle with its lower-left corner at `min` (canvas units), optionally with an image.
  Object* box(const std::string& name, Object* parent, Vec2 min, Vec2 size, const Color* color = nullptr) {
    Object* o = make(name, parent);
    auto* r = o->addComponent<RectTransform>();
    r->anchorMin = r->anchorMax = {0, 0};
    r->pivot = {0, 0};
    r->anchoredPosition = min;
    r->sizeDelta = size;
    if (color) o->addComponent<Image>()->color = *color;
    return o;
  }
  static int countColour(const PixelBuffer& px, int x0, int y0, int x1, int y1, const Color& c) {
    return countPixels(px, x0, y0, x1, y1, [&](Color p) { return near(p, c); });
  }
};

TEST_F(DrawUi, APanelCoversExactlyTheRectangleItSays) {
  box("Panel", canvasObject, {40, 30}, {100, 60}, &kRed);
  PixelBuffer px = frame();
  EXPECT_EQ(countColour(px, 40, 30, 140, 90, kRed), 100 * 60);
  EXPECT_EQ(countColour(px, 0, 0, kWidth, kHeight, kRed), 100 * 60) << "nothing outside it";
  EXPECT_TRUE(near(px.at(39, 50), kBack));
  EXPECT_TRUE(near(px.at(140, 50), kBack));
  EXPECT_TRUE(near(px.at(80, 29), kBack));
  EXPECT_TRUE(near(px.at(80, 90), kBack));
  // With a reference resolution twice the window's, the canvas scales it to half.
  canvasObject->getComponent<Canvas>()->referenceWidth = kWidth * 2;
  canvasObject->getComponent<Canvas>()->referenceHeight = kHeight * 2;
  px = frame();
  EXPECT_EQ(countColour(px, 20, 15, 70, 45, kRed), 50 * 30);
  EXPECT_EQ(countColour(px, 0, 0, kWidth, kHeight, kRed), 50 * 30);
}

TEST_F(DrawUi, FillAmountsCutTheImage) {
  Object* bar = box("Bar", canvasObject, {0, 0}, {200, 200}, &kRed);
  auto* img = bar->getComponent<Image>();
  struct Case {
    Image::FillMethod method;
    int origin;
    float amount;
    Rect shown;  // the part that must be red; the rest of the 200 x 200 box is not
  };
  const Case cases[] = {
      {Image::FillMethod::Horizontal, 0, 0.5f, {0, 0, 100, 200}},
      {Image::FillMethod::Horizontal, 1, 0.25f, {150, 0, 50, 200}},
      {Image::FillMethod::Vertical, 1, 0.25f, {0, 150, 200, 50}},
      {Image::FillMethod::Radial360, 0, 0.25f, {0, 0, 100, 100}},  // bottom, clockwise: lower-left
      {Image::FillMethod::Vertical, 0, 0, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.method) * 10 + c.origin);
    img->fillMethod = c.method;
    img->fillOrigin = c.origin;
    img->fillAmount = c.amount;
    PixelBuffer px = frame();
    int inside = countColour(px, static_cast<int>(c.shown.x) + 1, static_cast<int>(c.shown.y) + 1,
                             static_cast<int>(c.shown.x + c.shown.width) - 1, static_cast<int>(c.shown.y + c.shown.height) - 1, kRed);
    int all = countColour(px, 0, 0, 200, 200, kRed);
    EXPECT_EQ(inside, c.shown.width > 0 ? static_cast<int>((c.shown.width - 2) * (c.shown.height - 2)) : 0);
    EXPECT_NEAR(all, c.shown.width * c.shown.height, c.shown.width + c.shown.height + 2);
  }
}

TEST_F(DrawUi, TextDrawsInsideItsRectangleOnly) {
  Object* label = box("Label", canvasObject, {60, 100}, {200, 40});
  auto* text = label->addComponent<Text>();
  text->text = "Level 12 - 9999";
  text->fontSize = 22;
  text->color = kWhite;
  auto ink = [](Color c) { return c.r > 0.4f; };
  PixelBuffer px = frame();
  int inside = countPixels(px, 60, 100, 260, 140, ink);
  EXPECT_GT(inside, 300);
  EXPECT_EQ(countPixels(px, 0, 0, kWidth, kHeight, ink), inside);
  // Right alignment moves the ink right, and a wrapped long text still stays inside.
  auto meanX = [&](const PixelBuffer& p) {
    double sum = 0;
    int n = 0;
    for (int y = 100; y < 140; ++y)
      for (int x = 60; x < 260; ++x)
        if (ink(p.at(x, y))) sum += x, ++n;
    return n ? sum / n : 0;
  };
  text->text = "Cash";
  double left = meanX(frame());
  text->alignment = TextAnchor::MiddleRight;
  double right = meanX(frame());
  EXPECT_GT(right, left + 100);
  text->text = "A label far too long for its box, which wraps and drops what does not fit";
  px = frame();
  inside = countPixels(px, 60, 100, 260, 140, ink);
  EXPECT_GT(inside, 300);
  EXPECT_EQ(countPixels(px, 0, 0, kWidth, kHeight, ink), inside);
  // Disabled text is not drawn.
  text->setEnabled(false);
  EXPECT_EQ(countPixels(frame(), 0, 0, kWidth, kHeight, ink), 0);
}

TEST_F(DrawUi, ButtonsDarkenWhilePressedAndGreyWhenNotPressable) {
  Object* b = box("Button", canvasObject, {100, 80}, {120, 60}, &kWhite);
  auto* button = b->addComponent<Button>();
  PixelBuffer px = frame();
  EXPECT_TRUE(near(px.at(160, 110), kWhite));
  Input::get().fingerDown(0, {160, 110});
  px = frame();
  EXPECT_TRUE(near(px.at(160, 110), {0.78f, 0.78f, 0.78f, 1}));
  Input::get().fingerUp(0);
  px = frame();
  EXPECT_TRUE(near(px.at(160, 110), kWhite));
  // Not pressable: the disabled tint, half transparent over the background.
  button->interactable = false;
  px = frame();
  float grey = 0.78f * 0.5f + 0.1f * 0.5f;
  EXPECT_TRUE(near(px.at(160, 110), {grey, grey, grey, 1}));
}

TEST_F(DrawUi, ScrollViewsShowTheirContentOnlyInTheirViewport) {
  Object* view = box("Scroll", canvasObject, {100, 60}, {100, 80});
  auto* scroll = view->addComponent<ScrollRect>();
  Object* content = box("Content", view, {0, -220}, {100, 300});
  box("Items", content, {0, 0}, {100, 300}, &kRed);
  scroll->content = content->getComponent<RectTransform>();
  scroll->horizontal = false;
  PixelBuffer px = frame();
  EXPECT_EQ(countColour(px, 100, 60, 200, 140, kRed), 100 * 80);
  EXPECT_EQ(countColour(px, 0, 0, kWidth, kHeight, kRed), 100 * 80);
  // A mask around it narrows what shows.
  Object* mask = box("Mask", canvasObject, {0, 0}, {150, kHeight});
  mask->addComponent<Mask>();
  view->setParent(mask, false);
  px = frame();
  EXPECT_EQ(countColour(px, 0, 0, kWidth, kHeight, kRed), 50 * 80);
}

TEST_F(DrawUi, HigherSortOrdersDrawOverLowerOnesAndLaterSiblingsOverEarlier) {
  Object* low = canvas("Low", 1);
  Object* high = canvas("High", 2);
  box("Red", low, {0, 0}, {kWidth, kHeight}, &kRed);
  box("Blue", high, {0, 0}, {kWidth / 2.0f, kHeight}, &kBlue);
  PixelBuffer px = frame();
  EXPECT_TRUE(near(px.at(40, 120), kBlue));
  EXPECT_TRUE(near(px.at(280, 120), kRed));
  high->getComponent<Canvas>()->sortOrder = 0;
  px = frame();
  EXPECT_TRUE(near(px.at(40, 120), kRed));
  // Within one canvas, the later sibling is on top.
  box("White", low, {100, 100}, {20, 20}, &kWhite);
  px = frame();
  EXPECT_TRUE(near(px.at(110, 110), kWhite));
}

TEST_F(DrawUi, ScreenRectanglesLieOverTheWorldAndUnderTheCanvases) {
  Object* stick = make("Stick");
  auto* sr = stick->addComponent<ScreenRect>();
  sr->setRect({20, 20, 80, 80});
  sr->color = {0, 1, 0, 1};
  box("Cover", canvasObject, {60, 0}, {100, 200}, &kRed);
  PixelBuffer px = frame();
  EXPECT_TRUE(near(px.at(30, 50), {0, 1, 0, 1}));
  EXPECT_TRUE(near(px.at(80, 50), kRed));
  EXPECT_TRUE(near(px.at(30, 110), kBack));
  // Half transparent, it shows the world through it.
  sr->color = {0, 1, 0, 0.5f};
  px = frame();
  EXPECT_TRUE(near(px.at(30, 50), {0.05f, 0.55f, 0.05f, 1}));
  sr->setEnabled(false);
  EXPECT_TRUE(near(frame().at(30, 50), kBack));
}

TEST_F(DrawUi, SpritesDrawTheirShapeAndSlicedOnesKeepTheirCorners) {
  Object* star = box("Star", canvasObject, {10, 10}, {64, 64}, &kWhite);
  star->getComponent<Image>()->sprite = "star";
  Object* bar = box("Bar", canvasObject, {100, 100}, {200, 40}, &kWhite);
  bar->getComponent<Image>()->sprite = "rounded";
  Object* plain = box("Plain", canvasObject, {100, 10}, {40, 40}, &kWhite);
  plain->getComponent<Image>()->sprite = "#0000ff";
  PixelBuffer px = frame();
  EXPECT_TRUE(near(px.at(42, 42), kWhite)) << "the star's middle";
  EXPECT_TRUE(near(px.at(12, 70), kBack)) << "outside its points";
  EXPECT_TRUE(near(px.at(200, 120), kWhite));
  EXPECT_TRUE(near(px.at(101, 101), kBack)) << "a rounded corner";
  EXPECT_TRUE(near(px.at(110, 120), kWhite)) << "the end is not stretched round";
  EXPECT_TRUE(near(px.at(120, 30), kBlue));
}

TEST_F(DrawUi, ASliderWithoutImagesStillShowsItsValue) {
  Object* s = box("Throttle", canvasObject, {20, 100}, {200, 20});
  auto* slider = s->addComponent<Slider>();
  slider->setValue(0.25f);
  PixelBuffer px = frame();
  Color filled = px.at(30, 110), empty = px.at(200, 110);
  EXPECT_FALSE(near(filled, empty, 0.1f));
  slider->setValue(1);
  px = frame();
  EXPECT_TRUE(near(px.at(180, 110), filled, 0.05f)) << "the fill reaches further";
}

}  // namespace
}  // namespace aero::test

namespace aero::test {
namespace {

TEST_F(DrawUi, AZRotationTurnsTheDrawingAboutThePivotChildrenIncluded) {
  // A needle 20 x 100 standing on its pivot at (150, 100), turned a quarter to the left: it
  // then lies from x 50 to 150 between y 90 and 110.
  Object* needle = box("Needle", canvasObject, {150, 100}, {20, 100}, &kRed);
  auto* rt = needle->getComponent<RectTransform>();
  rt->pivot = {0.5f, 0};
  needle->transform()->setLocalEulerAngles({0, 0, 90});
  // A child near the needle's tip turns with it, about the needle's pivot.
  box("Tip", needle, {0, 80}, {20, 20}, &kBlue);
  PixelBuffer px = frame();
  EXPECT_GT(countColour(px, 52, 92, 148, 108, kRed) + countColour(px, 52, 92, 148, 108, kBlue), 90 * 14);
  EXPECT_EQ(countColour(px, 140, 110, 160, 200, kRed), 0) << "the upright needle is gone";
  EXPECT_GT(countColour(px, 50, 90, 70, 110, kBlue), 300) << "the tip went round with it";
  // The turn moves the drawing only: the layout still says the upright rectangle.
  auto r = rt->screenRect();
  ASSERT_TRUE(r.has_value());
  EXPECT_FLOAT_EQ(r->x, 140);
  EXPECT_FLOAT_EQ(r->height, 100);
}

}  // namespace
}  // namespace aero::test
