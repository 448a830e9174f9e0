// Buttons, pointer down/up bindings and hit testing through the frame loop.

#include "ui/ui_fixture.h"

namespace aero::test {

// Notes, every frame, how many bindings its probe had seen by the time of its update().
class ClickWatcher : public Behaviour {
 public:
  // Must be set before the first frame in which the watcher runs, because update() dereferences it
  // unchecked.
  UiProbe* probe = nullptr;
  std::vector<std::size_t> seen;
  void update() override { seen.push_back(probe->calls.size()); }
};

}  // namespace aero::test

using aero::test::ClickWatcher;
AERO_REGISTER(ClickWatcher, Behaviour) {}

namespace aero::test {
namespace {

// One 200 x 100 button centred on (640, 360), so it covers x 540 to 740 and y 310 to 410. The tap
// positions in the tests below are chosen against those edges.
class Buttons : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    cv = canvas();
    p = probe("ok");
    ok = button("ok", cv->object(), {640, 360}, {200, 100}, p);
  }
  Canvas* cv = nullptr;
  UiProbe* p = nullptr;
  Button* ok = nullptr;
};

TEST_F(Buttons, ClicksOnReleaseOverItself) {
  in().fingerDown(0, {640, 360});
  step();
  EXPECT_TRUE(p->calls.empty()) << "nothing on the press";
  EXPECT_TRUE(ok->pressed());
  in().fingerUp(0);
  step();
  EXPECT_EQ(p->calls, (std::vector<std::string>{"click:ok"}));
  EXPECT_FALSE(ok->pressed());
  // Idle frames after the release show that a click is delivered once and not repeated.
  step(3);
  EXPECT_EQ(p->calls.size(), 1u);
}

// The watcher records one count per frame: 0 for the idle frame, 0 for the press, 1 for the
// release. Were the click delivered after update(), the third entry would still be 0.
TEST_F(Buttons, ClickLandsBeforeThePerFrameCallbacksOfItsFrame) {
  auto* watcher = make("watcher")->addComponent<ClickWatcher>();
  watcher->probe = p;
  step();
  in().fingerDown(0, {640, 360});
  step();
  in().fingerUp(0);
  step();
  EXPECT_EQ(watcher->seen, (std::vector<std::size_t>{0, 0, 1}));
}

// Both events arrive before a frame has run, so the press must not be lost to the release that
// follows it. The point (700, 400) is off centre but inside the button.
TEST_F(Buttons, PressAndReleaseFedInOneFrameClickOnce) {
  in().fingerDown(0, {700, 400});
  in().fingerUp(0);
  step(3);
  EXPECT_EQ(p->count("click:ok"), 1);
}

TEST_F(Buttons, ReleaseElsewhereDoesNotClick) {
  in().fingerDown(0, {640, 360});
  step();
  in().fingerMove(0, {100, 100});
  step();
  EXPECT_FALSE(ok->pressed()) << "not over it any more";
  in().fingerUp(0);
  step();
  EXPECT_TRUE(p->calls.empty());
}

// The element under the finger at the press decides who can click; being over the button at the
// release is not enough.
TEST_F(Buttons, SlidingOntoTheButtonFromOutsideDoesNotClick) {
  in().fingerDown(0, {100, 100});
  step();
  in().fingerMove(0, {640, 360});
  step();
  in().fingerUp(0);
  step();
  EXPECT_TRUE(p->calls.empty());
}

// The press stays with the button while the finger is away, so pressed() turns true again on
// return. The return point differs from the first one but is still inside.
TEST_F(Buttons, LeavingAndComingBackStillClicks) {
  in().fingerDown(0, {640, 360});
  step();
  in().fingerMove(0, {100, 100});
  step();
  in().fingerMove(0, {650, 370});
  step();
  EXPECT_TRUE(ok->pressed());
  in().fingerUp(0);
  step();
  EXPECT_EQ(p->count("click:ok"), 1);
}

TEST_F(Buttons, NeverWhileNotInteractable) {
  ok->interactable = false;
  tap({640, 360});
  EXPECT_TRUE(p->calls.empty());
  EXPECT_EQ(ok->tint(), ok->disabledColor);

  // Pressable at the press, not at the release.
  ok->interactable = true;
  in().fingerDown(0, {640, 360});
  step();
  // Changed after the press has been processed but before the release is, so the flag has to be
  // read again at the release.
  ok->interactable = false;
  in().fingerUp(0);
  step();
  EXPECT_TRUE(p->calls.empty());
}

