// Scroll views: normalized position, dragging, the elastic return past the ends and inertia.

#include "ui/ui_fixture.h"

namespace aero::test {
namespace {

// Drives a horizontal ScrollRect with simulated touches and checks where its content lands. SetUp
// binds the drag events to a probe, whose ordered call list shows whether a drag began and ended.
// Tests either write the position or velocity directly or go through dragFrom and release, then
// read contentLeft. Each touch change is followed by a step, so a frame has run before anything is
// checked.
class Scrolls : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    cv = canvas();
    p = probe("list");
    // A 400 x 200 view from (440, 260); content 1200 wide, left ends together: 800 hidden.
    view = box("view", cv->object(), {640, 360}, {400, 200});
    view->object()->addComponent<Mask>();
    scroll = view->object()->addComponent<ScrollRect>();
    // Anchors and pivot are all (0, 0), so anchoredPosition.x is the offset of the content's left
    // edge from the view's: 0 shows the left end and -800 the right end.
    content = rect("content", view->object(), {0, 0}, {0, 0}, {0, 0}, {0, 0}, {1200, 200}, false);
    scroll->content = content;
    scroll->vertical = false;
    scroll->onBeginDrag.push_back(bind(p, "began"));
    scroll->onEndDrag.push_back(bind(p, "ended"));
  }
  // In screen pixels, so it is 440 at the left end and 440 - 800 = -360 at the right end.
  float contentLeft() { return content->screenRect()->x; }
  // Press at x, pass the drag threshold with a first move of 20 px (no scrolling yet), then
  // move by `perFrame` pixels a frame for `frames` frames; the finger stays down.
  void dragFrom(float x, float perFrame, int frames) {
    in().fingerDown(0, {x, 360});
    step();
    // The later moves go on from this shifted x. For dragFrom(800, -50, 4) the finger goes to 780,
    // then 730, 680, 630 and 580, and the content moves by the last 200 px only.
    x += perFrame > 0 ? 20 : -20;
    in().fingerMove(0, {x, 360});
    step();
    for (int i = 0; i < frames; ++i) {
      x += perFrame;
      in().fingerMove(0, {x, 360});
      step();
    }
  }
  void release() {
    in().fingerUp(0);
    step();
  }
  Canvas* cv = nullptr;
  UiProbe* p = nullptr;
  RectTransform* view = nullptr;
  RectTransform* content = nullptr;
  ScrollRect* scroll = nullptr;
};

TEST_F(Scrolls, NormalizedPositionReadsAndMovesTheContent) {
  EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 0.0f);
  scroll->setHorizontalNormalizedPosition(0.5f);
  // Half of the 800 hidden pixels now lie to the left of the view.
  EXPECT_FLOAT_EQ(content->anchoredPosition.x, -400.0f);
  EXPECT_FLOAT_EQ(scroll->normalizedPosition().x, 0.5f);
  scroll->setHorizontalNormalizedPosition(1);
  EXPECT_FLOAT_EQ(contentLeft(), 440.0f - 800.0f);
  // Written positions read back exactly, as a glide that compares them needs.
  float x = 0.1f;
  for (int i = 0; i < 50; ++i) {
    x = math::lerp(x, 0.0f, 0.2f);
    scroll->setHorizontalNormalizedPosition(x);
    // ASSERT_EQ compares exactly, not within a few units of rounding: working x out again from a
    // pixel offset could change its last bits.
    ASSERT_EQ(scroll->horizontalNormalizedPosition(), x);
  }
  // Moving the content by other means is read from where it is.
  content->anchoredPosition.x = -200;
  // 200 of 800 hidden pixels gives 0.25, so the value last written by the loop must not be
  // returned here.
  EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 0.25f);
}

TEST_F(Scrolls, ContentSmallerThanTheViewReadsAtAnEnd) {
  // 300 px of content in a 400 px view leaves no hidden width to divide by, so the side decides:
  // at or right of the left end reads 0, left of it reads 1.
  content->sizeDelta = {300, 200};
  EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 0.0f);
  content->anchoredPosition.x = 50;
  EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 0.0f);
  content->anchoredPosition.x = -10;
  EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 1.0f);
}

TEST_F(Scrolls, DragMovesTheContentWithTheFinger) {
  scroll->inertia = false;
  dragFrom(800, -50, 4);
  EXPECT_EQ(p->calls, (std::vector<std::string>{"began:list"}));
  EXPECT_TRUE(scroll->dragging());
  EXPECT_FLOAT_EQ(contentLeft(), 440.0f - 200.0f);
  EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 0.25f);
  release();
  EXPECT_EQ(p->calls, (std::vector<std::string>{"began:list", "ended:list"}));
  step(30);
  EXPECT_FLOAT_EQ(contentLeft(), 240.0f) << "no inertia: it stays where it was let go";
}

TEST_F(Scrolls, UnderTheThresholdNothingScrolls) {
  in().fingerDown(0, {800, 360});
  step();
  // A move of 5 px across and 2 px down stays a press, so neither drag event may fire.
  in().fingerMove(0, {795, 362});
  step();
  in().fingerUp(0);
  step();
  EXPECT_TRUE(p->calls.empty());
  EXPECT_FLOAT_EQ(contentLeft(), 440.0f);
}

