#include "platform/device/device.h"

#include <SDL.h>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/device/internal.h"

namespace aero::device {
namespace {

struct State {
  Orientation orientation = Orientation::LandscapeLeft;
  std::function<void(Orientation)> orientationListener;
  bool fullscreen = false;
  std::function<void(bool)> fullscreenListener;
  int sleepTimeout = kSystemSetting;
  int targetFrameRate = kDefaultFrameRate;
  std::vector<std::string> logLines;
};

State& state() {
  static State s;
  return s;
}

// Brings the module back to its start values whenever the engine is reset.
class DeviceService : public EngineService {
 public:
  void reset() override { device::reset(); }
};

// Registered at start-up so that even the first test begins in log-only link mode.
const bool g_registered = [] {
  static DeviceService service;
  Engine::get().addService(&service, ServiceSlot::Device);
  return true;
}();

}  // namespace

// ---- orientation ----------------------------------------------------------------------------

Orientation orientation() { return state().orientation; }

void setOrientation(Orientation o) {
  State& s = state();
  if (s.orientation == o) return;
  s.orientation = o;
  // A copy: the listener may replace itself.
  if (auto listener = s.orientationListener) listener(o);
}

void setOrientationListener(std::function<void(Orientation)> listener) {
  state().orientationListener = std::move(listener);
}

// ---- fullscreen -----------------------------------------------------------------------------

bool fullscreen() { return state().fullscreen; }

void setFullscreen(bool on) {
  State& s = state();
  if (s.fullscreen == on) return;
  s.fullscreen = on;
  if (auto listener = s.fullscreenListener) listener(on);
}

void setFullscreenListener(std::function<void(bool)> listener) {
  state().fullscreenListener = std::move(listener);
}

const char* orientationName(Orientation o) {
  switch (o) {
    case Orientation::Portrait: return "Portrait";
    case Orientation::LandscapeLeft: return "LandscapeLeft";
    case Orientation::LandscapeRight: return "LandscapeRight";
    case Orientation::AutoRotation: return "AutoRotation";
  }
  return "?";
}

// ---- sleep ----------------------------------------------------------------------------------

void setSleepTimeout(int seconds) {
  state().sleepTimeout = seconds;
  applyScreenSleep();
}

int sleepTimeout() { return state().sleepTimeout; }
bool neverSleep() { return state().sleepTimeout == kNeverSleep; }

void applyScreenSleep() {
  // Without video (headless, tests) there is no screen saver to talk to; the state is enough.
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
  if (neverSleep())
    SDL_DisableScreenSaver();
  else
    SDL_EnableScreenSaver();
}

// ---- frame rate -----------------------------------------------------------------------------

void setTargetFrameRate(int fps) { state().targetFrameRate = fps > 0 ? fps : kDefaultFrameRate; }
int targetFrameRate() { return state().targetFrameRate; }

// ---- application ----------------------------------------------------------------------------

void quit() {
  logInfo("quit requested");
  Engine::get().requestQuit();
}

void log(const std::string& line) {
  auto& lines = state().logLines;
  // Dropped a thousand at a time, so a line costs the same however long the run.
  if (lines.size() >= 2 * kKeptLogLines) lines.erase(lines.begin(), lines.begin() + kKeptLogLines);
  lines.push_back(line);
  logInfo(kLogPrefix + line);
}

const std::vector<std::string>& logLines() { return state().logLines; }

// ---- reset ----------------------------------------------------------------------------------

void reset() {
  (void)g_registered;
  state() = State{};
  internal::resetNetwork();
  internal::resetLinks();
}

}  // namespace aero::device
