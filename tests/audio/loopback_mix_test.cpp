// The mix itself: OpenAL Soft renders into memory through its loopback device while the
// engine steps frames, and the rendered signal is measured (level, silence, frequency, sums).
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "audio_fixture.h"

namespace aero::test {
namespace {

// Plays sources through a loopback backend and measures the float samples it renders. The fixture
// hands the backend to audio::useBackend and keeps a raw pointer to it; run() then alternates one
// engine step with one 882-sample render. Tests reduce the result with rms, frequency or
// amplitudeAt, usually leaving out the first frame, where a change may still be ramping. A test
// that replaces the backend must also update mixer_, which does not own what it points to.
constexpr int kRate = 44100;
constexpr double kFrame = 0.02;
constexpr int kFrameSamples = 882;  // kRate * kFrame
constexpr double kTonePeak = 0.5;
// The RMS of a sine is its peak divided by the square root of 2, here about 0.354.
const double kToneRms = kTonePeak / std::sqrt(2.0);

// Measures the half-open range from..to, with to clamped to the buffer, so the default means up to
// the end. An empty range gives 0, which avoids a division by zero and reads as silence.
double rms(const std::vector<float>& s, std::size_t from = 0, std::size_t to = SIZE_MAX) {
  to = std::min(to, s.size());
  if (to <= from) return 0;
  double sum = 0;
  for (std::size_t i = from; i < to; ++i) sum += static_cast<double>(s[i]) * s[i];
  return std::sqrt(sum / static_cast<double>(to - from));
}

// Hz, from the rising zero crossings.
double frequency(const std::vector<float>& s, std::size_t from) {
  std::size_t first = 0, last = 0;
  int crossings = 0;
  for (std::size_t i = from + 1; i < s.size(); ++i) {
    if (s[i - 1] < 0 && s[i] >= 0) {
      if (crossings == 0) first = i;
      last = i;
      ++crossings;
    }
  }
  // Fewer than two crossings enclose no full cycle, and last - first would be 0.
  if (crossings < 2) return 0;
  // N crossings enclose N - 1 cycles. Five crossings spanning 401 samples give 4 * 44100 / 401,
  // about 439.9 Hz.
  return (crossings - 1) * static_cast<double>(kRate) / static_cast<double>(last - first);
}

// Amplitude of the `hz` component (Goertzel).
double amplitudeAt(const std::vector<float>& s, std::size_t from, double hz) {
  double w = 2 * M_PI * hz / kRate, c = 2 * std::cos(w), s1 = 0, s2 = 0;
  for (std::size_t i = from; i < s.size(); ++i) {
    double s0 = s[i] + c * s1 - s2;
    s2 = s1;
    s1 = s0;
  }
  // The squared magnitude at hz, taken from the last two filter states alone. Rounding can push it
  // slightly below zero, so the next line clamps it before the root.
  double power = s1 * s1 + s2 * s2 - c * s1 * s2;
  // A sine of amplitude A over N samples has magnitude A * N / 2, so 2 / N scales back to A. The
  // window need not hold whole cycles, which is why callers allow a tolerance.
  return 2 * std::sqrt(std::max(0.0, power)) / static_cast<double>(s.size() - from);
}

class Mixing : public AudioTest {
 protected:
  void SetUp() override {
    // The base set-up must come first: it selects the null backend and would otherwise replace the
    // loopback one installed below.
    AudioTest::SetUp();
    std::string error;
    auto backend = audio::LoopbackBackend::open(kRate, &error);
    ASSERT_TRUE(backend) << error;
    // Taken before the move, after which backend is empty.
    mixer_ = backend.get();
    audio::useBackend(std::move(backend));
    ASSERT_EQ(audio::backendName(), "openal-loopback");
    makeClip("a440", 2.0f, 440, static_cast<float>(kTonePeak));
    makeClip("a660", 2.0f, 660, static_cast<float>(kTonePeak));
    makeClip("short440", 0.3f, 440, static_cast<float>(kTonePeak));
  }
  void TearDown() override {
    // Cleared before the base class switches to the null backend, so that the pointer never
    // outlives the device.
    mixer_ = nullptr;
    AudioTest::TearDown();
  }