TEST_F(Scrolls, PastTheEndItResistsAndSpringsBackOnRelease) {
  scroll->inertia = false;
  dragFrom(600, 50, 2);  // 100 px to the right of the left end
  // The finger asked for 100 px past the end; the content must follow noticeably but not fully.
  float over = contentLeft() - 440;
  EXPECT_GT(over, 10.0f);
  EXPECT_LT(over, 100.0f) << "it lags behind the finger past the end";
  release();
  float last = contentLeft();
  for (int i = 0; i < 60; ++i) {
    step();
    // The 1e-3 allows for float noise. Together the two checks demand a return that keeps heading
    // left and never crosses the resting edge at 440.
    EXPECT_LE(contentLeft(), last + 1e-3f) << "frame " << i;
    EXPECT_GE(contentLeft(), 440.0f - 0.01f) << "no overshoot, frame " << i;
    last = contentLeft();
  }
  EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.0f, 1e-4);
}

TEST_F(Scrolls, ElasticitySetsHowFastItComesBack) {
  // After 0.1 s a spring of 0.1 s has covered more of the way than one of 0.5 s.
  std::vector<float> remaining;
  for (float elasticity : {0.1f, 0.5f}) {
    // Both rounds use the same list, so each starts from the left end; the long step at the end of
    // the round lets the spring finish before the next drag.
    content->anchoredPosition.x = 0;
    scroll->elasticity = elasticity;
    scroll->inertia = false;
    dragFrom(600, 50, 2);
    float start = contentLeft() - 440;
    release();
    // release() has already run one frame, so this makes six since the finger was lifted.
    step(5);
    // A fraction of the starting overshoot, so the two rounds compare even if they did not start
    // equally far out.
    remaining.push_back((contentLeft() - 440) / start);
    step(300);
  }
  EXPECT_LT(remaining[0], remaining[1]);
  EXPECT_LT(remaining[0], 0.5f);
}

TEST_F(Scrolls, ReturnsEvenWhileTheGameIsPaused) {
  scroll->inertia = false;
  dragFrom(600, 50, 2);
  // Time stops after the drag but before the release, so the whole return runs at time scale 0.
  Time::setTimeScale(0);
  release();
  step(60);
  EXPECT_NEAR(contentLeft(), 440.0f, 0.01f);
}

TEST_F(Scrolls, InertiaGlidesOnAfterReleaseAndSlowsDown) {
  // 2600 px are hidden, and starting in the middle leaves 1300 px on either side, so the glide has
  // room to die down before an end and its spring come into play.
  content->sizeDelta = {3000, 200};
  scroll->setHorizontalNormalizedPosition(0.5f);
  dragFrom(800, -10, 6);
  release();
  EXPECT_LT(scroll->velocity().x, -100.0f);
  std::vector<float> steps;
  float last = contentLeft();
  // The cap of 600 frames makes a glide that never rests fail the check below instead of hanging
  // the test.
  for (int i = 0; i < 600 && scroll->velocity().x != 0; ++i) {
    step();
    // The content moves left, so the old edge minus the new one is a positive distance.
    steps.push_back(last - contentLeft());
    last = contentLeft();
  }
  // An assertion rather than an expectation, because steps.front() below needs a vector that is
  // not empty.
  ASSERT_GT(steps.size(), 10u);
  EXPECT_EQ(scroll->velocity().x, 0.0f) << "it comes to rest";
  EXPECT_GT(steps.front(), 0.0f);
  for (std::size_t i = 1; i < steps.size(); ++i) EXPECT_LE(steps[i], steps[i - 1] + 1e-3f) << i;
  float glide = 0;
  for (float s : steps) glide += s;
  EXPECT_GT(glide, 30.0f);
}

TEST_F(Scrolls, WithoutInertiaItStopsOnRelease) {
  content->sizeDelta = {3000, 200};
  scroll->setHorizontalNormalizedPosition(0.5f);
  scroll->inertia = false;
  dragFrom(800, -10, 6);
  release();
  float at = contentLeft();
  step(10);
  EXPECT_EQ(contentLeft(), at);
}

TEST_F(Scrolls, AFingerOnAGlidingListHoldsIt) {
  content->sizeDelta = {3000, 200};
  scroll->setHorizontalNormalizedPosition(0.5f);
  // Starts a glide without a drag, so that the finger below is the first touch the list sees.
  scroll->setVelocity({-800, 0});
  step();
  in().fingerDown(0, {640, 360});
  step();
  // The press alone stops the glide, with no finger move and no drag begun.
  EXPECT_EQ(scroll->velocity(), Vec2(0, 0));
  float at = contentLeft();
  step(5);
  EXPECT_EQ(contentLeft(), at);
}

TEST_F(Scrolls, AButtonInTheContentClicksOnATapButNotWhenDragged) {
  UiProbe* q = probe("page");
  // The position is relative to the content's lower left corner at (440, 260), which gives the
  // screen centre used by the tap.
  button("page", content->object(), {200, 100}, {160, 160}, q);  // centred at (640, 360)
  tap({640, 360});
  EXPECT_EQ(q->calls, (std::vector<std::string>{"click:page"}));
  EXPECT_TRUE(p->calls.empty());
  scroll->inertia = false;
  // This press lands on the same button as the tap, so only the drag can explain the missing
  // second click.
  dragFrom(640, -30, 2);
  release();
  EXPECT_EQ(q->calls.size(), 1u) << "the drag took the press";
  EXPECT_EQ(p->calls, (std::vector<std::string>{"began:list", "ended:list"}));
}

TEST_F(Scrolls, VerticalNormalizedPositionCountsFromTheBottom) {
  scroll->horizontal = false;
  scroll->vertical = true;
  content->sizeDelta = {400, 1000};  // 800 hidden
  // The content's bottom edge is then at 260 - 800 = -540 and its top at -540 + 1000 = 460, which
  // is also the view's top.
  content->anchoredPosition = {0, -800};  // top ends together: showing the top
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f);
  scroll->setVerticalNormalizedPosition(0);
  EXPECT_FLOAT_EQ(content->anchoredPosition.y, 0.0f);
}

}  // namespace
}  // namespace aero::test
