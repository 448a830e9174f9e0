// Images (fill amount), text, scene-data fields of the UI classes and screen rectangles.

#include <cmath>

#include "ui/ui_fixture.h"

namespace aero::test {

// Adds 0.01 to its image's fill amount every frame, as a progress bar does.
class FillStep : public Behaviour {
 public:
  // Must be set before the first frame that runs update(), which writes through it unchecked.
  Image* image = nullptr;
  void update() override { image->fillAmount += 0.01f; }
};

}  // namespace aero::test

using aero::test::FillStep;
AERO_REGISTER(FillStep, Behaviour) {}

namespace aero::test {
namespace {

// Resolves no object and accepts any asset name, so plain fields can be read without a scene or
// asset files.
class NoScene : public LoadContext {
 public:
  Object* resolveObject(const std::string&) override { return nullptr; }
  bool assetExists(const std::string&, const std::string&) override { return true; }
};

class Graphics : public UiTest {
 protected:
  NoScene ctx;
  // The assertion leaves only this helper when the field is unknown. A FieldError from a bad value
  // passes through to the test, which some tests rely on.
  void read(Component& c, const std::string& field, const Json& value) {
    const FieldInfo* f = c.classInfo().findField(field);
    ASSERT_NE(f, nullptr) << field;
    f->read(c, value, ctx);
  }
};

TEST_F(Graphics, FillAmountIsClampedOnEveryWrite) {
  Image* img = make("bar")->addComponent<Image>();
  EXPECT_EQ(img->fillAmount, 1.0f);
  struct Case {
    float write, reads;
  };
  // NaN needs its own case because comparisons with it are false: a plain clamp such as std::clamp
  // would hand it back unchanged, while here it must read as 0.
  for (Case c : {Case{0.25f, 0.25f}, Case{1.5f, 1}, Case{-2, 0}, Case{NAN, 0}, Case{INFINITY, 1}}) {
    img->fillAmount = c.write;
    EXPECT_EQ(img->fillAmount, c.reads) << c.write;
  }
  img->fillAmount = 0.9f;
  img->fillAmount += 0.5f;
  EXPECT_EQ(img->fillAmount, 1.0f);
  img->fillAmount -= 3;
  EXPECT_EQ(img->fillAmount, 0.0f);
}

// After 100 steps the rounded sum is still just under 1. Step 101 would overshoot to about 1.01,
// and the clamp on write makes it exactly 1, so code waiting for a full bar can compare with 1.
TEST_F(Graphics, FillReachesExactlyOneOnTheHundredAndFirstStepOfAHundredth) {
  Object* o = make("bar");
  Image* img = o->addComponent<Image>();
  img->fillAmount = 0;
  o->addComponent<FillStep>()->image = img;
  step(100);
  EXPECT_LT(img->fillAmount, 1.0f) << "a hundred float additions of 0.01 fall just short";
  step();
  EXPECT_EQ(img->fillAmount, 1.0f);
}

TEST_F(Graphics, SceneDataFillAmountIsClampedAndEnumsAreReadByName) {
  Image* img = make("bar")->addComponent<Image>();
  read(*img, "fillAmount", Json(2.5));
  EXPECT_EQ(img->fillAmount, 1.0f);
  read(*img, "fillMethod", Json("Radial360"));
  EXPECT_EQ(img->fillMethod, Image::FillMethod::Radial360);
  read(*img, "color", Json::array({1, 0, 0, 0.5}));
  EXPECT_EQ(img->color, (Color{1, 0, 0, 0.5f}));
  try {
    read(*img, "fillMethod", Json("Diagonal"));
    FAIL() << "an unknown fill method must be refused";
  } catch (const FieldError& e) {
    // The message has to list the accepted names, so that whoever wrote the scene data can correct
    // it.
    EXPECT_NE(std::string(e.what()).find("Horizontal, Vertical, Radial360"), std::string::npos) << e.what();
  }
  EXPECT_THROW(read(*img, "fillAmount", Json("full")), FieldError);
  Text* t = make("label")->addComponent<Text>();
  read(*t, "alignment", Json("MiddleCenter"));
  EXPECT_EQ(t->alignment, TextAnchor::MiddleCenter);
  EXPECT_EQ(FieldTraits<TextAnchor>::write(t->alignment), Json("MiddleCenter"));
}

TEST_F(Graphics, InstantiatedImagesKeepTheirFields) {
  Canvas* cv = canvas();
  Object* o = box("bar", cv->object(), {100, 100}, {50, 10})->object();
  o->getComponent<Image>()->fillAmount = 0.4f;
  o->getComponent<Image>()->sprite = "bar_fill";
  // The copy gets the same parent as the original, so equal screen rectangles show that the layout
  // fields were copied along with the image's.
  Object* copy = eng().instantiate(*o, cv->object());
  EXPECT_EQ(copy->getComponent<Image>()->fillAmount, 0.4f);
  EXPECT_EQ(copy->getComponent<Image>()->sprite, "bar_fill");
  EXPECT_EQ(*ui::screenRectOf(*copy), *ui::screenRectOf(*o));
}

TEST_F(Graphics, EveryUiClassIsRegisteredUnderItsName) {
  for (const char* name : {"Canvas", "RectTransform", "Image", "Text", "TextMesh", "Button", "Slider",
                           "ScrollRect", "PointerHandler", "ScreenRect", "Mask"}) {
    const ClassInfo* info = Registry::get().find(name);
    ASSERT_NE(info, nullptr) << name;
    EXPECT_TRUE(info->create) << name << " can be added by scene data";
  }
  // The base class can be looked up by name but has no create function, unlike the classes above.
  EXPECT_FALSE(Registry::get().find("Graphic")->create) << "only its kinds can be added";
  EXPECT_NE(Registry::get().find("Image")->findField("raycastTarget"), nullptr);
}

TEST_F(Graphics, ScreenRectHitTest) {
  ScreenRect* stick = make("stick")->addComponent<ScreenRect>();
  stick->setRect({998.4f, 79.2f, 192, 192});
  struct Case {
    Vec2 at;
    bool hit;
  };
  // The rectangle runs from 998.4 to 1190.4 across and from 79.2 to 271.2 up. Its lowest corner
  // counts as a hit, while 1191 and 272 lie just past the far edges.
  for (Case c : {Case{{1000, 80}, true}, Case{{998.4f, 79.2f}, true}, Case{{1191, 200}, false},
                 Case{{1100, 272}, false}, Case{{997, 100}, false}, Case{{1094.4f, 175.2f}, true}})
    EXPECT_EQ(stick->hitTest(c.at), c.hit) << c.at.x << ", " << c.at.y;
  EXPECT_NEAR(stick->rect().center().x, 1094.4f, 1e-3);
  EXPECT_NEAR(stick->rect().center().y, 175.2f, 1e-3);
  stick->setEnabled(false);
  EXPECT_FALSE(stick->hitTest({1000, 100})) << "a hidden rectangle takes no touch";
  stick->setEnabled(true);
  stick->object()->setActive(false);
  EXPECT_FALSE(stick->hitTest({1000, 100}));
  // The only ScreenRect here is on an inactive object, so it must drop out of drawing as well as
  // touch.
  EXPECT_TRUE(ui::screenRectsInDrawOrder().empty());
}

TEST_F(Graphics, ADisabledNestedCanvasHidesItsSubtree) {
  Canvas* cv = canvas();
  RectTransform* panel = box("panel", cv->object(), {640, 360}, {300, 300});
  auto* nested = panel->object()->addComponent<Canvas>();
  // Positioned from the panel's corner at (490, 210), this box is centred on (640, 360), the point
  // tested.
  Object* inside = box("inside", panel->object(), {150, 150}, {100, 100})->object();
  EXPECT_EQ(ui::hitTest({640, 360}), inside);
  // The nested canvas sits on the panel itself, so disabling it removes the panel's own image as
  // well as the box inside, leaving the root canvas object alone in the draw list.
  nested->setEnabled(false);
  EXPECT_EQ(ui::hitTest({640, 360}), nullptr);
  auto list = ui::drawList(*cv);
  EXPECT_EQ(list, (std::vector<Object*>{cv->object()}));
  EXPECT_EQ(ui::canvasesInDrawOrder(), (std::vector<Canvas*>{cv})) << "nested canvases draw with their root";
}

}  // namespace
}  // namespace aero::test
