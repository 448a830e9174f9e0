// Rectangles from anchors, pivots and sizes under canvas scaling, and screenCenterOf.

#include "ui/ui_fixture.h"

namespace aero::test {
namespace {

struct Screen {
  int width, height;
  float match;
};

// One layout and its result. Positions and sizes are in canvas units, whereas the expected
// rectangle is in screen pixels, measured from the bottom-left corner with y upwards.
struct LayoutCase {
  const char* name;
  Screen screen;
  // The element, under a 1280 x 720 reference canvas (or under the "corner" box below).
  Vec2 anchorMin, anchorMax, pivot, pos, size;
  // Chooses the parent: the 100 x 50 corner box when true, the canvas when false.
  bool underCorner;
  Rect expected;  // pixels
};

class Layout : public UiTest, public ::testing::WithParamInterface<LayoutCase> {};
class Rects : public UiTest {};

TEST_P(Layout, ScreenRect) {
  const LayoutCase& c = GetParam();
  in().setScreenSize(c.screen.width, c.screen.height);
  Canvas* cv = canvas();
  cv->matchWidthOrHeight = c.screen.match;
  // A 100 x 50 box 30, 40 from the bottom-left corner.
  RectTransform* corner = rect("corner", cv->object(), {0, 0}, {0, 0}, {0, 0}, {30, 40}, {100, 50});
  Object* parent = c.underCorner ? corner->object() : cv->object();
  RectTransform* r = rect("element", parent, c.anchorMin, c.anchorMax, c.pivot, c.pos, c.size);
  auto got = r->screenRect();
  // screenRect() can come back empty, so this must hold before the result is dereferenced below.
  ASSERT_TRUE(got);
  EXPECT_NEAR(got->x, c.expected.x, 1e-3);
  EXPECT_NEAR(got->y, c.expected.y, 1e-3);
  EXPECT_NEAR(got->width, c.expected.width, 1e-3);
  EXPECT_NEAR(got->height, c.expected.height, 1e-3);
}

constexpr Screen kReference{1280, 720, 0};
constexpr Screen kLarge{1920, 1080, 0};     // scale 1.5
constexpr Screen kPortrait{720, 1280, 1};   // matching the height: scale 16/9, 405 x 720 units
constexpr Screen kWide{2560, 720, 0.5f};    // width x2, height x1: scale sqrt 2

INSTANTIATE_TEST_SUITE_P(
    Ui, Layout,
    ::testing::Values(
        LayoutCase{"CentredRef", kReference, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, false,
                   {540, 310, 200, 100}},
        LayoutCase{"CentredLarge", kLarge, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, false,
                   {810, 465, 300, 150}},
        LayoutCase{"CentredPortrait", kPortrait, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100},
                   false, {182.2222f, 551.1111f, 355.5556f, 177.7778f}},
        LayoutCase{"CentredWide", kWide, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, false,
                   {1138.5786f, 289.2893f, 282.8427f, 141.4214f}},
        LayoutCase{"StretchedRef", kReference, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}, false,
                   {10, 10, 1260, 700}},
        LayoutCase{"StretchedLarge", kLarge, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}, false,
                   {15, 15, 1890, 1050}},
        LayoutCase{"TopRightRef", kReference, {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {64, 64}, false,
                   {1206, 646, 64, 64}},
        LayoutCase{"TopRightLarge", kLarge, {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {64, 64}, false,
                   {1809, 969, 96, 96}},
        LayoutCase{"TopStripPortrait", kPortrait, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 90}, false,
                   {0, 1120, 720, 160}},
        // Inside the corner box (30, 40, 100, 50): hung off its right edge, middle height.
        LayoutCase{"ChildRef", kReference, {1, 0.5f}, {1, 0.5f}, {0, 0.5f}, {5, 0}, {20, 10}, true,
                   {135, 60, 20, 10}},
        LayoutCase{"ChildLarge", kLarge, {1, 0.5f}, {1, 0.5f}, {0, 0.5f}, {5, 0}, {20, 10}, true,
                   {202.5f, 90, 30, 15}},
        LayoutCase{"ChildStretchedLarge", kLarge, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, true,
                   {45, 60, 150, 75}}),
    [](const auto& info) { return std::string(info.param.name); });

