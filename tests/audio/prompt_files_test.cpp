// The spoken prompts are recordings committed under assets/sounds (made by
// tools/audio/make_prompts.sh): each name must resolve to its file, not to the synthesized
// stand-in, and the file must hold audible speech of call-out length.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "audio_fixture.h"

namespace aero::test {
namespace {

const char* const kPrompts[] = {
    "LandedSuccessfully", "follow_route_line", "out_of_route",   "pass_through_squares",
    "slow_speed_down",    "increase_speed",    "Welldone",       "lovely_seaside",
    "dont_worry",         "oh_my_gosh",        "the_engine_is_almost_to_blow",
};

std::filesystem::path soundsDir() { return std::filesystem::path(AERO_SOURCE_DIR) / "assets" / "sounds"; }

int peakOf(const AudioClip& clip) {
  int peak = 0;
  for (std::int16_t s : clip.samples()) peak = std::max(peak, std::abs(static_cast<int>(s)));
  return peak;
}

// The committed files, read from the source tree whatever folder other tests left set.
class PromptFiles : public AudioTest {
 protected:
  void SetUp() override {
    AudioTest::SetUp();
    saved_ = dataDir();
    setDataDir(AERO_SOURCE_DIR);
  }
  void TearDown() override {
    setDataDir(saved_);
    AudioTest::TearDown();
  }
  std::filesystem::path saved_;
};

TEST_F(PromptFiles, EachPromptResolvesToItsRecording) {
  for (const char* name : kPrompts) {
    SCOPED_TRACE(name);
    // The stand-in stays for a data folder without the file.
    auto standIn = synth::makeDefault(name);
    ASSERT_NE(standIn, nullptr) << "not a prompt name of the sound library";

    auto file = soundsDir() / (std::string(name) + ".wav");
    ASSERT_TRUE(std::filesystem::exists(file)) << file << " is missing";
    std::shared_ptr<AudioClip> recorded;
    try {
      recorded = audio::loadWav(file);
    } catch (const AudioClipError& e) {
      FAIL() << e.what();
    }

    AudioClip* clip = AudioClip::findAsset(name);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->samples(), recorded->samples()) << "the name does not resolve to the file";
    EXPECT_NE(clip->samples(), standIn->samples());
  }
  EXPECT_TRUE(loggedErrors().empty());
}

TEST_F(PromptFiles, RecordingsAreAudibleCallOutsTrimmedToTheSpeech) {
  for (const char* name : kPrompts) {
    SCOPED_TRACE(name);
    auto file = soundsDir() / (std::string(name) + ".wav");
    std::shared_ptr<AudioClip> clip;
    try {
      clip = audio::loadWav(file);
    } catch (const AudioClipError& e) {
      FAIL() << e.what();
    }
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_EQ(clip->sampleRate(), synth::kSampleRate);
    EXPECT_GE(clip->length(), 0.3);
    EXPECT_LE(clip->length(), 4.0);

    const auto& s = clip->samples();
    const int peak = peakOf(*clip);
    EXPECT_GT(peak, 0.3 * 32767) << "too quiet or silent";
    double energy = 0;
    for (std::int16_t v : s) energy += static_cast<double>(v) * v;
    EXPECT_GT(std::sqrt(energy / s.size()), 0.03 * 32767) << "mostly silence";

    // Speech begins and ends close to the clip's ends, which carry no click.
    auto loud = [peak](std::int16_t v) { return std::abs(static_cast<int>(v)) > peak / 20; };
    const auto lead = std::find_if(s.begin(), s.end(), loud) - s.begin();
    const auto tail = std::find_if(s.rbegin(), s.rend(), loud) - s.rbegin();
    EXPECT_LT(lead, 0.15 * clip->sampleRate()) << "leading silence";
    EXPECT_LT(tail, 0.15 * clip->sampleRate()) << "trailing silence";
    EXPECT_LT(std::abs(s.front()), 200);
    EXPECT_LT(std::abs(s.back()), 200);
  }
}

// The other defaults are baked by tools/audio/bake_sounds.cpp so no run synthesizes them: each
// resolves to its file, and the file holds exactly what its recipe makes today (a changed recipe
// needs a rebake).
TEST_F(PromptFiles, EveryOtherDefaultResolvesToItsBakedFile) {
  int baked = 0;
  for (const std::string& name : synth::defaultClipNames()) {
    if (synth::defaultIsSpeech(name)) continue;
    ++baked;
    SCOPED_TRACE(name);
    const auto file = soundsDir() / (name + ".wav");
    ASSERT_TRUE(std::filesystem::exists(file)) << file << " is missing: run build/aero_bake_sounds assets/sounds";
    AudioClip* clip = AudioClip::findAsset(name);
    ASSERT_NE(clip, nullptr);
    const auto made = synth::makeDefault(name);
    EXPECT_EQ(clip->sampleRate(), made->sampleRate());
    EXPECT_TRUE(clip->samples() == made->samples()) << file << " is stale: run build/aero_bake_sounds assets/sounds";
  }
  EXPECT_GT(baked, 0);
  for (const char* name : kPrompts) EXPECT_TRUE(synth::defaultIsSpeech(name)) << name;
  EXPECT_TRUE(loggedErrors().empty());
}

// A broken file would only be logged and replaced by the stand-in at run time; catch it here.
TEST_F(PromptFiles, EverySoundFileLoads) {
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(soundsDir())) {
    if (entry.path().extension() != ".wav") continue;
    ++files;
    SCOPED_TRACE(entry.path().string());
    EXPECT_NO_THROW(audio::loadWav(entry.path()));
  }
  EXPECT_GE(files, static_cast<int>(std::size(kPrompts)));
}

}  // namespace
}  // namespace aero::test
