// The snapping carousel: where its start settles, the snap after a drag, stepping and wrapping,
// the glide per frame, the hidden step buttons at the ends, the page scaling and the position
// restored on re-enabling.

#include <cmath>
#include <vector>

#include "classic/scroll_rect_snap.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/scroll_rect.h"
#include "state/game_manager_state.h"
#include "support/harness.h"

namespace aero::test {
namespace {

// Builds a carousel in code and drives it through the pager's methods and the view's normalized
// position. Position 0 is the left end and 1 the right end, while index counts from the right:
// with three pages, position 0 is index 2 and position 1 is index 0. Tests usually step once to
// start the pager and call glide() to bring it to rest before they act.
class Snap : public EngineTest {
 protected:
  // The pager's start depends on these statics, so each test begins with a plain start: no return
  // from a level, and level 1.
  void SetUp() override {
    EngineTest::SetUp();
    state::Game_Manager::isLevel_Continue = false;
    state::Game_Manager::current_Level_unlocked = 1;
  }

  RectTransform* rect(const std::string& name, Object* parent, Vec2 size) {
    auto* r = make(name, parent)->addComponent<RectTransform>();
    // With both anchors on one point, sizeDelta is the size itself and not a difference from the
    // parent's size.
    r->anchorMin = r->anchorMax = r->pivot = {0, 0};
    r->sizeDelta = size;
    return r;
  }

  // A 400-pixel view over content 1200 wide, its left end at position 0; created at once, started
  // at the next frame.
  ScrollRectSnap* pager(int screens, bool scaling = true) {
    Object* canvas = make("Canvas");
    canvas->addComponent<Canvas>();
    RectTransform* viewRect = rect("Pager", canvas, {400, 200});
    viewRect->anchoredPosition = {440, 260};
    view = viewRect->object();
    // The view stays inactive until items and buttons are assigned, so the pager is created with
    // all its references set.
    view->setActive(false);
    scroll = view->addComponent<ScrollRect>();
    scroll->vertical = false;
    // The view shows 400 of the 1200 pixels, which leaves 800 to scroll: a normalized position of
    // 0.125 is 100 pixels.
    RectTransform* content = rect("Content", view, {1200, 200});
    scroll->content = content;
    snap = view->addComponent<ScrollRectSnap>();
    snap->screens = screens;
    snap->enableScaling = scaling;
    // The content keeps its width whatever the count, so a page is a step of 1 / (screens - 1) in
    // normalized position: 1 for two pages, 0.5 for three, 1/7 for eight.
    for (int i = 0; i < screens; ++i) {
      pages.push_back(rect("Page" + std::to_string(i), content->object(), {400, 200}));
      snap->items.push_back(pages.back());
    }
    snap->next_btn = nextBtn = make("Next", canvas);
    snap->previous_btn = prevBtn = make("Previous", canvas);
    view->setActive(true);
    return snap;
  }

  float pos() const { return scroll->horizontalNormalizedPosition(); }
  // Frames until the glide ends (at most `limit`); the number of frames it took.
  int glide(int limit = 1000) {
    // The limit keeps a pager that never comes to rest from hanging the run. A result equal to the
    // limit tells the caller so.
    int n = 0;
    while (snap->gliding() && n < limit) {
      step();
      ++n;
    }
    return n;
  }
  // A drag from where the pager stands, by `by`, released there.
  void drag(float by) {
    // OnDrag() has to come before the move, because the distance covered between it and DragEnd()
    // decides whether the page turns.
    snap->OnDrag();
    scroll->setHorizontalNormalizedPosition(pos() + by);
    snap->DragEnd();
  }

