/*
 * Keeps the player's settings in Prefs and passes volume and fullscreen changes on to the audio
 * system and the device. The volume setters store first and then apply the value read back, so
 * what is heard matches what applyStored will load later. Pitch inversion and render scale are
 * only stored and read here.
 */
#include "shell/player_settings.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/audio/audio.h"
#include "platform/device/device.h"
#include "platform/prefs/prefs.h"
#include "platform/render/render_scale.h"

namespace aero::player_settings {
namespace {

// An absent key, trailing text or a non-finite number gives 1, and the rest is clamped: "0.5x"
// reads as 1, "-0.2" as 0.
float readVolume(const char* key) {
  const Prefs& prefs = Prefs::global();
  if (!prefs.hasKey(key)) return 1;
  const std::string text = prefs.getString(key);
  float v = 1;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) return 1;
  return std::clamp(v, 0.0f, 1.0f);
}

void writeVolume(const char* key, float v) {
  v = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 1.0f;
  char text[16];
  // to_chars writes the shortest text that reads back as the same float, whatever the locale.
  auto [end, ec] = std::to_chars(text, text + sizeof text, v);
  Prefs::global().setString(key, ec == std::errc() ? std::string(text, end) : "1");
}

}  // namespace

float musicVolume() { return readVolume(kMusicVolume); }
float effectsVolume() { return readVolume(kEffectsVolume); }
bool fullscreen() { return Prefs::global().getInt(kFullscreen) == 1; }
bool invertPitch() { return Prefs::global().getInt(kInvertPitch) == 1; }

void setMusicVolume(float volume) {
  writeVolume(kMusicVolume, volume);
  audio::AudioSystem::get().setGroupVolume(true, musicVolume());
}

void setEffectsVolume(float volume) {
  writeVolume(kEffectsVolume, volume);
  audio::AudioSystem::get().setGroupVolume(false, effectsVolume());
}

void setFullscreen(bool on) {
  Prefs::global().setInt(kFullscreen, on ? 1 : 0);
  device::setFullscreen(on);
}

void setInvertPitch(bool on) { Prefs::global().setInt(kInvertPitch, on ? 1 : 0); }

void applyStored() {
  audio::AudioSystem::get().setGroupVolume(true, musicVolume());
  audio::AudioSystem::get().setGroupVolume(false, effectsVolume());
  device::setFullscreen(fullscreen());
}

float pitchSign() { return invertPitch() ? -1.0f : 1.0f; }

namespace {
// Rounding, not truncating, keeps a step held slightly below its percentage equal to the stored
// integer.
int percentOf(float scale) { return static_cast<int>(std::lround(scale * 100)); }
}  // namespace

int renderScale() { return percentOf(fixedRenderScale(Prefs::global().getInt(kRenderScaleKey))); }

void nextRenderScale() {
  const int now = renderScale();
  int next = 0;
  if (now == 0) {
    next = percentOf(RenderScaleController::kSteps[0]);
  } else {
    // Taking the first smaller step relies on kSteps descending. When none is smaller, next stays
    // 0 and the cycle returns to AUTO.
    for (float step : RenderScaleController::kSteps)
      if (percentOf(step) < now) {
        next = percentOf(step);
        break;
      }
  }
  Prefs::global().setInt(kRenderScaleKey, next);
}

std::string renderScaleText() {
  const int percent = renderScale();
  return percent == 0 ? "AUTO" : std::to_string(percent) + "%";
}

}  // namespace aero::player_settings