TEST_F(Buttons, NeverWhileInactiveOrDisabled) {
  ok->object()->setActive(false);
  tap({640, 360});
  EXPECT_TRUE(p->calls.empty());
  ok->object()->setActive(true);

  ok->setEnabled(false);
  tap({640, 360});
  EXPECT_TRUE(p->calls.empty());
  ok->setEnabled(true);

  // Hidden between press and release.
  in().fingerDown(0, {640, 360});
  step();
  // The object is hidden before the frame that handles the release, and shown again only
  // afterwards, so a click held back until it reappears would be caught too.
  ok->object()->setActive(false);
  in().fingerUp(0);
  step();
  ok->object()->setActive(true);
  EXPECT_TRUE(p->calls.empty());

  tap({640, 360});
  EXPECT_EQ(p->count("click:ok"), 1) << "and works again once shown";
}

TEST_F(Buttons, HiddenParentPanelTakesItsButtonsWithIt) {
  RectTransform* panel = box("panel", cv->object(), {200, 200}, {300, 300}, false);
  UiProbe* q = probe("inner");
  // The child position counts from the panel's bottom-left corner at (50, 50), so the inner button
  // is centred on (200, 200), exactly where the tap lands.
  button("inner", panel->object(), {150, 150}, {100, 100}, q);
  panel->object()->setActive(false);
  tap({200, 200});
  EXPECT_TRUE(q->calls.empty());
}

