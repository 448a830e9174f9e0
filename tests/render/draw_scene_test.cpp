// Known colours at known pixels: meshes, cameras and their clear modes, lights, fog, textures,
// blending, sprites, particles and shadows, read back from the window under Xvfb.

#include <cmath>

#include "platform/core/log.h"
#include "platform/render/blob_shadow.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_settings.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/texture.h"
#include "platform/ui/graphic.h"
#include "render/render_fixture.h"

namespace aero::test {
namespace {

using DrawScene = RenderTest;

const Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1}, kBlack{0, 0, 0, 1};
constexpr float kAspect = 320.0f / 240.0f;

// The default tolerance is about five steps of an 8-bit channel, enough for rounding but not for a
// wrong blend.
bool near(const Color& a, const Color& b, float tol = 0.02f) { return colorDistance(a, b) < tol; }

TEST_F(DrawScene, RedUnlitQuadFillsTheLeftHalfOverTheClearColour) {
  const Color clear{0.1f, 0.2f, 0.8f, 1};
  orthoCamera(clear);
  // The view is 2 * 320/240 wide and 2 high; the left half is x in -4/3..0.
  Object* q = meshObject("Quad", "quad", {-kAspect / 2, 0, 0}, kRed);
  // The quad is one unit wide and centred on its position, so this makes it run from x -4/3 to 0
  // and over the full height.
  q->transform()->setLocalScale({kAspect, 2, 1});
  PixelBuffer px = frame();
  ASSERT_EQ(px.width, kWidth);
  ASSERT_EQ(px.height, kHeight);
  EXPECT_TRUE(near(px.at(10, 10), kRed));
  EXPECT_TRUE(near(px.at(150, 230), kRed));
  EXPECT_TRUE(near(px.at(170, 10), clear));
  EXPECT_TRUE(near(px.at(310, 230), clear));
  int red = countPixels(px, 0, 0, kWidth, kHeight, [](Color c) { return near(c, kRed); });
  // Half of 320 x 240 is 38400; the tolerance of 480 is two pixel columns, for the edge at the
  // middle.
  EXPECT_NEAR(red, kWidth * kHeight / 2, kHeight * 2);
}

TEST_F(DrawScene, TheNearerSurfaceHidesTheFartherWhateverTheOrder) {
  orthoCamera(kBlack);
  // The camera looks along +z, so z 5 is farther away. Depth has to decide here, not the order in
  // which the objects were made.
  Object* far = meshObject("Far", "quad", {0, 0, 5}, kBlue);
  far->transform()->setLocalScale({2, 2, 1});
  Object* nearQuad = meshObject("Near", "cube", {0, 0, 0}, kRed);
  nearQuad->transform()->setLocalScale({1, 1, 1});
  PixelBuffer px = frame();
  EXPECT_TRUE(near(px.at(160, 120), kRed));  // the cube in front
  // At 120 pixels per metre this is 0.75 m up: past the cube, which ends at 0.5, and still on the
  // quad, which ends at 1.
  EXPECT_TRUE(near(px.at(160, 120 + 90), kBlue));  // the quad around it
  // Seen from behind, a quad shows nothing: it has one side.
  far->transform()->setEulerAngles({0, 180, 0});
  px = frame();
  EXPECT_TRUE(near(px.at(160, 120 + 90), kBlack));
  EXPECT_TRUE(near(px.at(160, 120), kRed)) << "a closed cube shows from every side";
}

TEST_F(DrawScene, InstancesOfOneMeshKeepTheirOwnColoursAndPlaces) {
  orthoCamera(kBlack);
  // Cubes first in the instance buffer, so the quads' instances start past its beginning.
  for (int i = 0; i < 3; ++i) meshObject("Cube", "cube", {-1.2f + 0.4f * i, 0.8f, 1}, {1, 1, 0, 1})->transform()->setLocalScale({0.1f, 0.1f, 0.1f});
  const Color colours[4] = {kRed, kGreen, kBlue, {1, 1, 1, 1}};
  // The quads are half a metre wide and reach up to y 0.65, below the cubes at 0.8, so no sampled
  // centre is covered by another object.
  const Vec3 places[4] = {{-0.6f, -0.5f, 0}, {0.6f, -0.5f, 0}, {-0.6f, 0.4f, 0}, {0.6f, 0.4f, 0}};
  for (int i = 0; i < 4; ++i) meshObject("Quad", "quad", places[i], colours[i])->transform()->setLocalScale({0.5f, 0.5f, 1});
  PixelBuffer px = frame();
  // World (x, y) to pixels: 120 pixels per metre around the centre.
  for (int i = 0; i < 4; ++i) {
    // For example, the quad at (0.6, -0.5) is sampled at pixel (232, 60).
    int x = static_cast<int>(160 + places[i].x * 120), y = static_cast<int>(120 + places[i].y * 120);
    EXPECT_TRUE(near(px.at(x, y), colours[i])) << i;
  }
  // Three cubes and four quads: the count is of objects drawn, not of batches.
  EXPECT_EQ(Renderer::get().stats().meshInstances, 7);
}

TEST_F(DrawScene, ThingsUnderAPixelAcrossAreSkipped) {
  Object* cam = make("Camera");
  auto* c = cam->addComponent<Camera>();
  c->clearFlags = Camera::ClearFlags::SolidColor;
  c->clearColor = kBlack;
  Object* speck = meshObject("Speck", "cube", {0, 0, 200}, kRed);
  speck->transform()->setLocalScale({0.05f, 0.05f, 0.05f});  // 0.05 px across at 200 m
  Object* pebble = meshObject("Pebble", "cube", {0, 0, 5}, kGreen);
  // At 5 m a metre is about 42 pixels, so the pebble is about 4 pixels across and has to be kept.
  pebble->transform()->setLocalScale({0.1f, 0.1f, 0.1f});
  frame();
  EXPECT_EQ(Renderer::get().stats().meshInstances, 1);
  EXPECT_EQ(Renderer::get().stats().culled, 1);
  // Closer, the speck counts again.
  speck->transform()->setPosition({0.3f, 0, 5});
  // The speck is now about 2 pixels across, and 0.3 m to the side puts it some 12 pixels right of
  // the centre, clear of the pebble.
  PixelBuffer px = frame();
  EXPECT_EQ(Renderer::get().stats().meshInstances, 2);
  EXPECT_TRUE(near(px.at(160, 120), kGreen));
}

TEST_F(DrawScene, CamerasDrawLowestDepthFirstInTheirViewports) {
  Camera* back = orthoCamera(kGreen, 0)->getComponent<Camera>();
  Camera* right = orthoCamera(kBlue, 1)->getComponent<Camera>();
  // The rectangle is in fractions of the window, so this camera has columns 160 to 319.
  right->rect = {0.5f, 0, 0.5f, 1};
  PixelBuffer px = frame();
  EXPECT_TRUE(near(px.at(40, 120), kGreen));
  EXPECT_TRUE(near(px.at(280, 120), kBlue));
  // Lower its depth and the full-screen camera clears over it.
  right->depth = -1;
  // At depth -1 the blue camera draws first, and the green one then clears the whole window, the
  // right half included.
  px = frame();
  EXPECT_TRUE(near(px.at(280, 120), kGreen));
  // A camera that clears depth only keeps what is below and draws its objects over it.
  back->depth = 0;
  right->depth = 1;
  right->rect = {0, 0, 1, 1};
  right->clearFlags = Camera::ClearFlags::DepthOnly;
  right->cullingMask = 1 << 8;
  Object* onTop = meshObject("OnTop", "quad", {0, 0, 0}, kRed);
  onTop->setLayer(8);
  // The layer is taken from the lower camera so that the red quad can only come from the one that
  // clears depth alone. If both drew it, the check would prove nothing.
  back->cullingMask = ~(1 << 8);
  px = frame();
  EXPECT_TRUE(near(px.at(160, 120), kRed));
  // The quad covers columns 100 to 219 and rows 60 to 179, so this corner shows what the lower
  // camera left.
  EXPECT_TRUE(near(px.at(20, 20), kGreen));
}

TEST_F(DrawScene, HiddenThingsAreNotDrawn) {
  // Each case hides the quad or the camera in one way. Green at the centre means the camera ran
  // without the quad, and black means that no camera cleared the window.
  struct Case {
    const char* what;
    void (*hide)(Object* camera, Object* quad);
    Color centre;
  };
  const Case cases[] = {
      {"shown", [](Object*, Object*) {}, kRed},
      {"renderer disabled", [](Object*, Object* q) { q->getComponent<MeshRenderer>()->setEnabled(false); }, kGreen},
      {"object inactive", [](Object*, Object* q) { q->setActive(false); }, kGreen},
      {"layer culled", [](Object* c, Object* q) { q->setLayer(3), c->getComponent<Camera>()->cullingMask = ~(1 << 3); }, kGreen},
      {"behind the camera", [](Object*, Object* q) { q->transform()->setPosition({0, 0, -20}); }, kGreen},
      {"no mesh", [](Object*, Object* q) { q->getComponent<MeshRenderer>()->mesh.name.clear(); }, kGreen},
      {"camera disabled", [](Object* c, Object*) { c->getComponent<Camera>()->setEnabled(false); }, kBlack},
      {"camera inactive", [](Object* c, Object*) { c->setActive(false); }, kBlack},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Object* cam = orthoCamera(kGreen);
    Object* quad = meshObject("Quad", "quad", {0, 0, 0}, kRed);
    c.hide(cam, quad);
    PixelBuffer px = frame();
    EXPECT_TRUE(near(px.at(160, 120), c.centre)) << px.at(160, 120).r << " " << px.at(160, 120).g;
    // Both go at once, since a camera or quad left over from one case would decide the centre
    // pixel of the next.
    engine().destroyNow(cam);
    engine().destroyNow(quad);
  }
  // None of these ways of hiding, the empty mesh name included, may log an error; only a name that
  // is not found does, as below.
  EXPECT_TRUE(loggedErrors().empty());
  // A mesh name set by code that names nothing is a fault, reported once with the object.
  orthoCamera(kGreen);
  Object* q = meshObject("Broken", "quad", {0, 0, 0}, kRed);
  q->getComponent<MeshRenderer>()->mesh.name = "no_such_mesh";
  // Two frames are drawn, so an error logged on every frame would give two entries instead of one.
  EXPECT_TRUE(near(frame(2).at(160, 120), kGreen));
  // Stops the test on a wrong count, because the lines below read the first entry.
  ASSERT_EQ(loggedErrors().size(), 1u);
  EXPECT_NE(loggedErrors()[0].find("Broken"), std::string::npos);
  EXPECT_NE(loggedErrors()[0].find("no_such_mesh"), std::string::npos);
}

// A white lit plane filling the view from above, under the given lights.
class Lighting : public RenderTest {
 protected:
  Object* sun = nullptr;
  RenderSettings* settings = nullptr;
  void SetUp() override {
    RenderTest::SetUp();
    if (IsSkipped()) return;
    Object* cam = orthoCamera(kBlack);
    // The camera is 10 m above the ground and looks down, so world x and z map to the screen at
    // 120 pixels per metre.
    cam->transform()->setPosition({0, 10, 0});
    cam->transform()->setEulerAngles({90, 0, 0});  // looking down
    // The last argument makes the plane react to light; tests that leave it out expect the plain
    // colour back.
    Object* ground = meshObject("Ground", "plane", {0, 0, 0}, {1, 1, 1, 1}, false);
    ground->transform()->setLocalScale({2, 1, 2});
    settings = make("Settings")->addComponent<RenderSettings>();
    settings->ambientColor = {0.2f, 0.2f, 0.2f, 1};
    sun = make("Sun");
    sun->transform()->setEulerAngles({90, 0, 0});  // shining straight down
    auto* l = sun->addComponent<Light>();
    l->color = {1, 1, 1, 1};
    // With the ambient 0.2 the sun adds up to 0.7 at most, so no sum is cut off at 1.
    l->intensity = 0.5f;
  }
};

TEST_F(Lighting, AmbientPlusTheSunByItsAngle) {
  struct Case {
    float pitch;  // the sun's angle below the horizon
    float expect;
  };
  // The sun adds its intensity times the sine of its pitch: 0.5 at 90 degrees and 0.25 at 30. From
  // below, at -90, it adds nothing and must not take light away from the ambient.
  for (Case c : {Case{90, 0.7f}, Case{30, 0.2f + 0.5f * 0.5f}, Case{-90, 0.2f}}) {
    SCOPED_TRACE(c.pitch);
    sun->transform()->setEulerAngles({c.pitch, 0, 0});
    PixelBuffer px = frame();
    EXPECT_TRUE(near(px.at(160, 120), {c.expect, c.expect, c.expect, 1}, 0.025f)) << px.at(160, 120).r;
  }
  // Night: a dark ambient and the sun off leave the scene dark.
  settings->ambientColor = {0.05f, 0.05f, 0.1f, 1};
  // With the sun off the white ground shows exactly the ambient colour.
  sun->getComponent<Light>()->setEnabled(false);
  PixelBuffer px = frame();
  EXPECT_TRUE(near(px.at(160, 120), {0.05f, 0.05f, 0.1f, 1}, 0.02f));
}

TEST_F(Lighting, APointLightReachesOnlyItsRange) {
  // The sun is switched off so that what exceeds the ambient comes from the lamp alone.
  sun->getComponent<Light>()->setEnabled(false);
  Object* lamp = make("Lamp");
  lamp->transform()->setPosition({0, 1, 0});
  auto* l = lamp->addComponent<Light>();
  l->type = Light::Type::Point;
  l->range = 4;
  l->intensity = 1;
  l->color = {1, 1, 1, 1};
  PixelBuffer px = frame();
  // 1 m below the lamp: (1 - 1/4)^2 of its light on top of the ambient 0.2.
  EXPECT_NEAR(px.at(160, 120).r, 0.2f + 0.5625f, 0.03f);
  l->range = 0.5f;  // shorter than the lamp's height: nothing reached
  px = frame();
  EXPECT_TRUE(near(px.at(160, 120), {0.2f, 0.2f, 0.2f, 1}, 0.02f));
  // Light from a spot only within its cone.
  l->type = Light::Type::Spot;
  l->range = 5;
  // The corner sampled below is about 1.6 m from the axis and 1.9 m from the lamp. That is within
  // the range of 5 but some 58 degrees off the axis, so only the cone can keep it dark.
  l->spotAngle = 30;
  lamp->transform()->setEulerAngles({90, 0, 0});
  lamp->transform()->setPosition({0, 1, 0});
  px = frame();
  // By the same falloff the centre would get (1 - 1/5)^2 = 0.64 on top of 0.2; the bound is loose
  // to leave room for how the cone fades.
  EXPECT_GT(px.at(160, 120).r, 0.6f);
  EXPECT_TRUE(near(px.at(5, 5), {0.2f, 0.2f, 0.2f, 1}, 0.02f)) << "outside the cone";
}

TEST_F(DrawScene, FogTurnsFarThingsIntoTheFogColour) {
  Object* cam = make("Camera");
  auto* c = cam->addComponent<Camera>();
  c->clearFlags = Camera::ClearFlags::SolidColor;
  c->clearColor = kBlack;
  // The far plane has to lie beyond the quad at 500 m, or the quad would be clipped and the black
  // clear colour would show.
  c->farClip = 2000;
  auto* fog = make("Settings")->addComponent<RenderSettings>();
  fog->fog = true;
  fog->fogColor = {0.5f, 0.6f, 0.7f, 1};
  fog->fogStart = 20;
  // Between start and end the fog thickens; the quads at 10 m and 500 m lie outside both limits,
  // so they show no fog and nothing but fog.
  fog->fogEnd = 200;
  // The left half of the view 10 m away, the right half 500 m away.
  Object* nearQuad = meshObject("Near", "quad", {-2, 0, 10}, kRed);
  // Seen at 10 m the quad covers roughly columns 77 to 159, which includes the sampled column 100.
  nearQuad->transform()->setLocalScale({4, 4, 1});
  Object* farQuad = meshObject("Far", "quad", {200, 0, 500}, kRed);
  // At 500 m the view reaches about 385 m to the side and 289 m up, so 400 x 600 fills its right
  // half.
  farQuad->transform()->setLocalScale({400, 600, 1});
  PixelBuffer px = frame();
  EXPECT_TRUE(near(px.at(100, 120), kRed)) << "inside the fog's start";
  EXPECT_TRUE(near(px.at(170, 120), {0.5f, 0.6f, 0.7f, 1})) << "past the fog's end";
  fog->fogMode = FogMode::Exponential;
  fog->fogDensity = 0.004f;
  px = frame();
  // The pixel's distance: its ray meets the far quad at z = 500.
  float x = ((170 + 0.5f) / 160 - 1) * 500 * std::tan(30 * math::kDeg2Rad) * kAspect;
  // The fog goes by the straight distance to the camera, not by z: x is about 25 m, the distance
  // about 500.6 m and f about 0.135.
  float f = std::exp(-0.004f * std::sqrt(x * x + 500 * 500));
  // Red is what remains of the quad plus the fog's share, 0.135 + 0.5 * 0.865, or about 0.57. The
  // quad has no green, so the next line expects the fog's share alone, about 0.52.
  EXPECT_NEAR(px.at(170, 120).r, 1 * f + 0.5f * (1 - f), 0.03f);
  EXPECT_NEAR(px.at(170, 120).g, 0.6f * (1 - f), 0.03f);
}

TEST_F(DrawScene, TextureOffsetAndScaleMoveTheTexture) {
  // Four texels: red, red, green, green.
  Texture::add("test_halves", 4, 1, {255, 0, 0, 255, 255, 0, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255});
  orthoCamera(kBlack);
  Object* q = meshObject("Belt", "quad", {0, 0, 0}, {1, 1, 1, 1});
  // The quad fills the view, so column 80 reads the texture at u 0.25 and column 240 at 0.75, each
  // in the middle of one colour.
  q->transform()->setLocalScale({2 * kAspect, 2, 1});
  auto* r = q->getComponent<MeshRenderer>();
  r->texture.name = "test_halves";
  PixelBuffer px = frame();
  EXPECT_TRUE(near(px.at(80, 120), kRed));
  EXPECT_TRUE(near(px.at(240, 120), kGreen));
  // Column 240 now reads at 1.25, which has to wrap round to 0.25 to come out red.
  r->setTextureOffset("_MainTex", {0.5f, 0});
  px = frame();
  EXPECT_TRUE(near(px.at(80, 120), kGreen));
  EXPECT_TRUE(near(px.at(240, 120), kRed));
  // The offset was set through the setter and is reset through the field, so both must reach the
  // same value. If 0.5 stayed, column 240 would read at 0.875 and be green.
  r->textureOffset = {0, 0};
  r->textureScale = {0.5f, 1};  // only the red half stretched over the quad
  px = frame();
  // Column 240 reads at 0.75 * 0.5 = 0.375, inside the red half; unscaled it would be green.
  EXPECT_TRUE(near(px.at(240, 120), kRed, 0.05f));
}

TEST_F(DrawScene, TranslucentMeshesBlendOverWhatIsBehind) {
  orthoCamera(kBlack);
  Object* back = meshObject("Back", "quad", {0, 0, 2}, kRed);
  back->transform()->setLocalScale({4, 4, 1});
  // An alpha below 1 makes this one blend: half its blue over half the red behind it gives (0.5,
  // 0, 0.5).
  meshObject("Glass", "quad", {0, 0, 0}, {0, 0, 1, 0.5f});
  PixelBuffer px = frame();
  EXPECT_TRUE(near(px.at(160, 120), {0.5f, 0, 0.5f, 1}, 0.03f));
  // This corner is outside the one metre glass, so the red there must be unchanged.
  EXPECT_TRUE(near(px.at(10, 10), kRed));
}

TEST_F(DrawScene, SpritesFaceTheirWayOrTheCamera) {
  orthoCamera(kBlack);
  Object* o = make("Coin");
  auto* s = o->addComponent<SpriteRenderer>();
  s->color = kGreen;
  // One metre across is 120 pixels, so the centre is well inside the sprite.
  s->size = {1, 1};
  PixelBuffer px = frame();
  EXPECT_TRUE(near(px.at(160, 120), kGreen));
  // Turned edge-on it vanishes, unless it turns to face the camera.
  o->transform()->setEulerAngles({0, 90, 0});
  px = frame();
  EXPECT_TRUE(near(px.at(160, 120), kBlack));
  s->billboard = true;
  px = frame();
  EXPECT_TRUE(near(px.at(160, 120), kGreen));
  s->setEnabled(false);
  px = frame();
  EXPECT_TRUE(near(px.at(160, 120), kBlack));
}

TEST_F(DrawScene, ParticlesShowOnlyWhilePlaying) {
  // The view is now 12 m high, 20 pixels per metre, which leaves room for the particles to spread.
  orthoCamera(kBlack)->getComponent<Camera>()->orthographicSize = 6;
  Object* o = make("Confetti");
  auto* ps = o->addComponent<ParticleSystem>();
  ps->preset = ParticleSystem::Preset::Confetti;
  // Set before the first frame, so that the three frames below run without the effect starting by
  // itself.
  ps->playOnAwake = false;
  auto lit = [](const PixelBuffer& px) {
    return countPixels(px, 0, 0, px.width, px.height, [](Color c) { return c.r + c.g + c.b > 0.3f; });
  };
  EXPECT_EQ(lit(frame(3)), 0);
  ps->play();
  // Ten frames give the particles time to appear and spread. The pixels and the renderer's own
  // count are both checked, so particles that are counted but not visible would fail.
  EXPECT_GT(lit(frame(10)), 200);
  EXPECT_GT(Renderer::get().stats().particles, 50);
  ps->clear();
  ps->stop();
  // Two more frames must stay dark, so neither remaining nor newly emitted particles may show.
  EXPECT_EQ(lit(frame(2)), 0);
}

TEST_F(DrawScene, BlobShadowsDarkenTheGroundBelow) {
  Object* cam = orthoCamera(kBlack);
  cam->transform()->setPosition({0, 10, 0});
  cam->transform()->setEulerAngles({90, 0, 0});
  meshObject("Ground", "plane", {0, 0, 0}, {1, 1, 1, 1});
  // It has no mesh of its own, so a darker centre can only be the shadow.
  Object* thing = make("Thing");
  thing->transform()->setPosition({0, 2, 0});
  auto* shadow = thing->addComponent<BlobShadow>();
  // The radius is 96 pixels on screen; the corner checked below is about 1.5 m from the centre and
  // has to stay white.
  shadow->radius = 0.8f;
  shadow->opacity = 0.6f;
  PixelBuffer px = frame();
  // At full opacity the white ground would drop to 0.4; the bound allows for a softer or fainter
  // shadow.
  EXPECT_LT(px.at(160, 120).r, 0.7f);
  EXPECT_TRUE(near(px.at(10, 10), {1, 1, 1, 1}));
  // Too high above the ground: no shadow.
  thing->transform()->setPosition({0, 80, 0});
  px = frame();
  EXPECT_TRUE(near(px.at(160, 120), {1, 1, 1, 1}));
}

TEST_F(DrawScene, TheSkyGradientTurnsWithItsRotation) {
  Object* cam = make("Camera");
  // With 90 degrees the view reaches 45 degrees up and down, so the middle row is the horizon and
  // the outer rows are well into the sky and the ground.
  cam->addComponent<Camera>()->fieldOfView = 90;
  auto* rs = make("Settings")->addComponent<RenderSettings>();
  rs->skyTopColor = {0, 0, 1, 1};
  rs->skyHorizonColor = {1, 1, 1, 1};
  rs->skyGroundColor = {0, 1, 0, 1};
  // Clouds would mix white into the gradient and upset the colour comparisons.
  rs->clouds = false;
  PixelBuffer px = frame();
  Color top = px.at(160, 238), bottom = px.at(160, 2), middle = px.at(160, 120);
  EXPECT_GT(top.b, top.r + 0.2f) << "bluer up high";
  EXPECT_GT(bottom.g, bottom.r + 0.5f) << "ground colour below the horizon";
  EXPECT_GT(middle.r, 0.9f) << "white at the horizon";
  // Clouds and the panorama turn with the sky material's "_Rotation".
  rs->clouds = true;
  // Tilted up 40 degrees, the view runs from about 5 degrees below the horizon to 85 above, so it
  // is nearly all sky.
  cam->transform()->setEulerAngles({-40, 0, 0});
  PixelBuffer a = frame();
  rs->skyMaterial().setFloat("_Rotation", 90);
  PixelBuffer b = frame();
  int differ = 0;
  for (int y = 0; y < kHeight; y += 4)
    for (int x = 0; x < kWidth; x += 4) differ += colorDistance(a.at(x, y), b.at(x, y)) > 0.05f ? 1 : 0;
  // Every fourth pixel each way gives 80 x 60 = 4800 samples; about one in a hundred has to
  // change.
  EXPECT_GT(differ, 50);
}

TEST_F(DrawScene, WorldTextDrawsItsGlyphs) {
  orthoCamera(kBlack);
  Object* o = make("Sign");
  // With the MiddleLeft anchor the line starts near column 40 and is centred on row 120.
  o->transform()->setPosition({-1, 0, 0});
  auto* t = o->addComponent<TextMesh>();
  t->text = "HELLO";
  t->color = {1, 1, 1, 1};
  t->characterSize = 0.5f;
  t->anchor = TextAnchor::MiddleLeft;
  auto lit = [](const PixelBuffer& px) {
    return countPixels(px, 0, 0, px.width, px.height, [](Color c) { return c.r > 0.5f; });
  };
  PixelBuffer px = frame();
  // The band reaches 35 rows either side of row 120 over the full width, so the equality below
  // checks the height of the text and not its start.
  int inside = countPixels(px, 0, 85, 320, 155, [](Color c) { return c.r > 0.5f; });
  EXPECT_GT(inside, 300);
  EXPECT_EQ(inside, lit(px)) << "the line sits on the anchor";
}

}  // namespace
}  // namespace aero::test