  Object* view = nullptr;
  ScrollRect* scroll = nullptr;
  ScrollRectSnap* snap = nullptr;
  std::vector<RectTransform*> pages;
  Object *nextBtn = nullptr, *prevBtn = nullptr;
};

TEST_F(Snap, StartSettlesAndAReturnFromTheSecondHalfOpensOnePageFurther) {
  struct Case {
    int screens;
    bool isContinue;
    int unlocked;
    float settled;
  };
  // The extra step needs both the flag and level 4 or higher: level 5 without the flag stays at 0,
  // and so does level 3 with it. Three pages settle at 1 on their own, so their extra step lands
  // on 0.
  const Case cases[] = {
      {2, false, 1, 0.0f}, {2, false, 5, 0.0f}, {2, true, 3, 0.0f},
      {2, true, 4, 1.0f},  {2, true, 6, 1.0f},
      {3, false, 1, 1.0f}, {3, true, 4, 0.0f},  // from the right end one step on wraps round
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.screens << " screens, continue " << c.isContinue
                                    << " level " << c.unlocked);
    eng().reset();
    pages.clear();
    // Set before pager() and the first step, since the start has to find them.
    state::Game_Manager::isLevel_Continue = c.isContinue;
    state::Game_Manager::current_Level_unlocked = c.unlocked;
    pager(c.screens);
    // Checked before any frame, so inertia is off from creation and the scroll view does not drift
    // on beside the glide.
    EXPECT_FALSE(scroll->inertia);
    step();
    glide();
    EXPECT_NEAR(pos(), c.settled, 1e-5f);
    EXPECT_FLOAT_EQ(snap->glideTarget(), c.settled);
  }
  EXPECT_TRUE(loggedErrors().empty());
}

TEST_F(Snap, DragBeyondTheThresholdTurnsThePageAShorterOneSnapsBack) {
  struct Case {
    float from;
    float by;
    float to;
  };
  // The threshold lies between 0.02 and 0.03. Beyond it the direction decides, not the nearest
  // page: 0.03 and 0.45 are both nearer to 0, yet they turn to 1.
  const Case cases[] = {
      {0, 0.03f, 1}, {0, 0.02f, 0}, {0, 0.0f, 0}, {1, -0.03f, 0}, {1, -0.02f, 1}, {0, 0.45f, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "from " << c.from << " by " << c.by);
    eng().reset();
    pages.clear();
    pager(2);
    step();
    glide();
    // Two pages settle at 0, so a case that begins at the right end takes one step first.
    if (c.from == 1) {
      snap->NextItem();
      glide();
    }
    ASSERT_NEAR(pos(), c.from, 1e-5f);
    drag(c.by);
    EXPECT_TRUE(snap->gliding());
    EXPECT_LT(glide(), 1000);
    EXPECT_NEAR(pos(), c.to, 1e-5f);
    EXPECT_FALSE(snap->gliding());
  }
}

TEST_F(Snap, ASmallDragSnapsToTheNearestPageTiesToTheLowerOne) {
  pager(3, false);
  step();
  struct Case {
    float at;
    float to;
  };
  // The pages stand at 0, 0.5 and 1, with the halfway marks at 0.25 and 0.75. So 0.74 returns to
  // 0.5, 0.76 goes on to 1, and exactly 0.25 falls to 0.
  for (const Case& c : {Case{0.2f, 0}, Case{0.3f, 0.5f}, Case{0.74f, 0.5f}, Case{0.76f, 1}, Case{0.25f, 0}}) {
    SCOPED_TRACE(c.at);
    scroll->setHorizontalNormalizedPosition(c.at);
    // Called after the move, so the drag has length zero and the nearest page alone decides.
    snap->OnDrag();
    snap->DragEnd();
    EXPECT_FLOAT_EQ(snap->glideTarget(), c.to);
    glide();
    EXPECT_NEAR(pos(), c.to, 1e-5f);
  }
}

TEST_F(Snap, TheGlideCoversAFixedShareOfTheWayEachFrameWhateverTheFrameTime) {
  // The three frame times differ twentyfold but must give the same positions: 0.2 after one frame,
  // then 0.2 + 0.2 * 0.8 = 0.36.
  for (double dt : {0.005, 1.0 / 60, 0.1}) {
    SCOPED_TRACE(dt);
    eng().reset();
    pages.clear();
    pager(2);
    step(1, dt);
    glide();
    ASSERT_NEAR(pos(), 0, 1e-5f);
    snap->NextItem();
    // elasticity 0.1 x scrollSpeed 2: 20 % of what is left, per frame
    step(1, dt);
    EXPECT_NEAR(pos(), 0.2f, 1e-5f);
    step(1, dt);
    EXPECT_NEAR(pos(), 0.36f, 1e-5f);
  }
}

TEST_F(Snap, AtTheEndsTheStepButtonHidesAndItsStepDoesNothing) {
  // With scaling off, three pages stay at 0 after the start; with scaling on they would settle at
  // 1.
  pager(3, false);
  step();
  // position 0: the left end, the last page from the right
  EXPECT_EQ(snap->index, 2);
  EXPECT_FALSE(prevBtn->activeSelf());
  EXPECT_TRUE(nextBtn->activeSelf());
  snap->PreviousItem();
  EXPECT_FALSE(snap->gliding());
  EXPECT_FLOAT_EQ(snap->glideTarget(), 0);
  snap->NextItem();
  glide();
  EXPECT_EQ(snap->index, 1);
  EXPECT_TRUE(prevBtn->activeSelf());
  EXPECT_TRUE(nextBtn->activeSelf());
  snap->NextItem();
  glide();
  // position 1: the right end, index 0
  EXPECT_NEAR(pos(), 1, 1e-5f);
  EXPECT_EQ(snap->index, 0);
  EXPECT_FALSE(nextBtn->activeSelf());
  EXPECT_TRUE(prevBtn->activeSelf());
  // The method itself refuses the step, so the hidden button is not what keeps the pager in range.
  snap->NextItem();
  EXPECT_FALSE(snap->gliding());
  EXPECT_FLOAT_EQ(snap->glideTarget(), 1);
}

TEST_F(Snap, AStepPastTheEndThroughRoundingWrapsToTheOtherEndInOneFrame) {
  // With eight pages, page 6 plus one step reads just above 1 in single precision.
  pager(8, false);
  step();
  // Page 6 lies at 6/7, about 0.857, so 0.86 snaps to it. Counted from the right that is index 1.
  scroll->setHorizontalNormalizedPosition(0.86f);
  snap->OnDrag();
  snap->DragEnd();
  glide();
  ASSERT_EQ(snap->index, 1);
  // Makes sure the sum really exceeds 1 in single precision; otherwise the wrap below would not be
  // exercised.
  ASSERT_GT(snap->glideTarget() + 1.0f / 7.0f, 1.0f);
  snap->NextItem();
  EXPECT_FLOAT_EQ(snap->glideTarget(), 0);
  // One frame covers the whole way from 6/7 to 0, of which an ordinary glide would cover a fifth.
  step();
  EXPECT_NEAR(pos(), 0, 1e-5f);
  EXPECT_FALSE(snap->gliding());
  // The fast factor lasts for that glide only.
  snap->NextItem();
  step();
  EXPECT_NEAR(pos(), 0.2f / 7.0f, 1e-6f);
}

TEST_F(Snap, TheCurrentPageGrowsAndTheOthersShrink) {
  pager(3);
  step();
  glide();
  ASSERT_NEAR(pos(), 1, 1e-5f);
  // Three pages with scaling settle at the right end, so one step back reaches the middle page.
  snap->PreviousItem();
  glide();
  ASSERT_NEAR(pos(), 0.5f, 1e-5f);
  EXPECT_EQ(snap->index, 1);
  // Sizes go on changing after the glide. With 30 % of the rest covered per frame, what remains
  // after 60 frames is far below the tolerance.
  step(60);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const float want = i == 1 ? 1.2f : 0.5f;
    const Vec3 s = pages[i]->transform()->localScale();
    EXPECT_NEAR(s.x, want, 1e-4f);
    EXPECT_NEAR(s.y, want, 1e-4f);
    EXPECT_NEAR(s.z, want, 1e-4f);
  }
  // 30 % of the way per frame, by the page index of the frame before.
  scroll->setHorizontalNormalizedPosition(0);
  step();
  EXPECT_NEAR(pages[2]->transform()->localScale().x, 0.5f, 1e-4f);
  EXPECT_EQ(snap->index, 2);
  // The frame before still scaled by index 1 and only then set index to 2. Now page 2 grows by 0.3
  // * 0.7 = 0.21 to 0.71, and page 1 shrinks by as much to 0.99.
  step();
  EXPECT_NEAR(pages[2]->transform()->localScale().x, 0.5f + 0.3f * 0.7f, 1e-4f);
  EXPECT_NEAR(pages[1]->transform()->localScale().x, 1.2f - 0.3f * 0.7f, 1e-4f);
}

