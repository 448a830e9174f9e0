// The window: its drawable and Input's screen size, the portrait shape, fullscreen, read-back
// orientation, PNG screenshots of the last frame shown, closing, and running without a renderer.

#include <SDL.h>
#include <epoxy/gl.h>
#include <unistd.h>

#include <filesystem>

#include "platform/device/device.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "render/render_fixture.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>

namespace aero::test {
namespace {

using WindowTest = RenderTest;

const Color kRed{1, 0, 0, 1}, kBlue{0, 0, 1, 1};

TEST_F(WindowTest, TheDrawableIsInputsScreen) {
  EXPECT_EQ(window().drawableWidth(), kWidth);
  EXPECT_EQ(window().drawableHeight(), kHeight);
  EXPECT_EQ(Input::get().screenWidth(), kWidth);
  EXPECT_EQ(Input::get().screenHeight(), kHeight);
  // The engine's reset puts Input back to its default; the window's sync brings it back.
  Input::get().setScreenSize(1280, 720);
  window().pollEvents();
  EXPECT_EQ(Input::get().screenWidth(), kWidth);
}

TEST_F(WindowTest, PixelsReadBackFromTheBottomLeft) {
  orthoCamera(kBlue);
  Object* q = meshObject("Low", "quad", {0, -0.5f, 0}, kRed);
  q->transform()->setLocalScale({4, 1, 1});
  PixelBuffer px = frame();
  EXPECT_LT(colorDistance(px.at(160, 20), kRed), 0.02f);
  EXPECT_LT(colorDistance(px.at(160, 220), kBlue), 0.02f);
  EXPECT_EQ(px.at(-1, 0), (Color{0, 0, 0, 0}));
  EXPECT_EQ(px.at(kWidth, 0), (Color{0, 0, 0, 0}));
}

TEST_F(WindowTest, ScreenshotsAreThePngOfTheLastFrameShown) {
  orthoCamera(kBlue);
  Object* q = meshObject("Low", "quad", {0, -0.5f, 0}, kRed);
  q->transform()->setLocalScale({4, 1, 1});
  frame();  // drawn and presented: the window keeps it
  // Drawing more without presenting does not change the screenshot.
  glClearColor(0, 1, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  auto path = std::filesystem::temp_directory_path() / ("aero-shot-" + std::to_string(::getpid()) + ".png");
  ASSERT_TRUE(window().writePng(path));
  int w = 0, h = 0, n = 0;
  unsigned char* data = stbi_load(path.string().c_str(), &w, &h, &n, 4);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(w, kWidth);
  EXPECT_EQ(h, kHeight);
  // PNG rows run top down: the first row is the blue top of the screen.
  auto at = [&](int x, int row) { return Color{data[(row * w + x) * 4] / 255.0f, data[(row * w + x) * 4 + 1] / 255.0f,
                                               data[(row * w + x) * 4 + 2] / 255.0f, 1}; };
  EXPECT_LT(colorDistance(at(160, 5), kBlue), 0.02f);
  EXPECT_LT(colorDistance(at(160, h - 5), kRed), 0.02f);
  EXPECT_EQ(data[3], 255);
  stbi_image_free(data);
  std::filesystem::remove(path);
  // An unwritable path is a logged error, not a crash.
  EXPECT_FALSE(window().writePng("/no/such/folder/shot.png"));
  EXPECT_FALSE(loggedErrors().empty());
}

TEST_F(WindowTest, PortraitTurnsTheWindowsShapeAndInputFollows) {
  device::setOrientation(device::Orientation::Portrait);
  window().swap();
  window().pollEvents();
  EXPECT_EQ(window().width(), kHeight);
  EXPECT_EQ(window().height(), kWidth);
  EXPECT_EQ(Input::get().screenWidth(), kHeight);
  EXPECT_EQ(Input::get().screenHeight(), kWidth);
  EXPECT_TRUE(window().portrait());
  // The frame fills the new shape.
  orthoCamera(kBlue);
  PixelBuffer px = frame();
  EXPECT_EQ(px.width, kHeight);
  EXPECT_EQ(px.height, kWidth);
  EXPECT_LT(colorDistance(px.at(kHeight - 2, kWidth - 2), kBlue), 0.02f);
  // Asking again changes nothing; landscape turns it back.
  window().setPortrait(true);
  EXPECT_EQ(window().width(), kHeight);
  device::setOrientation(device::Orientation::LandscapeLeft);
  window().swap();
  window().pollEvents();
  EXPECT_EQ(window().width(), kWidth);
  EXPECT_EQ(Input::get().screenWidth(), kWidth);
}

// The settings panel asks the device; the window follows, and comes back to its size.
TEST_F(WindowTest, FullscreenFollowsTheDevicesRequest) {
  window().followDeviceFullscreen();  // the engine's reset dropped the device's listener
  ASSERT_FALSE(window().fullscreen());
  device::setFullscreen(true);
  EXPECT_TRUE(window().fullscreen());
  device::setFullscreen(false);
  EXPECT_FALSE(window().fullscreen());
  window().pollEvents();
  EXPECT_EQ(window().width(), kWidth);
  EXPECT_EQ(window().height(), kHeight);
  EXPECT_EQ(Input::get().screenWidth(), kWidth);
}

// A clear is far quicker than a frame at 60 or 30 a second, so a swap sleeps out the rest;
// without a requested rate the window still paces the loop instead of spinning.
TEST_F(WindowTest, SwapsHoldTheTargetFrameRateAndSixtyWithoutOne) {
  const struct {
    int requested;
    double period;
  } cases[] = {{device::kDefaultFrameRate, 1.0 / Window::kUnrequestedFrameRate}, {30, 1.0 / 30}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.requested);
    device::setTargetFrameRate(c.requested);
    window().swap();
    // A busy machine may take a frame's time away now and then; one of a few swaps sleeps.
    double slept = 0;
    for (int i = 0; i < 5 && slept == 0; ++i) {
      glClear(GL_COLOR_BUFFER_BIT);
      window().swap();
      slept = window().lastSleep();
    }
    EXPECT_GT(slept, 0);
    EXPECT_LE(slept, c.period);
  }
  device::setTargetFrameRate(device::kDefaultFrameRate);
}

TEST_F(WindowTest, ClosingTheWindowEndsThePollingLoop) {
  int quits = 0;
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  Window second;
  WindowOptions o;
  o.width = 64;
  o.height = 64;
  o.hidden = true;
  std::string error;
  ASSERT_TRUE(second.open(o, &error)) << error;
  EXPECT_FALSE(second.pollEvents([&](const SDL_Event& e) { quits += e.type == SDL_QUIT; }));
  EXPECT_EQ(quits, 1);
  EXPECT_TRUE(second.closeRequested());
  second.close();
  EXPECT_FALSE(second.isOpen());
  window().makeCurrent();
  EXPECT_TRUE(window().pollEvents());
}

TEST_F(WindowTest, WithoutTheRendererFramesRunAndDrawNothing) {
  Renderer::get().detach();
  EXPECT_FALSE(Renderer::get().attached());
  orthoCamera(kBlue);
  meshObject("Quad", "quad", {0, 0, 0}, kRed);
  auto* ps = make("Fx")->addComponent<ParticleSystem>();
  ps->preset = ParticleSystem::Preset::Smoke;
  glClearColor(0, 1, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  step(30, 0.05);
  EXPECT_GT(ps->particleCount(), 0) << "the simulation does not need the renderer";
  EXPECT_LT(colorDistance(window().readPixels().at(160, 120), {0, 1, 0, 1}), 0.02f);
  EXPECT_TRUE(loggedErrors().empty());
}

}  // namespace
}  // namespace aero::test
