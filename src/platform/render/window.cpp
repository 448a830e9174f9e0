#include "platform/render/window.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <sys/prctl.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/core/log.h"
#include "platform/device/device.h"
#include "platform/input/input.h"

// The one place the PNG writer is compiled; static so no other module's copy can clash.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace aero {
namespace {

double seconds() {
  return static_cast<double>(SDL_GetPerformanceCounter()) /
         static_cast<double>(SDL_GetPerformanceFrequency());
}

void fail(std::string* error, const std::string& message) {
  if (error) *error = message;
}

}  // namespace

// ---- pixels -----------------------------------------------------------------------------------

Color PixelBuffer::at(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
  const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

bool PixelBuffer::writePng(const std::filesystem::path& path) const {
  if (empty()) {
    logError("screenshot " + path.string() + ": there is no frame to write");
    return false;
  }
  const int stride = width * 4;
  // PNG rows run top to bottom.
  std::vector<std::uint8_t> flipped(rgba.size());
  for (int y = 0; y < height; ++y)
    std::copy_n(&rgba[static_cast<std::size_t>(height - 1 - y) * stride], stride,
                &flipped[static_cast<std::size_t>(y) * stride]);
  if (!stbi_write_png(path.string().c_str(), width, height, 4, flipped.data(), stride)) {
    logError("screenshot " + path.string() + ": the file could not be written");
    return false;
  }
  return true;
}

// ---- window -----------------------------------------------------------------------------------

Window::~Window() { close(); }

bool Window::open(const WindowOptions& options, std::string* error) {
  close();
  closeRequested_ = false;
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      fail(error, std::string("no video: ") + SDL_GetError());
      return false;
    }
    ownsVideo_ = true;
  }
  // Gamepads are optional: a failure here only means none will be seen.
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);

  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  int w = std::max(1, options.width), h = std::max(1, options.height);
  windowedWidth_ = w;
  windowedHeight_ = h;
  window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             w, h, flags);
  if (!window_) {
    fail(error, std::string("the window could not be created: ") + SDL_GetError());
    close();
    return false;
  }
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    fail(error, std::string("no OpenGL 3.3 core context: ") + SDL_GetError());
    close();
    return false;
  }
  SDL_GL_MakeCurrent(window_, context_);
  if (epoxy_gl_version() < 33) {
    fail(error, "OpenGL 3.3 is required, the driver offers " +
                    std::to_string(epoxy_gl_version() / 10) + "." +
                    std::to_string(epoxy_gl_version() % 10));
    close();
    return false;
  }
  setVsync(options.vsync);
  // The frame hold sleeps to a due time; the default 50 us of timer slack would make every
  // frame that late, and the spacing of frames uneven.
  prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
  keepLastFrame_ = options.keepLastFrame;

  device::applyScreenSleep();
  followDeviceOrientation();
  followDeviceFullscreen();
  if (device::orientation() == device::Orientation::Portrait) setPortrait(true);
  syncScreenSize();
  clock_.due = lastReturn_ = seconds();
  return true;
}

void Window::close() {
  if (context_) {
    if (keptFbo_) glDeleteFramebuffers(1, &keptFbo_);
    if (keptColor_) glDeleteRenderbuffers(1, &keptColor_);
    keptFbo_ = keptColor_ = 0;
    hasKept_ = false;
    SDL_GL_DeleteContext(context_);
    context_ = nullptr;
  }
  if (window_) {
    device::setOrientationListener({});
    device::setFullscreenListener({});
    SDL_DestroyWindow(window_);
    window_ = nullptr;
  }
  if (ownsVideo_) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    ownsVideo_ = false;
  }
}

void Window::makeCurrent() {
  if (window_ && context_) SDL_GL_MakeCurrent(window_, context_);
}

int Window::width() const {
  int w = 0;
  if (window_) SDL_GetWindowSize(window_, &w, nullptr);
  return w;
}

int Window::height() const {
  int h = 0;
  if (window_) SDL_GetWindowSize(window_, nullptr, &h);
  return h;
}

int Window::drawableWidth() const {
  int w = 0;
  if (window_) SDL_GL_GetDrawableSize(window_, &w, nullptr);
  return w;
}

int Window::drawableHeight() const {
  int h = 0;
  if (window_) SDL_GL_GetDrawableSize(window_, nullptr, &h);
  return h;
}

void Window::setTitle(const std::string& title) {
  if (window_) SDL_SetWindowTitle(window_, title.c_str());
}

void Window::setSize(int width, int height) {
  if (!window_ || width <= 0 || height <= 0) return;
  SDL_SetWindowSize(window_, width, height);
  syncScreenSize();
}

void Window::setFullscreen(bool on) {
  if (!window_ || on == fullscreen()) return;
  if (on) SDL_GetWindowSize(window_, &windowedWidth_, &windowedHeight_);
  SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  // Without a window manager nothing gives the window its size back.
  if (!on) SDL_SetWindowSize(window_, windowedWidth_, windowedHeight_);
  syncScreenSize();
}