// Unscaled, the parent covers (540, 310) to (740, 410). Doubling about its central pivot moves the
// corner to (440, 260), and the 10 x 10 dot in that corner must move with it and grow to 20 x 20.
TEST_F(Rects, TransformScaleScalesAboutThePivotChildrenIncluded) {
  Canvas* cv = canvas();
  RectTransform* parent = box("parent", cv->object(), {640, 360}, {200, 100});
  parent->transform()->setLocalScale({2, 2, 1});
  RectTransform* fill = rect("fill", parent->object(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  RectTransform* dot = rect("dot", parent->object(), {0, 0}, {0, 0}, {0, 0}, {0, 0}, {10, 10});
  EXPECT_EQ(*parent->screenRect(), (Rect{440, 260, 400, 200}));
  EXPECT_EQ(*fill->screenRect(), (Rect{440, 260, 400, 200}));
  EXPECT_EQ(*dot->screenRect(), (Rect{440, 260, 20, 20}));
  EXPECT_EQ(*parent->size(), Vec2(200, 100)) << "its own units are unscaled";
}

TEST_F(Rects, ObjectsWithoutRectTransformPassTheirParentsRectangleOn) {
  Canvas* cv = canvas();
  RectTransform* panel = box("panel", cv->object(), {200, 200}, {100, 100});
  Object* group = make("group", panel->object());
  // The group has no rectangle, so the inner element stretches over the panel, 150 to 250 each
  // way. A size of -10 takes 5 off each side, leaving 155 to 245.
  RectTransform* inner = rect("inner", group, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-10, -10});
  EXPECT_EQ(*inner->screenRect(), (Rect{155, 155, 90, 90}));
  EXPECT_FALSE(ui::screenCenterOf(*group)) << "no rectangle of its own";
}

TEST_F(Rects, ScreenCenterOf) {
  in().setScreenSize(1920, 1080);
  Canvas* cv = canvas();
  RectTransform* b = box("b", cv->object(), {100, 50}, {40, 20});
  auto centre = ui::screenCenterOf(*b->object());
  ASSERT_TRUE(centre);
  // The canvas scale here is 1920 / 1280 = 1.5, so the centre at (100, 50) units becomes (150, 75)
  // pixels.
  EXPECT_EQ(*centre, Vec2(150, 75));

  Object* loose = make("loose");
  loose->addComponent<RectTransform>();
  EXPECT_FALSE(ui::screenCenterOf(*loose)) << "not under a canvas";
  EXPECT_FALSE(ui::screenCenterOf(*cv->object())) << "the canvas object has no RectTransform";
}

TEST_F(Rects, CanvasObjectCoversTheScreenWhateverItsOwnRectSays) {
  Canvas* cv = canvas();
  auto* own = cv->object()->addComponent<RectTransform>();
  // A size that would show up in the result if the canvas object were laid out like an ordinary
  // element.
  own->sizeDelta = {10, 10};
  auto r = ui::screenRectOf(*cv->object());
  ASSERT_TRUE(r);
  EXPECT_EQ(*r, (Rect{0, 0, 1280, 720}));
}

TEST_F(Rects, ConstantPixelSizeAndABadReferenceResolution) {
  in().setScreenSize(1920, 1080);
  Canvas* cv = canvas();
  // Scaling to this screen would give 1.5, so a factor of 1 shows that the reference size is
  // ignored.
  cv->scaleWithScreenSize = false;
  EXPECT_FLOAT_EQ(cv->scaleFactor(), 1);
  cv->scaleWithScreenSize = true;
  // A zero width cannot be divided by, so the factor falls back to 1 and an error is logged.
  cv->referenceWidth = 0;
  EXPECT_FLOAT_EQ(cv->scaleFactor(), 1);
  ASSERT_EQ(loggedErrors().size(), 1u);
  EXPECT_NE(loggedErrors()[0].find("reference resolution"), std::string::npos);
}

TEST_F(Rects, ScreenSizeChangesTakeEffectOnTheNextRead) {
  Canvas* cv = canvas();
  RectTransform* b = box("b", cv->object(), {640, 360}, {100, 100});
  EXPECT_EQ(*ui::screenCenterOf(*b->object()), Vec2(640, 360));
  // No frame runs between this change and the next read, so a rectangle cached until the next
  // frame would give the old centre.
  in().setScreenSize(2560, 1440);
  EXPECT_EQ(*ui::screenCenterOf(*b->object()), Vec2(1280, 720));
}

}  // namespace
}  // namespace aero::test
