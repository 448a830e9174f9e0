#pragma once
// The built-in sound library: small deterministic recipes (tones, chimes, noise bursts,
// engine, wind and music loops, clicks) that give every clip name the game uses a default,
// so scenes can name clips before any sound file exists. Same name, same samples, on every
// run: noise comes from a generator seeded by the name.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace aero::synth {

inline constexpr int kSampleRate = 22050;  // mono, 16 bits

// A pure sine at `hz` with 5 ms fades at both ends, peak `level` (0..1 of full scale).
std::vector<std::int16_t> tone(float hz, float seconds, float level = 0.5f);
// Every sample in [-level, level], from a generator seeded by `seed`.
std::vector<std::int16_t> noise(float seconds, float level, std::uint32_t seed);

// The names that have a built-in default, in table order.
const std::vector<std::string>& defaultClipNames();
bool hasDefault(const std::string& name);
// Whether the default is made to loop seamlessly (engine, wind, music, alarm loops).
bool defaultLoops(const std::string& name);
// Whether the default stands in for a spoken prompt (recorded by tools/audio/make_prompts.sh);
// the other defaults are baked into WAV files by tools/audio/bake_sounds.cpp.
bool defaultIsSpeech(const std::string& name);
// Synthesizes the default clip of that name; nullptr when the table has none.
std::shared_ptr<AudioClip> makeDefault(const std::string& name);

}  // namespace aero::synth
