#pragma once
// Audio clips: 16-bit PCM sample data, mono or stereo, by name.
//
// A name resolves, in this order, to a clip registered from code, to the WAV file
// dataDir()/assets/sounds/<name>.wav, or to the built-in synthesized default of that name
// (synth.h). Scene data names clips through AssetRef<AudioClip> (asset kind "AudioClip").

#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace aero {

// A WAV file or sample block that cannot be used; what() names the file and the fault.
struct AudioClipError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class AudioClip : public std::enable_shared_from_this<AudioClip> {
 public:
  static constexpr const char* kAssetKind = "AudioClip";

  // `samples` are interleaved frames; throws AudioClipError when the block is empty, the
  // channel count is not 1 or 2, the rate is not positive or the samples do not fill whole
  // frames.
  static std::shared_ptr<AudioClip> fromSamples(std::string name, int sampleRate, int channels,
                                                std::vector<std::int16_t> samples);

  // The clip of that name (see above), or nullptr when there is none. A broken WAV file is
  // logged once as an error naming the file and the fault; the name then falls back to its
  // synthesized default, if it has one.
  static AudioClip* findAsset(const std::string& name);
  // Starts at 1; bumped whenever a name may resolve to another clip than before (a clip
  // registered or unregistered, the caches reset).
  static std::uint64_t assetGeneration();

  const std::string& name() const { return name_; }
  int sampleRate() const { return sampleRate_; }
  int channels() const { return channels_; }
  std::size_t frames() const { return samples_.size() / static_cast<std::size_t>(channels_); }
  // Seconds at pitch 1.
  double length() const { return static_cast<double>(frames()) / sampleRate_; }
  const std::vector<std::int16_t>& samples() const { return samples_; }
  // Distinct for every clip made in this run (backends key their buffers by it).
  std::uint64_t id() const { return id_; }

 private:
  AudioClip() = default;
  std::string name_;
  int sampleRate_ = 0;
  int channels_ = 1;
  std::vector<std::int16_t> samples_;
  std::uint64_t id_ = 0;
};

namespace audio {

// Reads a RIFF WAVE file of integer PCM (8 or 16 bits, mono or stereo). Throws
// AudioClipError with the path and the reason.
std::shared_ptr<AudioClip> loadWav(const std::filesystem::path& file, std::string name = {});
// The same from bytes in memory; `label` names the source in errors.
std::shared_ptr<AudioClip> parseWav(std::string_view bytes, const std::string& label,
                                    std::string name = {});
// A mono or stereo 16-bit WAV file of the clip (tools and tests write them).
std::string encodeWav(const AudioClip& clip);

// Makes `clip` the one its name resolves to, replacing any earlier one. Sources that play
// the old clip keep playing it.
void registerClip(std::shared_ptr<AudioClip> clip);
void unregisterClip(const std::string& name);
// The shared handle of a clip found by name (nullptr when missing).
std::shared_ptr<AudioClip> clipNamed(const std::string& name);
// Forgets registered clips and the cache of loaded files and synthesized defaults.
void resetClips();

}  // namespace audio
}  // namespace aero