bool Window::fullscreen() const {
  return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

void Window::setPortrait(bool portrait) {
  if (!window_ || fullscreen()) return;
  int w = width(), h = height();
  if ((h > w) == portrait || w == h) return;
  float nw = static_cast<float>(h), nh = static_cast<float>(w);
  SDL_Rect usable;
  int display = SDL_GetWindowDisplayIndex(window_);
  if (display >= 0 && SDL_GetDisplayUsableBounds(display, &usable) == 0 && usable.w > 0 && usable.h > 0) {
    float fit = std::min({1.0f, 0.95f * static_cast<float>(usable.w) / nw, 0.95f * static_cast<float>(usable.h) / nh});
    nw *= fit;
    nh *= fit;
  }
  SDL_SetWindowSize(window_, std::max(1, static_cast<int>(nw)), std::max(1, static_cast<int>(nh)));
  syncScreenSize();
}

void Window::followDeviceOrientation() {
  device::setOrientationListener([this](device::Orientation o) {
    if (o == device::Orientation::Portrait)
      setPortrait(true);
    else if (o == device::Orientation::LandscapeLeft || o == device::Orientation::LandscapeRight)
      setPortrait(false);
  });
}

void Window::followDeviceFullscreen() {
  if (device::fullscreen() && !fullscreen()) setFullscreen(true);
  device::setFullscreenListener([this](bool on) { setFullscreen(on); });
}

void Window::syncScreenSize() {
  int w = drawableWidth(), h = drawableHeight();
  Input& in = Input::get();
  if (w > 0 && h > 0 && (in.screenWidth() != w || in.screenHeight() != h)) in.setScreenSize(w, h);
}

bool Window::pollEvents(const std::function<void(const SDL_Event&)>& onEvent) {
  if (!window_) return false;
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) {
    if (ev.type == SDL_QUIT) closeRequested_ = true;
    if (ev.type == SDL_WINDOWEVENT && ev.window.event == SDL_WINDOWEVENT_CLOSE &&
        ev.window.windowID == SDL_GetWindowID(window_))
      closeRequested_ = true;
    if (onEvent) onEvent(ev);
  }
  // Input takes window-sized resizes from the events; the drawable size is what is drawn.
  syncScreenSize();
  return !closeRequested_;
}

void Window::setVsync(bool on) {
  if (!context_) return;
  // Adaptive vsync first, then plain; a driver that refuses both runs on the frame cap alone.
  if (on && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
  if (!on) SDL_GL_SetSwapInterval(0);
}

void Window::keepFrame() {
  int w = drawableWidth(), h = drawableHeight();
  if (w <= 0 || h <= 0) return;
  if (!keptFbo_ || w != keptWidth_ || h != keptHeight_) {
    if (!keptFbo_) glGenFramebuffers(1, &keptFbo_);
    if (!keptColor_) glGenRenderbuffers(1, &keptColor_);
    glBindRenderbuffer(GL_RENDERBUFFER, keptColor_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, keptFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, keptColor_);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    keptWidth_ = w;
    keptHeight_ = h;
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, keptFbo_);
  glDisable(GL_SCISSOR_TEST);
  glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  hasKept_ = true;
}

void Window::swap() {
  if (!window_) return;
  if (keepLastFrame_) keepFrame();
  // The frame is drawn to the end first, the rest of its period slept, and only then shown: so
  // frames reach the screen a period apart however long each took to draw. Shown as soon as
  // drawn, every change in drawing time would shift one frame against its neighbours.
  glFinish();
  lastSleep_ = 0;
  // Without a requested rate the loop still aims for the desktop's usual 60: vsync alone
  // cannot be trusted to pace it (a virtual display has none), and a loop that spins
  // would race the props that move a fixed amount per frame.
  const int requested = device::targetFrameRate();
  const int fps = requested > 0 ? requested : kUnrequestedFrameRate;
  const double period = 1.0 / fps - kPresentLead;
  const double start = seconds();
  const double rest = clock_.restBefore(start, period);
  if (rest > 0) {
    // The thread may wake late from a sleep on a busy machine: the last millisecond is waited
    // out awake, so the frame goes to the display on time.
    constexpr double kAwake = 0.001;
    if (rest > kAwake) std::this_thread::sleep_for(std::chrono::duration<double>(rest - kAwake));
    while (seconds() < start + rest) std::this_thread::yield();
    lastSleep_ = rest;
  }
  presentedAt_ = seconds();
  clock_.shown(presentedAt_, period);
  SDL_GL_SwapWindow(window_);
  const double now = seconds();
  lastPresent_ = now - presentedAt_;
  lastWork_ = std::max(0.0, now - lastReturn_ - lastSleep_);
  lastReturn_ = now;
}

namespace {

PixelBuffer readFramebuffer(unsigned fbo, int w, int h) {
  PixelBuffer out;
  if (w <= 0 || h <= 0) return out;
  out.width = w;
  out.height = h;
  out.rgba.resize(static_cast<std::size_t>(w) * h * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
  glReadBuffer(fbo ? GL_COLOR_ATTACHMENT0 : GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // The default framebuffer may have no alpha channel; a screenshot is opaque.
  for (std::size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
  return out;
}

}  // namespace

PixelBuffer Window::readPixels() const {
  if (!context_) return {};
  return readFramebuffer(0, drawableWidth(), drawableHeight());
}

PixelBuffer Window::lastFrame() const {
  if (!context_) return {};
  if (hasKept_) return readFramebuffer(keptFbo_, keptWidth_, keptHeight_);
  return readPixels();
}

bool Window::writePng(const std::filesystem::path& path) const {
  if (!context_) {
    logError("screenshot " + path.string() + ": there is no window");
    return false;
  }
  return lastFrame().writePng(path);
}

}  // namespace aero
