// Writes every synthesized default clip of the sound library that is not speech to
// <dir>/<name>.wav, so the game loads them as files instead of synthesizing them on each run.
// The files are committed; rerun after changing a recipe (a test holds them to the recipes).
//
// Usage: build/aero_bake_sounds assets/sounds
#include <filesystem>
#include <fstream>
#include <iostream>

#include "platform/audio/audio_clip.h"
#include "platform/audio/synth.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: aero_bake_sounds DIR\n";
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  if (!std::filesystem::is_directory(dir)) {
    std::cerr << "aero_bake_sounds: " << dir << " is not a folder\n";
    return 2;
  }
  for (const std::string& name : aero::synth::defaultClipNames()) {
    if (aero::synth::defaultIsSpeech(name)) continue;
    const std::filesystem::path file = dir / (name + ".wav");
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << aero::audio::encodeWav(*aero::synth::makeDefault(name));
    if (!out.flush()) {
      std::cerr << "aero_bake_sounds: cannot write " << file << "\n";
      return 1;
    }
    std::cout << file.string() << "\n";
  }
  return 0;
}
