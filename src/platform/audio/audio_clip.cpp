/*
 * Finds clips by name and converts between WAV bytes and 16-bit sample blocks. A lookup asks one
 * process-wide store: registered clips first, then a cache that is filled on first need from a WAV
 * file or a synthesized default. WAV input from disk or memory ends in parseWav, which checks the
 * header and passes interleaved samples to fromSamples, where the clip object is made and
 * numbered. Registering, unregistering and resetting alter the store and bump a generation
 * counter, which tells holders of an earlier result that a name may now mean another clip.
 */
#include "platform/audio/audio_clip.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/audio/audio_system.h"
#include "platform/audio/synth.h"
#include "platform/core/assets.h"
#include "platform/core/log.h"

namespace aero {
namespace {

// Not rewound by resetClips, so buffers keyed by an old id cannot be mistaken for those of a newer
// clip.
std::uint64_t g_nextClipId = 1;
std::uint64_t g_clipGeneration = 1;

// The two maps are kept apart so that unregistering a clip uncovers the file or default of the
// same name, which a registration hides but does not overwrite.
struct ClipStore {
  std::map<std::string, std::shared_ptr<AudioClip>> registered;
  // Loaded files and synthesized defaults; nullptr remembers a name that resolved to nothing.
  std::map<std::string, std::shared_ptr<AudioClip>> cache;
};

// Built on the first call, so a lookup made during static initialization still finds a constructed
// store.
ClipStore& store() {
  static ClipStore s;
  return s;
}

// A failed lookup is cached like a good one, so a missing name costs one disk probe. The price is
// that a file added later is not noticed until resetClips empties the cache.
std::shared_ptr<AudioClip> resolve(const std::string& name) {
  ClipStore& s = store();
  if (auto it = s.registered.find(name); it != s.registered.end()) return it->second;
  if (auto it = s.cache.find(name); it != s.cache.end()) return it->second;
  std::shared_ptr<AudioClip> clip;
  // A name that does not pass as a file name skips the disk and can still resolve to a synthesized
  // default.
  if (usableAsFileName(name)) {
    std::filesystem::path file = dataDir() / "assets" / "sounds" / (name + ".wav");
    // With an error code, exists() returns false on a failure instead of throwing, so a folder
    // that cannot be examined counts as having no file.
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) {
      try {
        clip = audio::loadWav(file, name);
      } catch (const AudioClipError& e) {
        // The clip stays null here, which sends a broken file on to the synthesized default below.
        logErrorOnce(std::string("audio clip \"") + name + "\": " + e.what());
      }
    }
  }
  if (!clip) clip = synth::makeDefault(name);
  s.cache[name] = clip;
  return clip;
}

// The variable exists for the side effect of its initializer. The registered check goes through
// the normal lookup, so asking whether a name exists also loads and caches the clip.
const bool kAssetKindRegistered = [] {
  registerAssetKind(AudioClip::kAssetKind,
                    [](const std::string& name) { return AudioClip::findAsset(name) != nullptr; });
  return true;
}();

// ---- WAV ----------------------------------------------------------------------------------

std::uint32_t le32(const char* p) {
  // Reading as unsigned keeps bytes from 0x80 up from being sign-extended. The top byte is widened
  // before its shift because 0x80 << 24 does not fit a signed int. Bytes 10 00 00 00 (hex) give
  // 16.
  auto b = reinterpret_cast<const unsigned char*>(p);
  return b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
}
std::uint16_t le16(const char* p) {
  auto b = reinterpret_cast<const unsigned char*>(p);
  return static_cast<std::uint16_t>(b[0] | (b[1] << 8));
}
void put32(std::string& out, std::uint32_t v) {
  // Low byte first whatever the host's byte order: 36 is written as 24 00 00 00 in hex.
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
void put16(std::string& out, std::uint16_t v) {
  out.push_back(static_cast<char>(v & 0xff));
  out.push_back(static_cast<char>(v >> 8));
}

// Four-character codes as text; anything unprintable shows as a hex escape.
std::string fourcc(std::string_view id) {
  std::string out;
  for (unsigned char ch : id) {
    if (ch >= 32 && ch < 127) {
      out.push_back(static_cast<char>(ch));
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", ch);
      out += buf;
    }
  }
  return "'" + out + "'";
}

}  // namespace

// The channel count is checked before it is used as a divisor, and frames() later relies on it
// being 1 or 2. Five samples in stereo are refused, since 5 % 2 leaves half a frame.
std::shared_ptr<AudioClip> AudioClip::fromSamples(std::string name, int sampleRate, int channels,
                                                  std::vector<std::int16_t> samples) {
  const std::string label = name.empty() ? std::string("audio clip") : "audio clip \"" + name + "\"";
  if (channels != 1 && channels != 2)
    throw AudioClipError(label + ": " + std::to_string(channels) + " channels (mono or stereo only)");
  if (sampleRate <= 0) throw AudioClipError(label + ": sample rate must be positive");
  if (samples.empty()) throw AudioClipError(label + ": no samples");
  if (samples.size() % static_cast<std::size_t>(channels) != 0)
    throw AudioClipError(label + ": " + std::to_string(samples.size()) +
                         " samples do not fill whole stereo frames");
  // The constructor is private, so std::make_shared cannot be used. The clip must be owned by a
  // shared_ptr from the start because sources call shared_from_this on it.
  std::shared_ptr<AudioClip> clip(new AudioClip());
  clip->name_ = std::move(name);
  clip->sampleRate_ = sampleRate;
  clip->channels_ = channels;
  clip->samples_ = std::move(samples);
  clip->id_ = g_nextClipId++;
  return clip;
}

std::uint64_t AudioClip::assetGeneration() { return g_clipGeneration; }

AudioClip* AudioClip::findAsset(const std::string& name) {
  if (name.empty()) return nullptr;
  // The raw pointer is borrowed from the store. A caller that needs the clip beyond a reset or
  // replacement must take shared ownership.
  return resolve(name).get();
}

namespace audio {

std::shared_ptr<AudioClip> parseWav(std::string_view bytes, const std::string& label, std::string name) {
  // Returns the exception instead of throwing it, so each call site reads as a throw and visibly
  // ends there.
  auto fail = [&label](const std::string& why) -> AudioClipError { return AudioClipError(label + ": " + why); };
  if (bytes.size() < 12)
    throw fail("too short for a WAV file (" + std::to_string(bytes.size()) + " bytes)");
  if (bytes.substr(0, 4) == "RIFX") throw fail("big-endian RIFX files are not supported");
  if (bytes.substr(0, 4) != "RIFF") throw fail("not a RIFF file (starts with " + fourcc(bytes.substr(0, 4)) + ")");
  if (bytes.substr(8, 4) != "WAVE") throw fail("a RIFF file but not WAVE (form " + fourcc(bytes.substr(8, 4)) + ")");

  std::string_view fmt, data;
  bool haveFmt = false, haveData = false;
  std::size_t pos = 12;
  // A chunk header takes 8 bytes; a shorter tail is ignored.
  while (pos + 8 <= bytes.size()) {
    std::string_view id = bytes.substr(pos, 4);
    std::uint32_t size = le32(bytes.data() + pos + 4);
    std::size_t body = pos + 8;
    std::size_t remain = bytes.size() - body;
    // Comparing with what remains, rather than adding the size to the offset first, cannot
    // overflow however large the declared size is.
    if (size > remain)
      throw fail("chunk " + fourcc(id) + " at byte " + std::to_string(pos) + " declares " +
                 std::to_string(size) + " bytes but only " + std::to_string(remain) +
                 " remain (truncated file?)");
    // The first chunk of each kind counts; repeats and unknown chunks are stepped over.
    if (id == "fmt " && !haveFmt) {
      fmt = bytes.substr(body, size);
      haveFmt = true;
    } else if (id == "data" && !haveData) {
      data = bytes.substr(body, size);
      haveData = true;
    }
    // A 5-byte body at offset 20 puts the next header at 20 + 5 + 1 = 26. If the last chunk lacks
    // its padding byte, the position lands one past the end and the loop simply stops.
    pos = body + size + (size & 1u);  // chunks are padded to even sizes
  }
  if (!haveFmt) throw fail("no 'fmt ' chunk");
  if (fmt.size() < 16) throw fail("'fmt ' chunk of " + std::to_string(fmt.size()) + " bytes is too short (16 needed)");

  std::uint16_t format = le16(fmt.data());
  int channels = le16(fmt.data() + 2);
  std::uint32_t rate = le32(fmt.data() + 4);
  int blockAlign = le16(fmt.data() + 12);
  int bits = le16(fmt.data() + 14);
  if (format == 0xFFFE) {  // WAVE_FORMAT_EXTENSIBLE: the real format is the sub-format GUID
    if (fmt.size() < 40) throw fail("extensible 'fmt ' chunk of " + std::to_string(fmt.size()) + " bytes is too short (40 needed)");
    format = le16(fmt.data() + 24);
  }
  if (format == 3) throw fail("floating-point samples are not supported (8- or 16-bit integer PCM only)");
  if (format != 1) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%04x", format);
    throw fail(std::string("compressed format ") + buf + " is not supported (8- or 16-bit integer PCM only)");
  }
  if (channels != 1 && channels != 2)
    throw fail(std::to_string(channels) + " channels are not supported (mono or stereo only)");
  if (bits != 8 && bits != 16)
    throw fail(std::to_string(bits) + "-bit samples are not supported (8 or 16 bits only)");
  if (rate == 0 || rate > 384000) throw fail("sample rate " + std::to_string(rate) + " Hz is out of range");
  // 16-bit stereo gives 2 * 16 / 8 = 4 bytes per frame.
  int frameBytes = channels * bits / 8;
  if (blockAlign != frameBytes)
    throw fail("block align " + std::to_string(blockAlign) + " does not match " + std::to_string(channels) +
               " channel(s) of " + std::to_string(bits) + " bits (" + std::to_string(frameBytes) + ")");
  // Tested only after the walk, so the two chunks may come in either order.
  if (!haveData) throw fail("no 'data' chunk");
  if (data.empty()) throw fail("no samples (empty 'data' chunk)");
  if (data.size() % static_cast<std::size_t>(frameBytes) != 0)
    throw fail("'data' chunk of " + std::to_string(data.size()) + " bytes is not a whole number of " +
               std::to_string(frameBytes) + "-byte frames");

