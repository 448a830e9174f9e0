#pragma once
// The desktop window: SDL2 with an OpenGL 3.3 core context (functions loaded by libepoxy),
// resizable, optionally fullscreen, high-DPI aware (the GL viewport is the drawable size), vsync
// on by default and the device's target frame rate honoured by sleeping the rest of each frame.
//
// Headless runs never create one. Nothing here touches SDL or GL before open().
//
// The windowed loop the runner drives:
//   Window w; if (!w.open(options, &error)) ...;
//   Renderer::get().attach(w);
//   while (w.pollEvents([](const SDL_Event& e) { Input::get().handleSdlEvent(e); })) {
//     Engine::get().frame(dt);   // phase 10 draws into the back buffer
//     w.swap();
//   }
//   w.writePng("shot.png");      // the last frame shown (keepLastFrame) or the back buffer

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/frame_clock.h"

union SDL_Event;
struct SDL_Window;

namespace aero {

struct WindowOptions {
  std::string title = "Aerodrome";
  int width = 1280;   // window size in screen coordinates
  int height = 720;
  bool fullscreen = false;  // desktop-sized, borderless
  bool vsync = true;
  bool hidden = false;      // tests and benchmarks: never mapped on screen
  // Copy each frame aside before it is presented, so writePng() can save the frame last shown
  // after swap() (the back buffer is undefined then). Costs one blit per frame.
  bool keepLastFrame = false;
};

// RGBA8 pixels, rows bottom to top (the screen convention: origin bottom-left).
struct PixelBuffer {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;

  bool empty() const { return width <= 0 || height <= 0; }
  // The pixel at (x, y) from the bottom-left; out of range reads as transparent black.
  Color at(int x, int y) const;
  // Writes a PNG (rows flipped to the file's top-down order); false with a logged error.
  bool writePng(const std::filesystem::path& path) const;
};

class Window {
 public:
  Window() = default;
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Creates the window and its GL context and makes the context current. False with the
  // reason in `error` when there is no display or no OpenGL 3.3.
  bool open(const WindowOptions& options, std::string* error = nullptr);
  void close();
  bool isOpen() const { return window_ != nullptr; }
  // Makes this window's GL context the current one (after another window took it).
  void makeCurrent();

  // Window size in screen coordinates, and the drawable (GL) size in pixels.
  int width() const;
  int height() const;
  int drawableWidth() const;
  int drawableHeight() const;

  void setTitle(const std::string& title);
  void setSize(int width, int height);
  void setFullscreen(bool fullscreen);
  bool fullscreen() const;
  // Gives the window a portrait (taller than wide) or landscape shape by swapping its sides
  // when the shape does not match; shrunk to fit the display when needed. Fullscreen windows
  // keep their shape.
  void setPortrait(bool portrait);
  bool portrait() const { return height() > width(); }
  // Connects the device's orientation to setPortrait (open() does it; the device forgets its
  // listener when the engine is reset).
  void followDeviceOrientation();
  // Connects the device's fullscreen request to setFullscreen (open() does it, after taking
  // the device's request as its own start state when that asks for fullscreen).
  void followDeviceFullscreen();

  // Pumps the SDL queue, handing every event to `onEvent`; then makes Input's screen size the
  // drawable size. False once the window was closed (the caller ends its loop).
  bool pollEvents(const std::function<void(const SDL_Event&)>& onEvent = {});
  bool closeRequested() const { return closeRequested_; }
  // Makes Input's screen size the drawable size now (after a resize done by code, or after the
  // engine was reset).
  void syncScreenSize();

  // The frame rate swap() holds when the device has no target.
  static constexpr int kUnrequestedFrameRate = 60;
  // How far ahead of each period the hold ends. The present that follows the hand-over varies
  // by a few tenths of a millisecond (a copy to a virtual display), so a hold of exactly the
  // period would show one frame in ten a little later than the display's refresh; with vsync
  // the swap's own wait takes up the lead and the refresh paces the frames exactly.
  static constexpr double kPresentLead = 0.0004;
  // Finishes the frame's drawing, sleeps what is left of its period (less kPresentLead) at the
  // device's target frame rate (kUnrequestedFrameRate when it has none) on FrameClock's
  // schedule, then presents the back buffer.
  void swap();
  void setVsync(bool on);
  // Seconds the last swap() slept to hold the target frame rate.
  double lastSleep() const { return lastSleep_; }
  // Seconds from the swap() before the last (or open()) to the end of the last, less its sleep:
  // the last frame's own work (updating, drawing, presenting).
  double lastFrameWork() const { return lastWork_; }
  // When the last swap() handed its frame to the display, in seconds of the SDL performance
  // counter (the present itself, a copy under a virtual display, follows).
  double presentedAt() const { return presentedAt_; }
  // Seconds the last present took (from the hand-over until the swap returned).
  double lastPresent() const { return lastPresent_; }

  // The back buffer as drawn so far this frame.
  PixelBuffer readPixels() const;
  // The frame last presented when keepLastFrame is on and a frame was presented; otherwise
  // the back buffer.
  PixelBuffer lastFrame() const;
  bool writePng(const std::filesystem::path& path) const;

  SDL_Window* sdlWindow() const { return window_; }

 private:
  void keepFrame();

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool ownsVideo_ = false;
  bool closeRequested_ = false;
  bool keepLastFrame_ = false;
  unsigned keptFbo_ = 0, keptColor_ = 0;
  int keptWidth_ = 0, keptHeight_ = 0;
  bool hasKept_ = false;
  int windowedWidth_ = 0, windowedHeight_ = 0;  // the size to come back to from fullscreen
  FrameClock clock_;  // seconds of the SDL performance counter
  double lastSleep_ = 0;
  double lastWork_ = 0;
  double lastReturn_ = 0;  // when the last swap() returned
  double presentedAt_ = 0;
  double lastPresent_ = 0;
};

}  // namespace aero
