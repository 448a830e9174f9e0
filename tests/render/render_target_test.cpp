// Cameras that draw into a texture: what they see lands in the texture and not on the screen,
// an image naming the texture shows it, and still targets draw once until asked again.

#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_target.h"
#include "platform/render/texture.h"
#include "platform/ui/ui.h"
#include "render/render_fixture.h"

namespace aero::test {
namespace {

const Color kBack{0.1f, 0.1f, 0.1f, 1}, kGreen{0, 1, 0, 1}, kRed{1, 0, 0, 1}, kWhite{1, 1, 1, 1};
constexpr int kStageLayer = 8;

bool near(const Color& a, const Color& b, float tol = 0.02f) { return colorDistance(a, b) < tol; }

class RenderTargets : public RenderTest {
 protected:
  // A stage far off on its own layer: a target camera looking at a quad that fills half its view.
  RenderTarget* stage(const std::string& texture, const Color& quad, float interval = 0) {
    Object* cam = make("StageCamera");
    cam->transform()->setPosition({100, 0, -10});
    auto* c = cam->addComponent<Camera>();
    c->orthographic = true;
    c->orthographicSize = 1;
    c->clearFlags = Camera::ClearFlags::DepthOnly;
    c->clearColor = {0, 0, 1, 0};
    c->cullingMask = 1 << kStageLayer;
    auto* t = cam->addComponent<RenderTarget>();
    t->texture = texture;
    t->width = 64, t->height = 32;
    t->interval = interval;
    // The right half of the view: the target is twice as wide as high, so it sees x in 98..102.
    stageQuad = meshObject("StageQuad", "quad", {101, 0, 0}, quad);
    stageQuad->transform()->setLocalScale({2, 2, 1});
    stageQuad->setLayer(kStageLayer);
    return t;
  }
  void screen() {
    orthoCamera(kBack)->getComponent<Camera>()->cullingMask = ~(1 << kStageLayer);
  }
  // A canvas in window pixels with an image of `sprite` at x 200..300, y 100..150.
  void image(const std::string& sprite) {
    Object* canvas = make("Canvas");
    auto* cv = canvas->addComponent<Canvas>();
    cv->referenceWidth = kWidth, cv->referenceHeight = kHeight;
    Object* o = make("Art", canvas);
    auto* r = o->addComponent<RectTransform>();
    r->anchorMin = r->anchorMax = {0, 0};
    r->pivot = {0, 0};
    r->anchoredPosition = {200, 100};
    r->sizeDelta = {100, 50};
    auto* img = o->addComponent<Image>();
    img->sprite = sprite;
    img->color = kWhite;
  }
  Object* stageQuad = nullptr;
};

TEST_F(RenderTargets, TheCameraDrawsIntoItsTextureAndTheImageShowsIt) {
  screen();
  RenderTarget* t = stage("test_target", kGreen);
  image("test_target");
  PixelBuffer px = frame(2);
  Texture* tex = Texture::findAsset("test_target");
  ASSERT_NE(tex, nullptr);
  ASSERT_EQ(tex->width, 64);
  ASSERT_EQ(tex->height, 32);
  // The quad's half is green and opaque; the rest keeps the clear colour's alpha of 0.
  EXPECT_TRUE(near(tex->at(40, 16), kGreen));
  EXPECT_NEAR(tex->at(40, 16).a, 1, 0.01f);
  EXPECT_NEAR(tex->at(8, 16).a, 0, 0.01f);
  EXPECT_TRUE(near(tex->at(8, 16), {0, 0, 1, 0}));
  EXPECT_EQ(t->draws(), 1) << "a still target draws once";
  // The screen: the target camera neither clears it nor draws its stage there.
  EXPECT_TRUE(near(px.at(20, 20), kBack));
  EXPECT_TRUE(near(px.at(160, 200), kBack));
  // The image: the texture's right half green, its see-through half over the screen's clear.
  EXPECT_TRUE(near(px.at(280, 125), kGreen));
  EXPECT_TRUE(near(px.at(215, 125), kBack));
  EXPECT_NEAR(countPixels(px, 0, 0, kWidth, kHeight, [](Color c) { return near(c, kGreen); }), 50 * 50, 2 * 50);
}

TEST_F(RenderTargets, AStillTargetKeepsItsPictureUntilAskedAgain) {
  screen();
  RenderTarget* t = stage("still_target", kGreen);
  frame(2);
  stageQuad->getComponent<MeshRenderer>()->color = kRed;
  frame(3);
  EXPECT_EQ(t->draws(), 1);
  EXPECT_TRUE(near(Texture::findAsset("still_target")->at(40, 16), kGreen)) << "drawn again without being asked";
  t->redraw();
  frame();
  EXPECT_EQ(t->draws(), 2);
  EXPECT_TRUE(near(Texture::findAsset("still_target")->at(40, 16), kRed));
  // Disabled and enabled again, it draws once more.
  t->setEnabled(false);
  frame();
  t->setEnabled(true);
  frame();
  EXPECT_EQ(t->draws(), 3);
}

TEST_F(RenderTargets, ManyDueTargetsShareTheDrawsOverTheNextFrames) {
  screen();
  std::vector<RenderTarget*> targets;
  for (int i = 0; i < RenderTargetBuffer::kDrawsPerFrame + 2; ++i) targets.push_back(stage("many_" + std::to_string(i), kGreen));
  auto total = [&] {
    int n = 0;
    for (RenderTarget* t : targets) n += t->draws();
    return n;
  };
  frame();
  EXPECT_EQ(total(), RenderTargetBuffer::kDrawsPerFrame);
  frame();
  for (RenderTarget* t : targets) EXPECT_EQ(t->draws(), 1) << t->texture;
  EXPECT_TRUE(near(Texture::findAsset(targets.back()->texture)->at(40, 16), kGreen));
}

}  // namespace
}  // namespace aero::test
