/*
 * Lends one window to the rendering tests and turns frames into pixels they can check. Display
 * makes a single attempt to start the X server and open the window, and keeps either the window or
 * the reason for the failure. RenderTest::SetUp borrows that window, skips the test if there is
 * none, and otherwise restores its size and attaches the renderer. frame() then steps the world
 * and reads back the last picture, while the object helpers fill the scene. Display keeps
 * ownership and closes everything when the test program ends.
 */
#include "render/render_fixture.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "render/xvfb.h"

namespace aero::test {
namespace {

constexpr int kWindowWidth = 320, kWindowHeight = 240;

// The X server and window shared by every test of the process.
class Display : public ::testing::Environment {
 public:
  static Display& get() {
    static Display* d = [] {
      auto* env = new Display();
      ::testing::AddGlobalTestEnvironment(env);  // gtest owns it and calls TearDown at the end
      return env;
    }();
    return *d;
  }

  Window* window() {
    // A failed attempt is remembered too: later calls return null at once and reason() still tells
    // why, so no test waits for another start.
    if (tried_) return window_.get();
    tried_ = true;
    if (!xvfb_.start()) {
      reason_ = "no X server: " + xvfb_.failure();
      return nullptr;
    }
    auto w = std::make_unique<Window>();
    WindowOptions o;
    o.width = kWindowWidth;
    o.height = kWindowHeight;
    o.hidden = false;
    o.vsync = false;
    o.keepLastFrame = true;
    std::string error;
    if (!w->open(o, &error)) {
      reason_ = "no GL window under Xvfb: " + error;
      xvfb_.stop();
      return nullptr;
    }
    window_ = std::move(w);
    return window_.get();
  }
  const std::string& reason() const { return reason_; }

  void TearDown() override {
    if (window_) {
      // The renderer lets go of the window while it is still open, and the X server stops last
      // because the window lives on it.
      Renderer::get().detach();
      window_->close();
      window_.reset();
    }
    xvfb_.stop();
  }

 private:
  Xvfb xvfb_;
  std::unique_ptr<Window> window_;
  bool tried_ = false;
  std::string reason_;
};

}  // namespace

float colorDistance(const Color& a, const Color& b) {
  return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

void RenderTest::SetUp() {
  EngineTest::SetUp();
  window_ = Display::get().window();
  if (!window_) GTEST_SKIP() << Display::get().reason();
  if (window_->width() != kWidth || window_->height() != kHeight) {
    window_->setSize(kWidth, kHeight);
    window_->swap();  // the GL drawable follows the window at the next presentation
  }
  window_->pollEvents();
  window_->followDeviceOrientation();
  window_->syncScreenSize();
  Renderer::get().attach(*window_);
}

PixelBuffer RenderTest::frame(int frames) {
  PixelBuffer out;
  for (int i = 0; i < frames; ++i) {
    window_->pollEvents();
    step(1);
    // Only the last frame is read back, which spares the others the cost; with `frames` at 0 the
    // loop never runs and a default PixelBuffer comes back.
    if (i + 1 == frames) out = window_->readPixels();
    window_->swap();
  }
  return out;
}

Object* RenderTest::orthoCamera(const Color& clear, float depth) {
  Object* o = make("Camera");
  o->transform()->setPosition({0, 0, -10});
  auto* c = o->addComponent<Camera>();
  c->orthographic = true;
  c->orthographicSize = 1;
  c->clearFlags = Camera::ClearFlags::SolidColor;
  c->clearColor = clear;
  c->depth = depth;
  return o;
}

Object* RenderTest::meshObject(const std::string& name, const std::string& mesh, const Vec3& position,
                               const Color& color, bool unlit) {
  Object* o = make(name);
  o->transform()->setPosition(position);
  auto* r = o->addComponent<MeshRenderer>();
  r->mesh.name = mesh;
  r->color = color;
  r->unlit = unlit;
  return o;
}

}  // namespace aero::test