  // Counts samples over all channels: 400 bytes are 200 samples at 16 bits and 400 at 8 bits.
  std::vector<std::int16_t> samples(data.size() * 8 / bits);
  // Eight-bit input is stretched to the 16-bit range: byte 0 becomes (0 - 128) * 256 = -32768, 128
  // becomes 0 and 255 becomes 32512.
  if (bits == 16) {
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::int16_t>(le16(data.data() + 2 * i));
  } else {
    // 8-bit WAV samples are unsigned around 128.
    for (std::size_t i = 0; i < samples.size(); ++i)
      samples[i] = static_cast<std::int16_t>((static_cast<unsigned char>(data[i]) - 128) * 256);
  }
  return AudioClip::fromSamples(std::move(name), static_cast<int>(rate), channels, std::move(samples));
}

std::shared_ptr<AudioClip> loadWav(const std::filesystem::path& file, std::string name) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw AudioClipError(file.string() + ": cannot open (" + std::strerror(errno) + ")");
  std::ostringstream buf;
  // An empty file leaves the buffer empty, and parseWav then reports it as 0 bytes long.
  buf << in.rdbuf();
  if (in.bad()) throw AudioClipError(file.string() + ": read error");
  if (name.empty()) name = file.stem().string();
  return parseWav(buf.str(), file.string(), std::move(name));
}

