// The built-in clip library: every name the game's sound manager uses has a default, the
// defaults are usable sounds, the same on every run, and loops have no seam; clips resolve
// by name for scene data.
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "audio_fixture.h"

namespace aero::test {
namespace {

// Checks the synthesised clips by reading their 16-bit samples directly, with nothing rendered.
// Names come from a fixed list or from synth::defaultClipNames(); each leads to a clip through
// AudioClip::findAsset or synth::makeDefault, whose peak, RMS, edges or sample steps are then
// measured. hashSamples folds a buffer, in order, into one 64-bit value so that whole clips
// compare as single numbers. The last tests follow a name through the lookup order of registered
// and built-in clips, and through FieldInfo::read with a LoadContext.
std::uint64_t hashSamples(const std::vector<std::int16_t>& samples) {
  std::uint64_t h = 1469598103934665603ull;
  for (std::int16_t s : samples) {
    // The cast through uint16_t stops sign extension: -1 mixes in as 0xFFFF instead of setting all
    // 64 bits.
    h ^= static_cast<std::uint16_t>(s);
    h *= 1099511628211ull;
  }
  return h;
}

// The clips the sound manager's fields and loops name.
const char* const kGameClips[] = {
    "buttonClickSound", "typing_Sound", "explosionSound", "splashSound", "collectSound",
    "star_Sound", "landing_in", "landing_out", "LandedSuccessfully", "mission_complete",
    "mission_failed", "follow_route_line", "out_of_route", "pass_through_squares",
    "slow_speed_down", "increase_speed", "Welldone", "brake", "lovely_seaside", "dont_worry",
    "oh_my_gosh", "the_engine_is_almost_to_blow", "thunder_audio", "engine_loop",
    "fly_wind_loop", "background_music", "fuel_alarm",
};

class ClipLibrary : public AudioTest {};

TEST_F(ClipLibrary, EveryGameClipHasADefault) {
  for (const char* name : kGameClips) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(synth::hasDefault(name));
    EXPECT_TRUE(assetExists("AudioClip", name));
  }
  // Without these negative cases, a lookup that accepted every name would pass the loop above.
  EXPECT_FALSE(synth::hasDefault("no_such_sound"));
  EXPECT_FALSE(assetExists("AudioClip", "no_such_sound"));
  EXPECT_FALSE(assetExists("AudioClip", ""));
}

TEST_F(ClipLibrary, DefaultsAreShortMonoSoundsWithoutClipping) {
  for (const std::string& name : synth::defaultClipNames()) {
    SCOPED_TRACE(name);
    AudioClip* clip = AudioClip::findAsset(name);
    // ASSERT rather than EXPECT, because the lines below dereference the clip.
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), name);
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_EQ(clip->sampleRate(), synth::kSampleRate);
    EXPECT_GE(clip->length(), 0.03);
    EXPECT_LE(clip->length(), 6.0);
    int peak = 0;
    double energy = 0;
    for (std::int16_t s : clip->samples()) {
      // Widened to int so that -32768 becomes 32768, which then fails the full-scale check below.
      peak = std::max(peak, std::abs(static_cast<int>(s)));
      // The cast makes the product and the sum double; a few loud squares would already overflow
      // an int.
      energy += static_cast<double>(s) * s;
    }
    EXPECT_GT(peak, 0.3 * 32767);  // clearly audible
    EXPECT_LT(peak, 32767);        // never at full scale
    // RMS over the whole clip, at least about 655 of 32767. A single loud click in a silent clip
    // passes the peak check but not this one.
    EXPECT_GT(std::sqrt(energy / clip->samples().size()), 0.02 * 32767) << "mostly silence";
    // One-shots fade in and out so they start and end without a click.
    if (!synth::defaultLoops(name)) {
      EXPECT_LT(std::abs(clip->samples().front()), 200);
      EXPECT_LT(std::abs(clip->samples().back()), 200);
    }
  }
}

TEST_F(ClipLibrary, SynthesisIsDeterministicAndNamesDiffer) {
  std::set<std::uint64_t> seen;
  for (const std::string& name : synth::defaultClipNames()) {
    SCOPED_TRACE(name);
    auto a = synth::makeDefault(name);
    auto b = synth::makeDefault(name);
    ASSERT_TRUE(a && b);
    // Two distinct objects show that makeDefault built the clip twice, so the equal hashes below
    // compare two syntheses and not one clip with itself.
    EXPECT_NE(a.get(), b.get());
    std::uint64_t h = hashSamples(a->samples());
    EXPECT_EQ(h, hashSamples(b->samples()));
    // insert reports false in second when the hash is already in the set, that is, when an earlier
    // name gave the same samples.
    EXPECT_TRUE(seen.insert(h).second) << "same samples as another name";
  }
  EXPECT_EQ(synth::makeDefault("no_such_sound"), nullptr);
  // Equal arguments must repeat the noise exactly, and changing only the third one must change it.
  EXPECT_EQ(hashSamples(synth::noise(0.1f, 0.5f, 7)), hashSamples(synth::noise(0.1f, 0.5f, 7)));
  EXPECT_NE(hashSamples(synth::noise(0.1f, 0.5f, 7)), hashSamples(synth::noise(0.1f, 0.5f, 8)));
}

