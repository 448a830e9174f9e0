#pragma once
// Shared set-up for the audio tests: a fresh engine on the null backend, clips made to
// measure and sources on new objects.

#include <memory>
#include <string>

#include "platform/audio/audio.h"
#include "support/harness.h"

namespace aero::test {

class AudioTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    audio::useNullBackend();
  }
  void TearDown() override {
    EngineTest::TearDown();
    audio::useNullBackend();
  }

  // A registered mono sine clip of exactly `seconds` at the library's sample rate.
  static std::shared_ptr<AudioClip> makeClip(const std::string& name, float seconds, float hz = 440,
                                             float level = 0.5f) {
    auto clip = AudioClip::fromSamples(name, synth::kSampleRate, 1, synth::tone(hz, seconds, level));
    audio::registerClip(clip);
    return clip;
  }

  // A source on a new object, clip set by name, not playing.
  AudioSource* source(const std::string& clipName, const std::string& objectName = "speaker",
                      Object* parent = nullptr) {
    Object* o = make(objectName, parent);
    auto* s = o->addComponent<AudioSource>();
    s->playOnAwake = false;
    s->clip.name = clipName;
    return s;
  }
};

}  // namespace aero::test