std::string encodeWav(const AudioClip& clip) {
  std::string out;
  std::uint32_t dataBytes = static_cast<std::uint32_t>(clip.samples().size() * 2);
  out += "RIFF";
  // The 36 covers what follows this field before the samples: 4 for "WAVE", 24 for the format
  // chunk with its header and 8 for the data header. With 100 samples, 236 is written and the file
  // is 244 bytes long.
  put32(out, 36 + dataBytes);
  out += "WAVEfmt ";
  put32(out, 16);
  put16(out, 1);
  put16(out, static_cast<std::uint16_t>(clip.channels()));
  put32(out, static_cast<std::uint32_t>(clip.sampleRate()));
  // Bytes per second: 44100 Hz in stereo gives 44100 * 2 * 2 = 176400.
  put32(out, static_cast<std::uint32_t>(clip.sampleRate() * clip.channels() * 2));
  put16(out, static_cast<std::uint16_t>(clip.channels() * 2));
  put16(out, 16);
  out += "data";
  put32(out, dataBytes);
  for (std::int16_t s : clip.samples()) put16(out, static_cast<std::uint16_t>(s));
  return out;
}

void registerClip(std::shared_ptr<AudioClip> clip) {
  if (!clip) return;
  AudioSystem::get();  // joins the engine's services, so a reset forgets this clip
  // Copied first because the clip pointer is moved from in the next statement.
  std::string name = clip->name();
  store().registered[name] = std::move(clip);
  ++g_clipGeneration;
}

void unregisterClip(const std::string& name) {
  // The counter goes up even if the name was not registered; an extra bump claims only that names
  // may have changed.
  store().registered.erase(name);
  ++g_clipGeneration;
}

std::shared_ptr<AudioClip> clipNamed(const std::string& name) {
  if (name.empty()) return nullptr;
  return resolve(name);
}

// Drops the store's references only, so a clip that a voice still shares lives until that voice
// lets go.
void resetClips() {
  store().registered.clear();
  store().cache.clear();
  ++g_clipGeneration;
}

}  // namespace audio
}  // namespace aero