TEST_F(Buttons, LabelsInsideAButtonPassTheClickToIt) {
  // Anchors from 0 to 1 with no extra size stretch the label over the whole button, so the tap
  // lands on the text and has to be handed up to the parent.
  Object* label = rect("label", ok->object(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, false)->object();
  label->addComponent<Text>()->text = "OK";
  tap({640, 360});
  EXPECT_EQ(p->count("click:ok"), 1);
}

TEST_F(Buttons, TopMostTargetTakesThePress) {
  // A later sibling lies over an earlier one.
  UiProbe* q = probe("over");
  // This button covers x 600 to 800, overlapping the first from 600 to 740. The tap at 700 is
  // therefore on both, and the one at 560 on the first alone.
  button("over", cv->object(), {700, 360}, {200, 100}, q);
  tap({700, 360});
  EXPECT_EQ(q->count("click:over"), 1);
  EXPECT_TRUE(p->calls.empty());
  tap({560, 360});  // only the first one there
  EXPECT_EQ(p->count("click:ok"), 1);
}

// Creation order and sort order disagree on purpose: "low" is made after the default canvas yet
// sorts beneath it. At x 600 the tap misses "high", which spans 615 to 665, and falls to the
// default canvas.
TEST_F(Buttons, HigherCanvasSortOrderIsOnTopWhateverTheSceneOrder) {
  Canvas* low = canvas("low", -1);  // created last, but sorted below
  UiProbe* q = probe("low");
  button("low", low->object(), {640, 360}, {200, 100}, q);
  Canvas* high = canvas("high", 5);
  UiProbe* r = probe("high");
  button("high", high->object(), {640, 360}, {50, 50}, r);

  tap({640, 360});
  EXPECT_EQ(r->count("click:high"), 1);
  tap({600, 360});  // outside "high": the default canvas (0) is over "low" (-1)
  EXPECT_EQ(p->count("click:ok"), 1);
  EXPECT_TRUE(q->calls.empty());
  auto order = ui::canvasesInDrawOrder();
  ASSERT_EQ(order.size(), 3u);
  EXPECT_EQ(order[0], low);
  EXPECT_EQ(order[2], high);
}

// The veil covers x 440 to 840 and y 160 to 560, hiding the whole button. The probe keeps its
// calls between taps, which is why the last count is 2.
TEST_F(Buttons, GraphicsThatAreNoRaycastTargetLetThePressThrough) {
  Object* veil = box("veil", cv->object(), {640, 360}, {400, 400})->object();
  Image* img = veil->getComponent<Image>();
  tap({640, 360});
  EXPECT_TRUE(p->calls.empty()) << "an image over the button catches the press";
  img->raycastTarget = false;
  tap({640, 360});
  EXPECT_EQ(p->count("click:ok"), 1);
  img->raycastTarget = true;
  img->setEnabled(false);
  tap({640, 360});
  EXPECT_EQ(p->count("click:ok"), 2) << "a hidden image is no target either";
}

TEST_F(Buttons, AMaskClipsTheHitsOfWhatLiesOutsideIt) {
  RectTransform* view = box("view", cv->object(), {200, 200}, {100, 100});
  view->object()->addComponent<Mask>();
  UiProbe* q = probe("clipped");
  // Centred on the mask's right edge: half inside, half outside.
  Object* clipped = button("clipped", view->object(), {100, 50}, {100, 40}, q)->object();
  Rect cr = *ui::screenRectOf(*clipped);
  EXPECT_EQ(cr, (Rect{200, 180, 100, 40}));
  EXPECT_EQ(*ui::clipRectOf(*clipped), (Rect{150, 150, 100, 100}));
  // The button spans x 200 to 300 but the mask ends at 250, so 280 is clipped away while 220 lies
  // inside both.
  tap({280, 200});  // on the button, outside the mask
  EXPECT_TRUE(q->calls.empty());
  tap({220, 200});
  EXPECT_EQ(q->count("click:clipped"), 1);
}

TEST_F(Buttons, TwoFingersClickTwoButtons) {
  UiProbe* q = probe("other");
  button("other", cv->object(), {200, 200}, {100, 100}, q);
  in().fingerDown(0, {640, 360});
  in().fingerDown(1, {200, 200});
  step();
  // The fingers lift in one frame and in the opposite order to their presses, so each release must
  // be matched to its press by finger id.
  in().fingerUp(1);
  in().fingerUp(0);
  step();
  EXPECT_EQ(p->count("click:ok"), 1);
  EXPECT_EQ(q->count("click:other"), 1);
}

TEST_F(Buttons, PointerDownAndUpBindings) {
  auto* ph = ok->object()->addComponent<PointerHandler>();
  ph->onPointerDown.push_back(bind(p, "down"));
  ph->onPointerUp.push_back(bind(p, "up"));
  in().fingerDown(0, {640, 360});
  step();
  EXPECT_EQ(p->calls, (std::vector<std::string>{"down:ok"}));
  in().fingerMove(0, {10, 10});
  step();
  in().fingerUp(0);
  step();
  // Up reaches the pressed element wherever the pointer is; no click away from the button.
  EXPECT_EQ(p->calls, (std::vector<std::string>{"down:ok", "up:ok"}));
  // With the release over the button, the up binding runs before the click.
  tap({640, 360});
  EXPECT_EQ(p->calls, (std::vector<std::string>{"down:ok", "up:ok", "down:ok", "up:ok", "click:ok"}));
}

TEST_F(Buttons, PointerHandlerOnItsOwnAsAHoldButton) {
  UiProbe* q = probe("hold");
  Object* hold = box("hold", cv->object(), {100, 600}, {80, 80})->object();
  auto* ph = hold->addComponent<PointerHandler>();
  ph->onPointerDown.push_back(bind(q, "down"));
  ph->onPointerUp.push_back(bind(q, "up"));
  in().fingerDown(3, {100, 600});
  // Several frames of holding still give a single "down": the binding fires on the press, not once
  // per frame.
  step(5);
  EXPECT_EQ(q->calls, (std::vector<std::string>{"down:hold"}));
  in().fingerCancel(3);
  step();
  EXPECT_EQ(q->calls, (std::vector<std::string>{"down:hold", "up:hold"})) << "a cancel releases it too";
}

TEST_F(Buttons, HitTestAndDrawListSkipInactiveObjects) {
  // Created after the button and centred on it, this box would win the hit test if it were active.
  Object* hidden = box("hidden", cv->object(), {640, 360}, {50, 50})->object();
  hidden->setActive(false);
  EXPECT_EQ(ui::hitTest({640, 360}), ok->object());
  auto list = ui::drawList(*cv);
  EXPECT_EQ(std::count(list.begin(), list.end(), hidden), 0);
  // The canvas covers this point too, but its own object is not a hit.
  EXPECT_EQ(ui::hitTest({5, 5}), nullptr);
  cv->setEnabled(false);
  EXPECT_EQ(ui::hitTest({640, 360}), nullptr) << "a disabled canvas takes no input";
}

}  // namespace
}  // namespace aero::test