TEST_F(Snap, WithoutScalingPagesKeepTheirSize) {
  pager(3, false);
  step(30);
  for (RectTransform* p : pages) EXPECT_EQ(p->transform()->localScale(), Vec3(1, 1, 1));
}

TEST_F(Snap, ReEnablingRestoresThePositionTakenAtTheStart) {
  pager(2);
  step();
  glide();
  ASSERT_NEAR(pos(), 0, 1e-5f);
  snap->NextItem();
  glide();
  ASSERT_NEAR(pos(), 1, 1e-5f);
  view->setActive(false);
  // The position noted at the start was 0, though the pager now stands at 1. The glide target has
  // to go back as well, or the next frames would carry the view to 1 again.
  view->setActive(true);
  EXPECT_NEAR(pos(), 0, 1e-5f) << "at once, before any frame";
  EXPECT_FLOAT_EQ(snap->glideTarget(), 0);
  step(30);
  EXPECT_NEAR(pos(), 0, 1e-5f);
}

}  // namespace
}  // namespace aero::test

namespace aero::test {
namespace {

// A pager as scene data, dragged by a finger through the UI pass.
class SnapScene : public EngineTest {};

TEST_F(SnapScene, AFingerDragTurnsThePageThroughTheScrollViewsBindings) {
  loadScene(R"({"objects": [
    {"name": "Canvas", "components": [{"class": "Canvas"}, {"class": "RectTransform"}], "children": [
      {"name": "Pager", "components": [
        {"class": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
         "anchoredPosition": [440, 260], "sizeDelta": [400, 200]},
        {"class": "Image"},
        {"class": "ScrollRect", "content": "Canvas/Pager/Content", "vertical": false,
         "onBeginDrag": [{"target": "Canvas/Pager", "component": "ScrollRectSnap", "method": "OnDrag"}],
         "onEndDrag": [{"target": "Canvas/Pager", "component": "ScrollRectSnap", "method": "DragEnd"}]},
        {"class": "ScrollRectSnap", "screens": 2, "next_btn": "Canvas/Next", "previous_btn": "Canvas/Previous",
         "items": ["Canvas/Pager/Content/Page1", "Canvas/Pager/Content/Page2"]}],
       "children": [
        {"name": "Content", "components": [
          {"class": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
           "sizeDelta": [1200, 200]}],
         "children": [
          {"name": "Page1", "components": [{"class": "RectTransform"}]},
          {"name": "Page2", "components": [{"class": "RectTransform"}]}]}]},
      {"name": "Next", "components": [{"class": "RectTransform"}]},
      {"name": "Previous", "components": [{"class": "RectTransform"}]}]}]})");
  // A fatal failure inside a helper ends only that helper, so it is asked for here before the
  // scene's objects are used.
  ASSERT_FALSE(HasFatalFailure());
  Object* pager = eng().find("Canvas/Pager");
  ASSERT_NE(pager, nullptr);
  auto* snap = pager->getComponent<ScrollRectSnap>();
  auto* scroll = pager->getComponent<ScrollRect>();
  // Found inactive too.
  Object* next = pager->parent()->findChild("Next");
  Object* previous = pager->parent()->findChild("Previous");
  ASSERT_NE(snap, nullptr);
  // Starts the pager and leaves it at rest at the left end, where the previous button is hidden.
  step(30);
  ASSERT_NEAR(scroll->horizontalNormalizedPosition(), 0, 1e-5f);
  EXPECT_FALSE(previous->activeSelf());

  // 100 px to the left past the drag threshold: an eighth of the hidden width.
  Input& in = Input::get();
  float x = 600;
  // The finger lands inside the view, which spans 440 to 840 across and 260 to 460 in height.
  in.fingerDown(0, {x, 360});
  step();
  // Six moves of 20 pixels make 120. The drag threshold takes up 20, and the remaining 100 of 800
  // pixels are 0.125.
  for (int i = 0; i < 6; ++i) {
    x -= 20;
    in.fingerMove(0, {x, 360});
    step();
  }
  EXPECT_EQ(snap->index1, 0.0f);
  // Further than the 0.02 that snaps back, so the release has to turn the page.
  EXPECT_GT(scroll->horizontalNormalizedPosition(), 0.02f);
  in.fingerUp(0);
  // At a fifth of the remaining way per frame, 60 frames leave about 0.875 * 0.8^60, or 0.0000013,
  // which is within the tolerance.
  step(60);
  EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 1, 1e-5f);
  EXPECT_EQ(snap->index, 0);
  EXPECT_FALSE(next->activeSelf());
  EXPECT_TRUE(previous->activeSelf());
  EXPECT_TRUE(loggedErrors().empty());
}

}  // namespace
}  // namespace aero::test
