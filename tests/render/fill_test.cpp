// What part of an image a fill shows, and what clips a UI element's drawing. CPU only.

#include <cmath>

#include "platform/render/ui_draw.h"
#include "platform/ui/ui.h"
#include "support/harness.h"

namespace aero::test {
namespace {

using Fill = Image::FillMethod;

// Shoelace formula: sums the cross product of each vertex with the next, the modulo joining the
// last back to the first. The absolute value makes the result the same for either winding, and an
// empty polygon gives 0.
float area(const std::vector<Vec2>& poly) {
  float a = 0;
  for (std::size_t i = 0; i < poly.size(); ++i) {
    Vec2 p = poly[i], q = poly[(i + 1) % poly.size()];
    a += p.x * q.y - q.x * p.y;
  }
  return std::abs(a) / 2;
}

// Averages all vertices but the first, and needs at least two points, since a single one would
// divide 0 by 0. The result is a rough position for telling quarters apart, not the true centroid.
Vec2 meanPoint(const std::vector<Vec2>& poly) {
  Vec2 m{0, 0};
  for (std::size_t i = 1; i < poly.size(); ++i) m += poly[i];
  return m / static_cast<float>(poly.size() - 1);
}

TEST(FillShapes, LinearFillsCutFromTheirOrigin) {
  const Rect r{10, 20, 200, 100};
  struct Case {
    Fill method;
    int origin;
    float amount;
    Rect shows;
  };
  // Origin 0 keeps the low side and origin 1 the high side: a quarter of width 200 is 50, so from
  // the far end it starts at 10 + 200 - 50 = 160. A full radial fill must come back as the plain
  // rectangle, and an amount of 7 counts as 1.
  const Case cases[] = {
      {Fill::Horizontal, 0, 0.25f, {10, 20, 50, 100}},  {Fill::Horizontal, 1, 0.25f, {160, 20, 50, 100}},
      {Fill::Vertical, 0, 0.5f, {10, 20, 200, 50}},     {Fill::Vertical, 1, 0.1f, {10, 110, 200, 10}},
      {Fill::Horizontal, 0, 1, {10, 20, 200, 100}},     {Fill::Radial360, 2, 1, {10, 20, 200, 100}},
      {Fill::Horizontal, 0, 7, {10, 20, 200, 100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.method) * 10 + c.origin);
    std::vector<Vec2> p = overlay::fillPolygon(r, c.method, c.origin, c.amount, true);
    ASSERT_EQ(p.size(), 4u);
    // Takes the first and third vertices as the minimum and maximum corners, which holds for a
    // rectangle walked round from its minimum corner.
    Rect got = Rect::fromMinMax(p[0], p[2]);
    EXPECT_NEAR(got.x, c.shows.x, 1e-3f);
    EXPECT_NEAR(got.y, c.shows.y, 1e-3f);
    EXPECT_NEAR(got.width, c.shows.width, 1e-3f);
    EXPECT_NEAR(got.height, c.shows.height, 1e-3f);
  }
  // Nothing to show gives no polygon at all: a zero amount, a negative one, or a rectangle without
  // width even when half filled.
  EXPECT_TRUE(overlay::fillPolygon(r, Fill::Horizontal, 0, 0, true).empty());
  EXPECT_TRUE(overlay::fillPolygon(r, Fill::Radial360, 0, -1, true).empty());
  EXPECT_TRUE(overlay::fillPolygon({0, 0, 0, 10}, Fill::Vertical, 0, 0.5f, true).empty());
}

TEST(FillShapes, RadialFillsCoverTheirShareOfTheRectangle) {
  // The sides differ on purpose, because the share is one of area and not of true angle. An eighth
  // is 4500 of 36000, the triangle from the centre (150, 60) between an edge's middle and a
  // corner: 150 * 60 / 2. A real 45 degree turn from the top would cover only 1800.
  const Rect r{0, 0, 300, 120};
  for (int origin = 0; origin < 4; ++origin)
    for (bool clockwise : {true, false})
      for (int eighths = 1; eighths < 8; ++eighths) {
        SCOPED_TRACE(origin * 100 + clockwise * 10 + eighths);
        float amount = eighths / 8.0f;
        std::vector<Vec2> p = overlay::fillPolygon(r, Fill::Radial360, origin, amount, clockwise);
        EXPECT_NEAR(area(p), amount * r.width * r.height, 0.5f);
        // The area alone could be right for a shape that sticks out on one side and falls short on
        // another, so each vertex is held to the rectangle too.
        for (Vec2 v : p) {
          EXPECT_GE(v.x, -1e-3f);
          EXPECT_LE(v.x, 300 + 1e-3f);
          EXPECT_GE(v.y, -1e-3f);
          EXPECT_LE(v.y, 120 + 1e-3f);
        }
      }
}

TEST(FillShapes, RadialFillsStartAtTheirOriginAndTurnTheirWay) {
  const Rect r{0, 0, 100, 100};
  struct Case {
    int origin;
    bool clockwise;
    Vec2 quadrant;  // the centre of the quarter a 25 % fill covers
  };
  // y grows upwards here, so turning clockwise from the bottom goes to the left and covers the
  // quarter round (25, 25).
  const Case cases[] = {
      {0, true, {25, 25}},  {0, false, {75, 25}},  // from the bottom
      {1, true, {75, 25}},  {1, false, {75, 75}},  // from the right
      {2, true, {75, 75}},  {2, false, {25, 75}},  // from the top
      {3, true, {25, 75}},  {3, false, {25, 25}},  // from the left
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.origin * 10 + c.clockwise);
    std::vector<Vec2> p = overlay::fillPolygon(r, Fill::Radial360, c.origin, 0.25f, c.clockwise);
    Vec2 m = meanPoint(p);
    // Centres of neighbouring quarters are 50 apart, so a limit of 20 leaves room for the rough
    // mean and still rejects a wrong origin or direction.
    EXPECT_LT(glm::length(m - c.quadrant), 20) << m.x << ", " << m.y;
  }
}

class Clipping : public EngineTest {
 protected:
  // Puts both anchors and the pivot at the parent's minimum corner, so `min` is a plain offset
  // from that corner and `size` is the size itself. Expected rectangles can then be worked out by
  // adding offsets up the hierarchy.
  Object* box(const std::string& name, Object* parent, Vec2 min, Vec2 size) {
    Object* o = make(name, parent);
    auto* r = o->addComponent<RectTransform>();
    r->anchorMin = r->anchorMax = {0, 0};
    r->pivot = {0, 0};
    r->anchoredPosition = min;
    r->sizeDelta = size;
    return o;
  }
};

TEST_F(Clipping, MasksAndScrollViewportsClipWhatIsInsideThem) {
  Object* canvas = make("Canvas");
  canvas->addComponent<Canvas>()->scaleWithScreenSize = false;
  Object* view = box("View", canvas, {100, 100}, {200, 100});
  auto* scroll = view->addComponent<ScrollRect>();
  Object* viewport = box("Viewport", view, {10, 10}, {180, 80});
  // The content reaches from 200 below the viewport's lower edge to 200 above it, so the item at
  // its bottom lies wholly out of view. The clip is still the whole viewport, as it is not cut
  // down to the item.
  Object* content = box("Content", viewport, {0, -200}, {180, 400});
  Object* item = box("Item", content, {0, 0}, {180, 40});
  Object* bar = box("Scrollbar", view, {190, 0}, {10, 100});
  scroll->content = content->getComponent<RectTransform>();
  scroll->viewport = viewport->getComponent<RectTransform>();
  // Without a mask the scroll view still keeps its content inside the viewport.
  auto clip = overlay::drawClip(*item);
  ASSERT_TRUE(clip.has_value());
  // The viewport's own rectangle: 100 + 10 on both axes, with its size of 180 by 80.
  EXPECT_EQ(*clip, (Rect{110, 110, 180, 80}));
  EXPECT_FALSE(overlay::drawClip(*bar).has_value()) << "outside the content: not clipped";
  // The viewport sits above the content, not inside it, so the scroll view does not clip it.
  EXPECT_FALSE(overlay::drawClip(*viewport).has_value());
  // A mask above narrows it further; disabled scroll views and masks clip nothing.
  Object* mask = box("Mask", canvas, {0, 0}, {150, 400});
  // The mask starts at the canvas's minimum corner, so the view's offset of (100, 100) puts it in
  // the same place as before.
  view->setParent(mask, false);
  mask->addComponent<Mask>();
  // The two rectangles intersect: x runs from 110 to the mask's edge at 150, which leaves 40,
  // while the height of 80 fits inside the mask's 400.
  EXPECT_EQ(*overlay::drawClip(*item), (Rect{110, 110, 40, 80}));
  scroll->setEnabled(false);
  EXPECT_EQ(*overlay::drawClip(*item), (Rect{0, 0, 150, 400}));
  mask->getComponent<Mask>()->setEnabled(false);
  EXPECT_FALSE(overlay::drawClip(*item).has_value());
}

}  // namespace
}  // namespace aero::test