  // Steps frames of kFrame and renders each frame's share of samples after it, so the mix
  // and the engine's clocks move together.
  std::vector<float> run(double seconds) {
    // Rounded, because the quotient may land just below a whole number and truncation would then
    // lose a frame. 0.3 s gives 15 frames.
    int frames = static_cast<int>(std::lround(seconds / kFrame));
    std::vector<float> out(static_cast<std::size_t>(frames) * kFrameSamples);
    for (int f = 0; f < frames; ++f) {
      // The step comes before the render so that changes the test made to a source reach the
      // backend before their samples are produced.
      step(1, kFrame);
      mixer_->render(out.data() + static_cast<std::size_t>(f) * kFrameSamples, kFrameSamples);
    }
    return out;
  }
  // The level of the next `seconds`, after a frame for gain ramps to settle.
  double level(double seconds = 0.2) {
    // Renders one frame more than it measures: level(0.2) advances the sound by 11 frames and
    // measures the last 10. Count that extra 0.02 s when working out how much of a clip has
    // played.
    auto s = run(seconds + kFrame);
    return rms(s, kFrameSamples);
  }

  audio::LoopbackBackend* mixer_ = nullptr;
};

TEST_F(Mixing, NothingPlayingIsSilence) {
  EXPECT_LT(level(), 1e-6);
}

TEST_F(Mixing, LevelFollowsVolumeAndMuteSilences) {
  AudioSource* s = source("a440");
  s->loop = true;
  s->play();
  double full = level();
  EXPECT_NEAR(full, kToneRms, 0.01 * kToneRms);
  for (float volume : {0.5f, 0.25f, 0.8f}) {
    SCOPED_TRACE(volume);
    s->volume = volume;
    EXPECT_NEAR(level() / full, volume, 0.02);
  }
  s->mute = true;
  EXPECT_LT(level(), 1e-4);
  // Muting affects only what is heard; the source goes on playing.
  EXPECT_TRUE(s->isPlaying());
  s->mute = false;
  // Unmuting brings back the last volume set in the loop, 0.8.
  EXPECT_NEAR(level() / full, 0.8, 0.02);
}

TEST_F(Mixing, ListenerVolumeScalesEverything) {
  AudioSource* s = source("a440");
  s->loop = true;
  s->play();
  double full = level();
  AudioListener::setVolume(0.5f);
  EXPECT_NEAR(level() / full, 0.5, 0.02);
  AudioListener::setVolume(0);
  EXPECT_LT(level(), 1e-4);
  AudioListener::setVolume(1);
  EXPECT_NEAR(level() / full, 1.0, 0.02);
}

TEST_F(Mixing, ListenerPauseSilencesAndTheMixResumesWhereItWas) {
  AudioSource* s = source("short440");  // 0.3 s, not looping
  s->play();
  EXPECT_GT(level(0.08), 0.9 * kToneRms);  // 0.1 s heard
  AudioListener::setPause(true);
  // The pause lasts 0.42 s, longer than the 0.2 s left of the clip, so a clock that kept running
  // would have finished it.
  EXPECT_LT(level(0.4), 1e-4);
  AudioListener::setPause(false);
  // 0.2 s of the clip were left: heard for 0.2 s, then silence, in the mix and in the state.
  auto s2 = run(0.3);
  // The remaining 0.2 s fill frames 0 to 9. Frames 1 to 7 are measured as sound and those from 11
  // on as silence, which leaves a margin around the clip's end.
  EXPECT_GT(rms(s2, kFrameSamples, 8 * kFrameSamples), 0.9 * kToneRms);
  EXPECT_LT(rms(s2, 11 * kFrameSamples), 1e-4);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(Mixing, StopAndTheClipsEndAreSilence) {
  AudioSource* s = source("a440");
  s->loop = true;
  s->play();
  EXPECT_GT(level(0.1), 0.9 * kToneRms);
  s->stop();
  EXPECT_LT(level(0.1), 1e-4);
  s->pause();  // nothing to pause
  s->play();
  EXPECT_GT(level(0.1), 0.9 * kToneRms);
  s->pause();
  EXPECT_LT(level(0.1), 1e-4);
  s->unPause();
  EXPECT_GT(level(0.1), 0.9 * kToneRms);

  AudioSource* once = source("short440", "once");
  // The looping source has to stop here, or its tone would hide the silence expected after the
  // other clip ends.
  s->stop();
  once->play();
  auto out = run(0.5);
  // A 0.3 s clip lasts 15 frames: 1 to 12 must sound, and from 16 on there must be silence.
  EXPECT_GT(rms(out, kFrameSamples, 13 * kFrameSamples), 0.9 * kToneRms);
  EXPECT_LT(rms(out, 16 * kFrameSamples), 1e-4);
  EXPECT_FALSE(once->isPlaying());
  once->loop = true;
  once->play();
  out = run(0.8);
  // The 40 frames cover passes starting at frames 0, 15 and 30, so measuring from frame 20 takes
  // in the join at 30.
  EXPECT_GT(rms(out, 20 * kFrameSamples), 0.9 * kToneRms);  // still sounding on the third pass
}

TEST_F(Mixing, PitchScalesTheFrequency) {
  AudioSource* s = source("a440");
  s->loop = true;
  s->play();
  for (float pitch : {1.0f, 2.0f, 0.5f, 1.5f}) {
    SCOPED_TRACE(pitch);
    s->pitch = pitch;
    auto out = run(0.3);
    // The pitch changes while the source plays, and the skipped first frame keeps the change
    // itself out of the measurement. Pitch 2 must give 880 Hz.
    EXPECT_NEAR(frequency(out, kFrameSamples) / 440.0, pitch, 0.01);
  }
}

TEST_F(Mixing, TwoSourcesSum) {
  AudioSource* a = source("a440", "a");
  AudioSource* b = source("a660", "b");
  a->loop = b->loop = true;
  a->play();
  auto onlyA = run(0.3);
  double levelA = rms(onlyA, kFrameSamples);
  EXPECT_NEAR(amplitudeAt(onlyA, kFrameSamples, 440), kTonePeak, 0.05);
  EXPECT_LT(amplitudeAt(onlyA, kFrameSamples, 660), 0.01);
  b->volume = 0.5f;
  b->play();
  auto both = run(0.3);
  double levelBoth = rms(both, kFrameSamples);
  // Different frequencies: powers add.
  double expected = std::sqrt(levelA * levelA + 0.25 * kToneRms * kToneRms);
  // The factor 0.25 is b's volume of 0.5 squared. In numbers, sqrt(0.125 + 0.03125) is about
  // 0.395, whereas adding the two levels would give 0.53.
  EXPECT_NEAR(levelBoth, expected, 0.02 * expected);
  EXPECT_NEAR(amplitudeAt(both, kFrameSamples, 440), kTonePeak, 0.05);
  EXPECT_NEAR(amplitudeAt(both, kFrameSamples, 660), 0.5 * kTonePeak, 0.05);
}

TEST_F(Mixing, SpatialSourcesFadeWithDistanceFromTheListener) {
  Object* camera = make("camera");
  camera->setTag("MainCamera");
  camera->transform()->setPosition(Vec3(0, 0, 3));
  Object* ears = make("ears");
  AudioListener* listener = ears->addComponent<AudioListener>();
  AudioSource* s = source("a440");
  s->loop = true;
  s->transform()->setPosition(Vec3(0, 0, 4));
  s->play();
  double flat = level();
  EXPECT_NEAR(flat, kToneRms, 0.01 * kToneRms);  // spatialBlend 0: distance does not matter
  s->spatialBlend = 1;
  EXPECT_NEAR(level() / flat, 0.25, 0.01);  // minDistance 1 / distance 4
  // The source is at z 4, so the distance is now 2 and the gain is 1 / 2.
  ears->transform()->setPosition(Vec3(0, 0, 2));
  EXPECT_NEAR(level() / flat, 0.5, 0.01);
  // With minDistance equal to the distance, the gain is 2 / 2, the full level.
  s->minDistance = 2;
  EXPECT_NEAR(level() / flat, 1.0, 0.01);
  // Turning the listener around keeps the distance.
  ears->transform()->setEulerAngles(Vec3(0, 180, 0));
  EXPECT_NEAR(level() / flat, 1.0, 0.01);
  // Without a listener the main camera hears: 1 unit away, within minDistance.
  s->minDistance = 0.5f;
  // The camera at z 3 takes over. The gain is minDistance 0.5 over distance 1, so 0.5.
  listener->setEnabled(false);
  EXPECT_NEAR(level() / flat, 0.5, 0.01);
  camera->setActive(false);  // nobody: the origin, 4 units away
  // From the origin the gain is 0.5 / 4 = 0.125.
  EXPECT_NEAR(level() / flat, 0.125, 0.01);
}

TEST_F(Mixing, OneShotsAndClipsAtAPointAreHeardAndEnd) {
  AudioSource* s = source("a440");
  s->playOneShot(AudioClip::findAsset("short440"), 0.5f);
  auto out = run(0.5);
  // The one-shot's own volume of 0.5 halves the level, although the source was never started with
  // play().
  EXPECT_NEAR(rms(out, kFrameSamples, 13 * kFrameSamples), 0.5 * kToneRms, 0.02 * kToneRms);
  EXPECT_LT(rms(out, 16 * kFrameSamples), 1e-4);

  AudioSource::playClipAtPoint(AudioClip::findAsset("short440"), Vec3(0, 0, 0), 0.5f);
  out = run(0.5);
  EXPECT_NEAR(rms(out, kFrameSamples, 13 * kFrameSamples), 0.5 * kToneRms, 0.02 * kToneRms);
  EXPECT_LT(rms(out, 16 * kFrameSamples), 1e-4);
  // No object of this name may remain once the clip has ended.
  EXPECT_EQ(eng().find("One shot audio"), nullptr);
}

// The state the game reads is the same whichever backend mirrors it.
TEST_F(Mixing, SameStateAsTheNullBackend) {
  // One script of calls; frames rendered through the mix while there is one.
  auto script = [this] {
    // Two entries per frame: index 2f holds a and 2f + 1 holds b, each with its playing flag and
    // time.
    std::vector<std::pair<bool, float>> trace;
    AudioSource* a = source("short440", "a");
    AudioSource* b = source("a440", "b");
    b->loop = true;
    for (int f = 0; f < 60; ++f) {
      if (f == 0) a->play();
      if (f == 3) b->play();
      if (f == 5) a->pause();
      // The listener's pause (frames 8 to 14) overlaps a's own pause (5 to 11), so a is unpaused
      // while everything is still held.
      if (f == 8) AudioListener::setPause(true);
      if (f == 12) a->unPause();
      if (f == 15) AudioListener::setPause(false);
      if (f == 20) b->pitch = 2;
      if (f == 40) b->stop();
      if (f == 45) b->playOneShot(AudioClip::findAsset("short440"));
      if (mixer_) {
        // run(kFrame) makes the same single engine step as the other branch and adds a render, so
        // both traces advance alike.
        run(kFrame);
      } else {
        step(1, kFrame);
      }
      trace.emplace_back(a->isPlaying(), a->time());
      trace.emplace_back(b->isPlaying(), b->time());
    }
    eng().destroy(a->object());
    eng().destroy(b->object());
    // Lets the destruction take effect, so that the second pass starts without the first pair of
    // sources.
    step(1, kFrame);
    return trace;
  };
  auto mixed = script();
  audio::useNullBackend();
  mixer_ = nullptr;
  auto silent = script();
  // The times are compared exactly, so a clock corrected from the backend's own position would
  // show up here.
  EXPECT_EQ(mixed, silent);
  // Source a at frame 0 against a at frame 5. Without this, two traces with frozen clocks would
  // match as well.
  EXPECT_NE(mixed[0].second, mixed[10].second);  // the clocks did move
}

TEST_F(Mixing, SwitchingBackendsMidSoundCarriesOn) {
  audio::useNullBackend();
  mixer_ = nullptr;
  AudioSource* s = source("short440");
  s->play();
  step(5, kFrame);  // 0.1 s of the clip pass unheard
  std::string error;
  auto backend = audio::LoopbackBackend::open(kRate, &error);
  ASSERT_TRUE(backend) << error;
  mixer_ = backend.get();
  audio::useBackend(std::move(backend));
  auto out = run(0.3);
  // The remaining 0.2 s sound from the new backend, then silence.
  EXPECT_GT(rms(out, kFrameSamples, 8 * kFrameSamples), 0.9 * kToneRms);
  EXPECT_LT(rms(out, 11 * kFrameSamples), 1e-4);
  EXPECT_FALSE(s->isPlaying());
}


// A device that misbehaves on request: it forgets its sources, or disappears.
class FlakyDevice : public audio::LoopbackBackend {
 public:
  // Wraps a real loopback backend, which it owns, and forwards calls to it. Deriving from
  // LoopbackBackend lets the fixture's mixer_ point at it, so run() renders through the wrapper.
  explicit FlakyDevice(std::unique_ptr<audio::LoopbackBackend> inner) : inner_(std::move(inner)) {}
  const char* name() const override { return "flaky"; }
  Handle createVoice() override { return inner_->createVoice(); }
  void destroyVoice(Handle v) override { inner_->destroyVoice(v); }
  void start(Handle v, const std::shared_ptr<const AudioClip>& c, double at, const audio::VoiceParams& p) override {
    // Remembered so that dropSources can halt the voices later.
    started_.push_back(v);
    inner_->start(v, c, at, p);
  }
  void hold(Handle v) override { inner_->hold(v); }
  void resume(Handle v) override { inner_->resume(v); }
  void halt(Handle v) override { inner_->halt(v); }
  void setParams(Handle v, const audio::VoiceParams& p) override { inner_->setParams(v, p); }
  void setListenerGain(float g) override { inner_->setListenerGain(g); }
  bool sounding(Handle v) const override { return inner_->sounding(v); }
  // Once lost is set this reports false without asking the inner device, which is how the engine
  // learns that the device has gone.
  bool poll() override { return !lost && inner_->poll(); }
  int sampleRate() const override { return inner_->sampleRate(); }
  void render(float* out, int frames) override { inner_->render(out, frames); }

  void dropSources() {
    // Halts the inner voices directly, so the engine is not told and still counts its sources as
    // playing.
    for (Handle v : started_) inner_->halt(v);
  }
  bool lost = false;

 private:
  std::unique_ptr<audio::LoopbackBackend> inner_;
  std::vector<Handle> started_;
};

TEST_F(Mixing, ADroppedLoopStartsAgainAndALostDeviceFallsBackToSilence) {
  auto flaky = std::make_unique<FlakyDevice>(audio::LoopbackBackend::open(kRate));
  // Kept because flaky is empty after the move, while the test still has to reach dropSources and
  // lost.
  FlakyDevice* device = flaky.get();
  mixer_ = device;
  audio::useBackend(std::move(flaky));
  AudioSource* s = source("a440");
  s->loop = true;
  s->play();
  EXPECT_GT(level(0.1), 0.9 * kToneRms);
  device->dropSources();
  auto out = run(0.1);
  // Frame 0 may still contain the gap; from frame 2 on the loop must be back at its level.
  EXPECT_GT(rms(out, 2 * kFrameSamples), 0.9 * kToneRms);  // back from the next frame on

  device->lost = true;
  // This step polls the device, finds it lost and changes to the null backend. From here on
  // neither device nor mixer_ may be used.
  step(1, kFrame);
  mixer_ = nullptr;  // the system let go of it
  EXPECT_EQ(audio::backendName(), "null");
  float before = s->time();
  step(5, kFrame);
  EXPECT_TRUE(s->isPlaying());
  // Five steps of 0.02 s move the clock by 0.1 s even though nothing is rendered.
  EXPECT_NEAR(s->time(), before + 0.1, 1e-4);
}

}  // namespace
}  // namespace aero::test
