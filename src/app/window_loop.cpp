/*
 * Runs the game in a window until the player, the engine or the frame limit ends it, and turns the
 * outcome into an exit status. The window opens first, then the renderer attaches and the first
 * scene starts; each pass then polls events, applies scripted input, advances the engine and
 * swaps. Status 2 means the window, the first scene or the screenshot failed.
 */
#include "app/window_loop.h"

#include <SDL.h>

#include <chrono>
#include <iostream>

#include "platform/device/device.h"
#include "platform/input/input.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"

namespace aero::app {

int runWindowed(RunSetup& setup) {
  const Options& opt = setup.options;
  WindowOptions wo;
  wo.width = opt.width;
  wo.height = opt.height;
  wo.fullscreen = device::fullscreen();  // the stored choice, or --fullscreen
  // The picture is written after the loop, past the last swap, so the last frame has to be kept
  // for it.
  wo.keepLastFrame = !opt.screenshot.empty();
  Window window;
  std::string error;
  if (!window.open(wo, &error)) {
    std::cerr << "aerodrome: cannot open a window: " << error
              << "\n(run with --headless to play without a display)\n";
    return 2;
  }
  Renderer::get().attach(window);
  // A fixed step is a reproducible run: its pictures stay at full size on a busy machine too.
  Renderer::get().setAutomaticScale(!opt.dt);
  device::applyScreenSleep();
  if (!startFirstScene(opt)) {
    Renderer::get().detach();
    return 2;
  }

  ScriptPlayer player(std::move(setup.script), setup.recorder);
  // recordInput() is given this counter's address, so the counter must outlive the feed listener,
  // which is cleared after the loop.
  std::uint64_t frame = 0;
  recordInput(setup, &frame);
  auto last = std::chrono::steady_clock::now();
  for (;; ++frame) {
    // Tested before any work: a limit of 3 runs frames 0, 1 and 2, and a limit of 0 runs none.
    if (opt.frames && frame >= *opt.frames) break;
    if (!window.pollEvents([](const SDL_Event& e) { Input::get().handleSdlEvent(e); })) break;
    player.apply(frame);
    auto now = std::chrono::steady_clock::now();
    double real = std::chrono::duration<double>(now - last).count();
    last = now;
    // A fixed step replaces the measured time altogether.
    Engine::get().frame(opt.dt.value_or(real));
    window.swap();
    if (Engine::get().quitRequested()) break;
  }
  Input::get().setFeedListener(nullptr);
  int status = 0;
  if (!opt.screenshot.empty() && !window.writePng(opt.screenshot)) {
    std::cerr << "aerodrome: cannot write the screenshot " << opt.screenshot.string() << "\n";
    status = 2;
  }
  Renderer::get().detach();
  window.close();
  return status;
}

}  // namespace aero::app
