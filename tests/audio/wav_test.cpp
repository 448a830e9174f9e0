// The WAV reader: files we write here byte by byte, good ones and a table of broken ones,
// and how clip names find WAV files under the data folder.
#include <gmock/gmock.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "audio_fixture.h"

namespace aero::test {
namespace {

using ::testing::HasSubstr;

// ---- building files -----------------------------------------------------------------------

void put16(std::string& s, std::uint16_t v) {
  // Low byte first whatever the host's byte order, as WAV requires: 0x1234 becomes 34 12.
  s.push_back(static_cast<char>(v & 0xff));
  s.push_back(static_cast<char>(v >> 8));
}
void put32(std::string& s, std::uint32_t v) {
  // Lowest byte first again: 8000 (0x1F40) becomes 40 1F 00 00.
  for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
// The size field holds the body's true length, and an odd body is followed by a pad byte that the
// size does not count. A 3-byte body declares 3 but takes 4 + 4 + 3 + 1 = 12 bytes.
std::string chunk(const std::string& id, const std::string& body) {
  std::string s = id;
  put32(s, static_cast<std::uint32_t>(body.size()));
  s += body;
  if (body.size() % 2) s.push_back('\0');
  return s;
}
// Builds the 16-byte basic format body. A negative blockAlign means "derive it": 2 channels of 16
// bits give 4. Broken files pass their own value, either to contradict the other fields or because
// the formula gives nothing usable (1 channel of 4 bits gives 0).
std::string fmtBody(int format, int channels, int rate, int bits, int blockAlign = -1) {
  if (blockAlign < 0) blockAlign = channels * bits / 8;
  std::string s;
  put16(s, static_cast<std::uint16_t>(format));
  put16(s, static_cast<std::uint16_t>(channels));
  put32(s, static_cast<std::uint32_t>(rate));
  put32(s, static_cast<std::uint32_t>(rate * blockAlign));
  put16(s, static_cast<std::uint16_t>(blockAlign));
  put16(s, static_cast<std::uint16_t>(bits));
  return s;
}
std::string pcm16(const std::vector<std::int16_t>& samples) {
  std::string s;
  // The cast keeps the two's complement bits, so -1 is written as FF FF.
  for (auto v : samples) put16(s, static_cast<std::uint16_t>(v));
  return s;
}
// The declared size counts the 4-byte form and the chunks, not the 8 bytes of "RIFF" and the size
// itself. The chunks are taken as they come, so callers can leave some out or pass damaged ones.
std::string riff(const std::string& chunks, const std::string& form = "WAVE") {
  std::string s = "RIFF";
  put32(s, static_cast<std::uint32_t>(4 + chunks.size()));
  return s + form + chunks;
}

// Gives each test a temporary folder laid out like a data folder and puts the data folder setting
// back afterwards. Only tests that look clips up by name point the setting at it; the rest hand
// paths or bytes straight to the reader.
class WavFiles : public AudioTest {
 protected:
  void SetUp() override {
    AudioTest::SetUp();
    // Named after the running test, so tests run in parallel as separate processes do not delete
    // each other's files.
    dir_ = std::filesystem::temp_directory_path() /
           ("aero_wav_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Clears what a run that never reached TearDown may have left, which could otherwise be found
    // as a clip.
    std::filesystem::remove_all(dir_);
    // Opening an output stream does not create folders, so write() needs this one to exist
    // already.
    std::filesystem::create_directories(dir_ / "assets" / "sounds");
    savedDataDir_ = dataDir();
  }
  void TearDown() override {
    // The setting is restored before the folder is deleted, so it never names a folder that is
    // gone.
    setDataDir(savedDataDir_);
    std::filesystem::remove_all(dir_);
    AudioTest::TearDown();
  }
  std::filesystem::path write(const std::string& fileName, const std::string& bytes) {
    auto path = dir_ / fileName;
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // the path is returned. Binary mode prevents newline translation, which would corrupt samples
    // on Windows.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  std::filesystem::path dir_;
  std::filesystem::path savedDataDir_;
};

// ---- good files ----------------------------------------------------------------------------

TEST_F(WavFiles, ReadsMonoAndStereo16Bit) {
  std::vector<std::int16_t> mono = {0, 1000, -1000, 32767, -32768, 7};
  auto clip = audio::loadWav(write("mono.wav", riff(chunk("fmt ", fmtBody(1, 1, 8000, 16)) + chunk("data", pcm16(mono)))));
  // With no name given, the clip takes the file's name without its extension; the stereo case
  // below passes a name, which wins.
  EXPECT_EQ(clip->name(), "mono");
  EXPECT_EQ(clip->channels(), 1);
  EXPECT_EQ(clip->sampleRate(), 8000);
  EXPECT_EQ(clip->samples(), mono);
  EXPECT_EQ(clip->frames(), 6u);
  EXPECT_DOUBLE_EQ(clip->length(), 6.0 / 8000);

  std::vector<std::int16_t> stereo = {1, -1, 2, -2, 3, -3, 4, -4};
  auto st = audio::loadWav(write("st.wav", riff(chunk("fmt ", fmtBody(1, 2, 44100, 16)) + chunk("data", pcm16(stereo)))), "named");
  EXPECT_EQ(st->name(), "named");
  EXPECT_EQ(st->channels(), 2);
  // A frame holds one sample per channel, so 8 samples in stereo are 4 frames.
  EXPECT_EQ(st->frames(), 4u);
  EXPECT_EQ(st->samples(), stereo);
}

TEST_F(WavFiles, Reads8BitUnsignedAroundTheMiddle) {
  // Built from a list of chars because a plain literal would end at the leading zero byte.
  std::string data = {static_cast<char>(0), static_cast<char>(128), static_cast<char>(255)};
  auto clip = audio::parseWav(riff(chunk("fmt ", fmtBody(1, 1, 11025, 8)) + chunk("data", data)), "8bit");
  // Each byte maps to (v - 128) * 256: 0 gives -32768, 128 gives 0, and 255 gives 127 * 256 =
  // 32512, so the positive peak stays short of 32767.
  EXPECT_EQ(clip->samples(), (std::vector<std::int16_t>{-32768, 0, 32512}));
  EXPECT_EQ(clip->frames(), 3u);  // odd data size: the pad byte is not a sample
}

TEST_F(WavFiles, SkipsOtherChunksAndAcceptsExtensiblePcm) {
  std::vector<std::int16_t> samples = {5, 6, 7, 8};
  // The length is passed because the text contains zero bytes. A reader that skipped 15 bytes and
  // not 16 would look for the next chunk id one byte early.
  std::string list = chunk("LIST", std::string("INFOISFT\x03\0\0\0abc", 15));  // odd size, padded
  // In the extensible format, the tag 0xFFFE only says that the real format stands at the start of
  // the sub-format field, so the reader has to look there to learn that this is PCM.
  std::string ext = fmtBody(0xFFFE, 1, 22050, 16);
  put16(ext, 22);                   // extension size
  put16(ext, 16);                   // valid bits
  put32(ext, 4);                    // channel mask
  put16(ext, 1);                    // sub-format: PCM...
  // The other 14 bytes of the 16-byte sub-format, bringing the body to 40 bytes.
  ext += std::string("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
  auto clip = audio::parseWav(riff(list + chunk("fmt ", ext) + chunk("fact", std::string("\4\0\0\0", 4)) + chunk("data", pcm16(samples))), "ext");
  EXPECT_EQ(clip->sampleRate(), 22050);
  EXPECT_EQ(clip->samples(), samples);
}

TEST_F(WavFiles, WhatWeWriteReadsBackTheSame) {
  auto original = AudioClip::fromSamples("round", 16000, 2, {1, 2, -3, 4, 32767, -32768});
  // Only shows that writer and reader agree with each other; an error shared by both would pass
  // here, and the hand-built files above are there to catch it.
  auto back = audio::parseWav(audio::encodeWav(*original), "round trip", "round");
  EXPECT_EQ(back->samples(), original->samples());
  EXPECT_EQ(back->sampleRate(), 16000);
  EXPECT_EQ(back->channels(), 2);
}

// ---- broken files: each names itself and its fault ------------------------------------------

struct BadWav {
  const char* what;
  std::string bytes;
  // Only a part of the expected text, so a row can leave out the rest, but rewording the reader's
  // errors means changing this table as well.
  const char* message;
};

// Some rows have a second fault, so the order of the reader's checks matters. In "six channels"
// the 6 data bytes would not fill a 12-byte frame either, yet the channel count is what must be
// reported.
std::vector<BadWav> badWavs() {
  const std::string fmt16 = chunk("fmt ", fmtBody(1, 1, 8000, 16));
  const std::string data = chunk("data", pcm16({1, 2, 3}));
  std::string truncated = riff(fmt16 + data);
  // The data chunk starts at 12 + 24 = 36, after the RIFF header and the format chunk. Cutting 3
  // bytes leaves 3 of the 6 samples bytes it declares, the numbers the message must give.
  truncated.resize(truncated.size() - 3);
  std::string hugeChunk = riff(fmt16) + "data";
  // Tests the bounds check for overflow: in 32 bits, 44 + 0xFFFFFFF0 wraps to 28, which would seem
  // to lie inside this 44-byte file. The declared size has to be compared with the bytes that
  // remain.
  put32(hugeChunk, 0xFFFFFFF0u);
  return {
      {"empty", "", "too short for a WAV file (0 bytes)"},
      {"short", std::string("RIFF\4\0", 6), "too short for a WAV file (6 bytes)"},
      {"not RIFF", "OggS" + std::string(20, '\0'), "not a RIFF file (starts with 'OggS')"},
      {"big-endian", "RIFX" + std::string(20, '\0'), "big-endian RIFX files are not supported"},
      {"not WAVE", riff(fmt16 + data, "AVI "), "a RIFF file but not WAVE (form 'AVI ')"},
      {"no fmt", riff(data), "no 'fmt ' chunk"},
      {"short fmt", riff(chunk("fmt ", std::string(10, '\1')) + data), "'fmt ' chunk of 10 bytes is too short"},
      {"float", riff(chunk("fmt ", fmtBody(3, 1, 8000, 32)) + data), "floating-point samples are not supported"},
      {"adpcm", riff(chunk("fmt ", fmtBody(2, 1, 8000, 4, 256)) + data), "compressed format 0x0002 is not supported"},
      {"short extensible", riff(chunk("fmt ", fmtBody(0xFFFE, 1, 8000, 16)) + data), "extensible 'fmt ' chunk of 16 bytes is too short"},
      {"no channels", riff(chunk("fmt ", fmtBody(1, 0, 8000, 16, 2)) + data), "0 channels are not supported (mono or stereo only)"},
      {"six channels", riff(chunk("fmt ", fmtBody(1, 6, 8000, 16)) + data), "6 channels are not supported"},
      {"24-bit", riff(chunk("fmt ", fmtBody(1, 1, 8000, 24)) + data), "24-bit samples are not supported (8 or 16 bits only)"},
      {"zero rate", riff(chunk("fmt ", fmtBody(1, 1, 0, 16)) + data), "sample rate 0 Hz is out of range"},
      {"block align", riff(chunk("fmt ", fmtBody(1, 2, 8000, 16, 2)) + data), "block align 2 does not match 2 channel(s) of 16 bits (4)"},
      {"no data", riff(fmt16), "no 'data' chunk"},
      {"empty data", riff(fmt16 + chunk("data", "")), "no samples (empty 'data' chunk)"},
      {"partial frame", riff(chunk("fmt ", fmtBody(1, 2, 8000, 16)) + chunk("data", pcm16({1, 2, 3}))), "'data' chunk of 6 bytes is not a whole number of 4-byte frames"},
      {"truncated", truncated, "chunk 'data' at byte 36 declares 6 bytes but only 3 remain (truncated file?)"},
      {"huge chunk", hugeChunk, "declares 4294967280 bytes but only 0 remain"},
  };
}

TEST_F(WavFiles, BrokenFilesAreClearErrors) {
  for (const BadWav& bad : badWavs()) {
    SCOPED_TRACE(bad.what);
    auto path = write("bad.wav", bad.bytes);
    try {
      audio::loadWav(path);
      // Not fatal, so the remaining rows still run and one pass shows every row that fails.
      ADD_FAILURE() << "read without error";
    } catch (const AudioClipError& e) {
      EXPECT_THAT(e.what(), HasSubstr(path.string() + ": "));
      EXPECT_THAT(e.what(), HasSubstr(bad.message));
    }
  }
}

TEST_F(WavFiles, MissingFileNamesThePath) {
  auto path = dir_ / "absent.wav";
  try {
    audio::loadWav(path);
    ADD_FAILURE() << "read without error";
  } catch (const AudioClipError& e) {
    EXPECT_THAT(e.what(), HasSubstr(path.string() + ": cannot open"));
  }
}

TEST_F(WavFiles, BadSampleBlocksAreRefused) {
  EXPECT_THROW(AudioClip::fromSamples("x", 8000, 1, {}), AudioClipError);
  EXPECT_THROW(AudioClip::fromSamples("x", 0, 1, {1}), AudioClipError);
  // Three samples make one whole frame of three channels, so the channel count is the only fault
  // here; the next line has a valid count but ends in half a frame.
  EXPECT_THROW(AudioClip::fromSamples("x", 8000, 3, {1, 2, 3}), AudioClipError);
  EXPECT_THROW(AudioClip::fromSamples("x", 8000, 2, {1, 2, 3}), AudioClipError);
}

// ---- names and files under the data folder ------------------------------------------------

TEST_F(WavFiles, AFileUnderAssetsSoundsOverridesTheDefault) {
  setDataDir(dir_);
  std::vector<std::int16_t> samples = {9, 8, 7, 6};
  // The rate of 12000 marks clips read from these files. It tells them from synthesized ones only
  // while synth::kSampleRate is a different value.
  write("assets/sounds/buttonClickSound.wav", riff(chunk("fmt ", fmtBody(1, 1, 12000, 16)) + chunk("data", pcm16(samples))));
  write("assets/sounds/own_clip.wav", riff(chunk("fmt ", fmtBody(1, 1, 12000, 16)) + chunk("data", pcm16(samples))));
  AudioClip* click = AudioClip::findAsset("buttonClickSound");
  ASSERT_NE(click, nullptr);
  EXPECT_EQ(click->sampleRate(), 12000);
  EXPECT_EQ(click->samples(), samples);
  EXPECT_TRUE(assetExists("AudioClip", "own_clip"));
  EXPECT_FALSE(assetExists("AudioClip", "nothing_here"));
  // Registered clips come first.
  makeClip("own_clip", 0.1f);
  EXPECT_EQ(AudioClip::findAsset("own_clip")->sampleRate(), synth::kSampleRate);
  EXPECT_TRUE(loggedErrors().empty());
}

TEST_F(WavFiles, ABrokenFileIsLoggedOnceAndTheDefaultStands) {
  setDataDir(dir_);
  // Exactly 12 bytes, enough to pass the length check and fail on the form, here "bage". The 4
  // bytes of "junk" below fail on length, so the two files log different errors.
  auto path = write("assets/sounds/explosionSound.wav", "RIFF garbage");
  write("assets/sounds/no_default.wav", "junk");
  AudioClip* clip = AudioClip::findAsset("explosionSound");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->sampleRate(), synth::kSampleRate);
  EXPECT_EQ(AudioClip::findAsset("no_default"), nullptr);
  // A repeated lookup returns the same clip and does not log again, which is why three lookups
  // leave two errors.
  EXPECT_EQ(AudioClip::findAsset("explosionSound"), clip);
  ASSERT_EQ(loggedErrors().size(), 2u);
  EXPECT_THAT(loggedErrors()[0], HasSubstr("explosionSound"));
  EXPECT_THAT(loggedErrors()[0], HasSubstr(path.string()));
  EXPECT_THAT(loggedErrors()[0], HasSubstr("not WAVE"));
  EXPECT_THAT(loggedErrors()[1], HasSubstr("too short"));
}

TEST_F(WavFiles, NamesCannotLeaveTheSoundsFolder) {
  setDataDir(dir_);
  std::vector<std::int16_t> samples = {1, 2};
  // A valid file, so a null result below can only mean that the name was refused, not that the
  // file could not be read.
  write("assets/outside.wav", riff(chunk("fmt ", fmtBody(1, 1, 8000, 16)) + chunk("data", pcm16(samples))));
  EXPECT_EQ(AudioClip::findAsset("../outside"), nullptr);
  // An absolute name needs its own check: joining it to a folder with std::filesystem's / drops
  // the folder and leaves the absolute path.
  EXPECT_EQ(AudioClip::findAsset((dir_ / "assets" / "outside").string()), nullptr);
}

}  // namespace
}  // namespace aero::test