// Across the seam of a loop the wave moves no more than it does from sample to sample inside.
TEST_F(ClipLibrary, LoopsJoinWithoutASeam) {
  int loops = 0;
  for (const std::string& name : synth::defaultClipNames()) {
    if (!synth::defaultLoops(name)) continue;
    ++loops;
    SCOPED_TRACE(name);
    const auto& s = AudioClip::findAsset(name)->samples();
    std::vector<int> steps;
    // The subtraction is done in int, so even a jump between the two extremes does not overflow.
    for (std::size_t i = 1; i < s.size(); ++i) steps.push_back(std::abs(s[i] - s[i - 1]));
    std::sort(steps.begin(), steps.end());
    // The 99th percentile, not the maximum, so that one rare jump cannot raise the limit. With
    // 1000 steps this is index 990 of the sorted list.
    int typicalLarge = steps[steps.size() * 99 / 100];
    // Wrapping from the last sample to the first is one more step of the wave. The extra 16 leaves
    // room for rounding in very smooth loops.
    EXPECT_LE(std::abs(s.front() - s.back()), typicalLarge + 16);
  }
  // The count keeps the test from passing just because no name was reported as a loop.
  EXPECT_GE(loops, 4);
  for (const char* name : {"engine_loop", "fly_wind_loop", "background_music", "fuel_alarm"})
    EXPECT_TRUE(synth::defaultLoops(name)) << name;
  EXPECT_FALSE(synth::defaultLoops("explosionSound"));
}

TEST_F(ClipLibrary, ToneHasItsPitchAndLevel) {
  auto samples = synth::tone(441, 1.0f, 0.25f);
  ASSERT_EQ(samples.size(), static_cast<std::size_t>(synth::kSampleRate));
  int rising = 0, peak = 0;
  for (std::size_t i = 1; i < samples.size(); ++i) {
    // One rising crossing per cycle. A cycle that begins on sample 0 has no earlier sample to
    // compare with, hence the tolerance of 2.
    if (samples[i - 1] < 0 && samples[i] >= 0) ++rising;
    peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
  }
  EXPECT_NEAR(rising, 441, 2);
  EXPECT_NEAR(peak, 0.25 * 32767, 2);
}

TEST_F(ClipLibrary, RegisteredClipsComeFirstAndResetForgetsThem) {
  AudioClip* builtIn = AudioClip::findAsset("collectSound");
  ASSERT_NE(builtIn, nullptr);
  EXPECT_EQ(AudioClip::findAsset("collectSound"), builtIn);  // cached, not made again
  auto mine = makeClip("collectSound", 0.2f);
  EXPECT_EQ(AudioClip::findAsset("collectSound"), mine.get());
  EXPECT_EQ(audio::clipNamed("collectSound"), mine);
  audio::unregisterClip("collectSound");
  // The same pointer as before: registering a clip only hid the cached built-in and did not
  // replace it.
  EXPECT_EQ(AudioClip::findAsset("collectSound"), builtIn);
  makeClip("only_mine", 0.2f);
  eng().reset();
  EXPECT_EQ(AudioClip::findAsset("only_mine"), nullptr);
  // After the reset only the presence of a built-in is required, not that it is the same object as
  // builtIn.
  EXPECT_NE(AudioClip::findAsset("collectSound"), nullptr);
}

// Scene data names clips; unknown names fail at load time with the name.
class Context : public LoadContext {
 public:
  // The only field read through this context is an asset reference, so no object ever needs
  // resolving.
  Object* resolveObject(const std::string&) override { return nullptr; }
  bool assetExists(const std::string& kind, const std::string& name) override {
    // The aero:: qualifier is required: the bare name would find this member and recurse without
    // end.
    return aero::assetExists(kind, name);
  }
};

TEST_F(ClipLibrary, SceneDataNamesClipsByName) {
  const ClassInfo* cls = Registry::get().find("AudioSource");
  ASSERT_NE(cls, nullptr);
  const FieldInfo* field = cls->findField("clip");
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->type.kind, FieldKind::AssetRef);
  EXPECT_EQ(field->type.refName, "AudioClip");
  for (const char* name : {"volume", "pitch", "loop", "mute", "playOnAwake", "spatialBlend"})
    EXPECT_NE(cls->findField(name), nullptr) << name;
  for (const char* name : {"play", "pause", "unPause", "stop"})
    EXPECT_NE(cls->findMethod(name), nullptr) << name;
  EXPECT_NE(Registry::get().find("AudioListener"), nullptr);

  AudioSource* s = source("");
  Context ctx;
  field->read(*s, Json("engine_loop"), ctx);
  EXPECT_EQ(s->clip.name, "engine_loop");
  EXPECT_NE(s->clip.get(), nullptr);
  try {
    field->read(*s, Json("engine_lop"), ctx);
    // Reached only if read returned normally, so silent acceptance of the misspelt name is a
    // failure too.
    ADD_FAILURE() << "an unknown clip was accepted";
  } catch (const FieldError& e) {
    EXPECT_THAT(e.what(), ::testing::HasSubstr("unknown AudioClip \"engine_lop\""));
  }
  // JSON null clears the reference left by the earlier read, and an empty reference tests false.
  field->read(*s, Json(nullptr), ctx);
  EXPECT_FALSE(s->clip);
}

}  // namespace
}  // namespace aero::test
