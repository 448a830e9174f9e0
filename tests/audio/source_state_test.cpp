// Playback rules of sources and the listener, on the null backend: what the game reads back
// (isPlaying, time) must follow real playback with no sound device at all.
#include "audio_fixture.h"

namespace aero::test {
namespace {

// Starts its source from its per-frame callback, as game components do.
class PlayInUpdate : public Behaviour {
 public:
  // Read through get() every frame, so while no target is set update() does nothing and leaves
  // done false, ready to try again on the next frame.
  Ref<AudioSource> target;
  void update() override {
    // done limits this to one play(). A second play() on a playing source starts it over, so
    // without the flag the clock would go back to 0 on each frame.
    if (auto* s = target.get(); s && !done) {
      s->play();
      done = true;
    }
  }
  bool done = false;
};

}  // namespace
}  // namespace aero::test

using aero::test::PlayInUpdate;
// The bare class name works here because the using-declaration finds it through aero::test, where
// names of the unnamed namespace are visible. The namespaces are closed above so that the macro
// expands at global scope.
AERO_REGISTER(PlayInUpdate, Behaviour) {}

namespace aero::test {
namespace {

// At pitch 1, n steps move a clock by n/10 s. Sums of 0.1 are not exact in binary, so moving
// clocks are compared within 1e-4, and the end of a clip is tested on either side of it (0.9 s and
// 1.1 s for the one-second clip), not on the boundary.
constexpr double kTick = 0.1;  // frame time of most cases here

// Registers two clips for every case: "one_second" leaves room to read positions in mid-play,
// while "short" (0.3 s) is over by the fourth tick.
class SourceState : public AudioTest {
 protected:
  void SetUp() override {
    AudioTest::SetUp();
    makeClip("one_second", 1.0f);
    makeClip("short", 0.3f);
  }
};

TEST_F(SourceState, PlayRunsTheClockAndANonLoopingClipEnds) {
  AudioSource* s = source("one_second");
  EXPECT_FALSE(s->isPlaying());
  s->play();
  EXPECT_TRUE(s->isPlaying());
  EXPECT_FLOAT_EQ(s->time(), 0.0f);
  step(4, kTick);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(s->time(), 0.4, 1e-4);
  step(5, kTick);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(s->time(), 0.9, 1e-4);
  step(2, kTick);  // 1.1 s: past the end
  EXPECT_FALSE(s->isPlaying());
  EXPECT_FLOAT_EQ(s->time(), 0.0f);
  // Running out is enough to be dropped from the audio system; no stop() call is needed.
  EXPECT_EQ(audio::AudioSystem::get().trackedSources(), 0u);
}

TEST_F(SourceState, LoopWrapsInsteadOfEnding) {
  AudioSource* s = source("one_second");
  s->loop = true;
  s->play();
  // 13 ticks are 1.3 s, which wraps once and leaves the clock at 0.3 s.
  step(13, kTick);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(s->time(), 0.3, 1e-4);
  // Clearing loop lets the current pass run out.
  s->loop = false;
  // From 0.3 s, six ticks reach 0.9 s, still inside the pass; the two after that cross 1.0 s,
  // where the source now ends instead of wrapping.
  step(6, kTick);
  EXPECT_TRUE(s->isPlaying());
  step(2, kTick);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(SourceState, PitchScalesTheClockAndZeroHoldsIt) {
  AudioSource* s = source("one_second");
  s->pitch = 2;
  s->play();
  // 4 ticks x 0.1 s x pitch 2 = 0.8 s of clip.
  step(4, kTick);
  EXPECT_NEAR(s->time(), 0.8, 1e-4);
  s->pitch = 0;
  // Pitch 0 is not a pause: the clock stands at 0.8 s, but isPlaying() stays true.
  step(3, kTick);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(s->time(), 0.8, 1e-4);
  s->pitch = 2;
  step(2, kTick);  // the last 0.2 s of clip take 0.1 s at pitch 2
  EXPECT_FALSE(s->isPlaying());
  s->pitch = 10;  // clamped to 3
  s->play();
  // One tick at the clamped pitch gives 0.1 x 3 = 0.3 s. Unclamped, pitch 10 would cover the whole
  // second in this tick.
  step(1, kTick);
  EXPECT_NEAR(s->time(), 0.3, 1e-4);
}

TEST_F(SourceState, PauseHoldsUnPauseAndPlayResume) {
  AudioSource* s = source("one_second");
  s->play();
  step(3, kTick);
  // Unlike stop(), pause() keeps the position: isPlaying() turns false, yet the clock still reads
  // 0.3 s after five more ticks.
  s->pause();
  EXPECT_FALSE(s->isPlaying());
  step(5, kTick);
  EXPECT_NEAR(s->time(), 0.3, 1e-4);
  s->unPause();
  EXPECT_TRUE(s->isPlaying());
  step(2, kTick);
  EXPECT_NEAR(s->time(), 0.5, 1e-4);
  // play() on a paused source resumes it rather than starting over...
  s->pause();
  s->play();
  EXPECT_NEAR(s->time(), 0.5, 1e-4);
  EXPECT_TRUE(s->isPlaying());
  // ...while on a playing source it starts over.
  s->play();
  EXPECT_FLOAT_EQ(s->time(), 0.0f);
  // unPause on a source that is not paused changes nothing.
  s->stop();
  s->unPause();
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(SourceState, StopRewindsAndSetTimeChoosesTheStart) {
  AudioSource* s = source("one_second");
  s->play();
  step(4, kTick);
  s->stop();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_FLOAT_EQ(s->time(), 0.0f);
  step(2, kTick);
  EXPECT_FLOAT_EQ(s->time(), 0.0f);
  // A position set on a stopped source is kept for the next play(): it starts at 0.75 s, two ticks
  // bring it to 0.95 s, and the third passes the end.
  s->setTime(0.75f);
  s->play();
  step(2, kTick);
  EXPECT_NEAR(s->time(), 0.95, 1e-4);
  step(1, kTick);
  EXPECT_FALSE(s->isPlaying());
  // Seeking while playing moves the clock at once.
  s->play();
  step(1, kTick);
  // Moves the clock from 0.1 s to 0.2 s; no step follows, so the value read back is the seek
  // itself and not elapsed time.
  s->setTime(0.2f);
  EXPECT_NEAR(s->time(), 0.2, 1e-4);
  EXPECT_TRUE(s->isPlaying());
}

TEST_F(SourceState, NoClipMeansNothingPlays) {
  AudioSource* s = source("");
  // With no clip to resolve, play() leaves the source stopped and logs no error: a source without
  // a clip is an ordinary state.
  s->play();
  EXPECT_FALSE(s->isPlaying());
  step(2, kTick);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_TRUE(loggedErrors().empty());
}

TEST_F(SourceState, ChangingTheClipStopsTheOldOne) {
  AudioSource* s = source("one_second");
  s->play();
  step(2, kTick);
  s->clip.name = "one_second";  // the same clip: nothing changes
  EXPECT_TRUE(s->isPlaying());
  // The name is plain data and assigning it makes no call on the source, yet isPlaying() must
  // already be false before the next frame runs.
  s->clip.name = "short";
  EXPECT_FALSE(s->isPlaying());
  step(1, kTick);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_FLOAT_EQ(s->time(), 0.0f);
  s->play();
  // 0.4 s is past the 0.3 s clip, but would still be inside the old one-second clip.
  step(4, kTick);  // the new clip's own length
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(SourceState, MutedSourceKeepsPlayingSilently) {
  AudioSource* s = source("one_second");
  s->mute = true;
  s->play();
  // Muting affects only what is heard. The clock reaches 0.5 s, so a source unmuted later is where
  // it would have been anyway.
  step(5, kTick);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(s->time(), 0.5, 1e-4);
  s->mute = false;
  EXPECT_TRUE(s->isPlaying());
}

TEST_F(SourceState, SoundRunsInRealTimeWhateverTheTimeScale) {
  AudioSource* s = source("one_second");
  s->play();
  // At scale 0, game time stands still, yet three ticks still add 0.3 s. If the clock followed
  // scaled time it would read 0 here, and only 0.003 s after the three ticks at 0.01.
  Time::setTimeScale(0);
  step(3, kTick);
  EXPECT_NEAR(s->time(), 0.3, 1e-4);
  Time::setTimeScale(0.01f);
  step(3, kTick);
  EXPECT_NEAR(s->time(), 0.6, 1e-4);
}

TEST_F(SourceState, StartedDuringAFrameCountsFromTheNextOne) {
  AudioSource* s = source("one_second");
  auto* starter = make("starter")->addComponent<PlayInUpdate>();
  starter->target = s;
  // play() is called inside this frame, whose 0.1 s must not be charged to the sound, so the clock
  // still reads 0 afterwards. A play() made between steps, as in the other cases, does count the
  // whole next tick.
  step(1, kTick);
  ASSERT_TRUE(s->isPlaying());
  EXPECT_FLOAT_EQ(s->time(), 0.0f);
  step(1, kTick);
  EXPECT_NEAR(s->time(), 0.1, 1e-4);
}

// ---- enable and activity ----------------------------------------------------------------

TEST_F(SourceState, DisablingOrHidingStopsAndPlayOnAwakeStartsAgain) {
  AudioSource* s = source("one_second");
  s->loop = true;
  s->play();
  step(3, kTick);
  // Disabling acts as stop(), not pause(): the clock returns to 0 at once, even for a looping
  // source.
  s->setEnabled(false);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_FLOAT_EQ(s->time(), 0.0f);
  s->play();  // a disabled source stays silent
  EXPECT_FALSE(s->isPlaying());
  s->setEnabled(true);  // playOnAwake is off
  EXPECT_FALSE(s->isPlaying());

  s->play();
  s->object()->setActive(false);
  EXPECT_FALSE(s->isPlaying());
  // Set while the object is hidden, so it is the activation below that acts on it, starting the
  // clip from 0 before any frame has run.
  s->playOnAwake = true;
  s->object()->setActive(true);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_FLOAT_EQ(s->time(), 0.0f);

  // Hiding a parent hides the source too.
  Object* parent = make("parent");
  AudioSource* child = source("one_second", "child", parent);
  child->play();
  parent->setActive(false);
  EXPECT_FALSE(child->isPlaying());
  // One-shots are refused on a hidden source as well; otherwise isPlaying() would turn true, since
  // it counts them too.
  child->playOneShot(AudioClip::findAsset("short"));
  EXPECT_FALSE(child->isPlaying());
}

TEST_F(SourceState, PlayOnAwakeStartsWhenTheObjectFirstAppears) {
  Object* hidden = make("hidden");
  hidden->setActive(false);
  // Added directly and not through source(), whose sources have playOnAwake off. Nothing here sets
  // the flag, so the start on activation depends on it being on by default.
  auto* s = hidden->addComponent<AudioSource>();
  s->clip.name = "one_second";
  step(2, kTick);
  EXPECT_FALSE(s->isPlaying());
  hidden->setActive(true);
  EXPECT_TRUE(s->isPlaying());
}

TEST_F(SourceState, DestroyedSourcesAndUnloadedScenesLetGoOfTheirVoices) {
  AudioSource* gone = source("one_second", "gone");
  // All three sources loop, so none can end by itself and each drop in the tracked count comes
  // from the destroy or the scene switch.
  gone->loop = true;
  gone->play();
  AudioSource* kept = source("one_second", "kept");
  kept->loop = true;
  eng().markSurvivesLoads(kept->object());
  kept->play();
  AudioSource* unloaded = source("one_second", "unloaded");
  unloaded->loop = true;
  unloaded->play();
  step(1, kTick);
  EXPECT_EQ(audio::AudioSystem::get().trackedSources(), 3u);

  eng().destroy(gone->object());
  // The count is read after a frame has run, by which time the destroyed source's voice must have
  // been let go.
  step(1, kTick);
  EXPECT_EQ(audio::AudioSystem::get().trackedSources(), 2u);

  eng().switchScene(std::make_unique<Scene>("next", 2));
  step(1, kTick);
  EXPECT_EQ(audio::AudioSystem::get().trackedSources(), 1u);
  EXPECT_TRUE(kept->isPlaying());
  // Three ticks since play(), one of them after the switch: the surviving source was neither
  // restarted nor held by the scene change.
  EXPECT_NEAR(kept->time(), 0.3, 1e-4);
}

// ---- one-shots ----------------------------------------------------------------------------

TEST_F(SourceState, OneShotsPlayOverTheClipAndEndOnTheirOwn) {
  AudioSource* s = source("one_second");
  s->playOneShot(AudioClip::findAsset("short"), 0.5f);
  // isPlaying() covers one-shots as well as the source's own clip, so it can be true while voice()
  // is inactive.
  EXPECT_TRUE(s->isPlaying());
  EXPECT_FALSE(s->voice().active());  // the source's own clip is not involved
  step(4, kTick);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(s->oneShotCount(), 0u);

  s->play();
  step(1, kTick);
  s->playOneShot(AudioClip::findAsset("short"));
  // The same clip again adds a second one-shot; it does not replace the first.
  s->playOneShot(AudioClip::findAsset("short"));
  EXPECT_EQ(s->oneShotCount(), 2u);
  EXPECT_NEAR(s->time(), 0.1, 1e-4);  // a one-shot leaves the clip's clock alone
  s->pause();
  EXPECT_FALSE(s->isPlaying());
  // 0.5 s would outlast both 0.3 s one-shots if they were not held.
  step(5, kTick);
  EXPECT_EQ(s->oneShotCount(), 2u);  // paused one-shots wait too
  s->unPause();
  // 0.4 s finishes both one-shots, while the clip goes on from 0.1 s to 0.5 s.
  step(4, kTick);
  EXPECT_EQ(s->oneShotCount(), 0u);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(s->time(), 0.5, 1e-4);

  s->playOneShot(AudioClip::findAsset("short"));
  s->stop();
  EXPECT_EQ(s->oneShotCount(), 0u);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(SourceState, OneShotWithoutAClipIsAWarningNotACrash) {
  AudioSource* s = source("one_second");
  s->playOneShot(nullptr);
  // A null clip must leave no temporary object in the scene, which the find() below checks.
  AudioSource::playClipAtPoint(nullptr, Vec3(0, 0, 0));
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(eng().find("One shot audio"), nullptr);
}

TEST_F(SourceState, ClipAtPointUsesATemporaryObjectRemovedWhenDone) {
  AudioSource::playClipAtPoint(AudioClip::findAsset("short"), Vec3(3, 1, -2), 0.6f);
  Object* temp = eng().find("One shot audio");
  ASSERT_NE(temp, nullptr);
  // The raw pointer dangles once the object is removed, whereas the Ref then tests false, so the
  // object's lifetime can be checked after the steps.
  Ref<Object> handle(temp);
  EXPECT_TRUE(math::same(temp->transform()->position(), Vec3(3, 1, -2)));
  auto* s = temp->getComponent<AudioSource>();
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(s->temporary());
  EXPECT_TRUE(s->isPlaying());
  EXPECT_FLOAT_EQ(s->spatialBlend, 1.0f);
  EXPECT_FLOAT_EQ(s->volume, 0.6f);
  step(2, kTick);
  EXPECT_TRUE(handle);
  step(2, kTick);  // 0.4 s: the 0.3 s clip is over
  EXPECT_FALSE(handle);
  EXPECT_EQ(eng().find("One shot audio"), nullptr);

  // Several at once each get their own object.
  AudioSource::playClipAtPoint(AudioClip::findAsset("short"), Vec3(0, 0, 0));
  AudioSource::playClipAtPoint(AudioClip::findAsset("one_second"), Vec3(0, 0, 0));
  // Both objects share one name. After 0.4 s the short clip's object is gone, so find() can only
  // return the one-second clip's; seven more ticks (1.1 s in all) remove that too.
  step(4, kTick);
  Object* left = eng().find("One shot audio");
  ASSERT_NE(left, nullptr);
  EXPECT_EQ(left->getComponent<AudioSource>()->clip.name, "one_second");
  step(7, kTick);
  EXPECT_EQ(eng().find("One shot audio"), nullptr);
}

// ---- the listener -------------------------------------------------------------------------

TEST_F(SourceState, ListenerPauseHoldsEverySourceAndResumesWhereTheyWere) {
  AudioSource* a = source("one_second", "a");
  AudioSource* b = source("one_second", "b");
  a->play();
  b->play();
  step(2, kTick);
  // Paused by its own call before the listener pauses. The two pauses are independent, so lifting
  // the listener's must not restart this source.
  b->pause();
  AudioListener::setPause(true);
  EXPECT_TRUE(AudioListener::paused());
  EXPECT_TRUE(a->isPlaying());  // still playing, only held
  step(20, kTick);              // long past the clip's end
  EXPECT_NEAR(a->time(), 0.2, 1e-4);
  EXPECT_TRUE(a->isPlaying());

  // Started while paused: held at the start.
  AudioSource* late = source("one_second", "late");
  late->play();
  // The temporary object lives as long as its clip plays. With the clock held it outlasts five
  // ticks, then goes on the fourth tick after the pause is lifted, once past 0.3 s.
  AudioSource::playClipAtPoint(AudioClip::findAsset("short"), Vec3(0, 0, 0));
  step(5, kTick);
  EXPECT_FLOAT_EQ(late->time(), 0.0f);
  EXPECT_NE(eng().find("One shot audio"), nullptr);

  AudioListener::setPause(false);
  step(3, kTick);
  EXPECT_NEAR(a->time(), 0.5, 1e-4);
  EXPECT_NEAR(late->time(), 0.3, 1e-4);
  EXPECT_FALSE(b->isPlaying());  // its own pause outlasts the listener's
  EXPECT_NEAR(b->time(), 0.2, 1e-4);
  step(1, kTick);
  EXPECT_EQ(eng().find("One shot audio"), nullptr);
}

TEST_F(SourceState, ListenerVolumeIsClampedAndResetBetweenRuns) {
  AudioListener::setVolume(0.25f);
  EXPECT_FLOAT_EQ(AudioListener::volume(), 0.25f);
  AudioListener::setVolume(3.0f);
  EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);
  AudioListener::setVolume(-1.0f);
  EXPECT_FLOAT_EQ(AudioListener::volume(), 0.0f);
  AudioSource* s = source("one_second");
  s->play();
  step(2, kTick);  // volume 0 silences, it does not hold the clock
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(s->time(), 0.2, 1e-4);
  AudioListener::setPause(true);
  // Listener volume and pause are static and belong to no scene, so reset() has to restore them; a
  // pause left on would hold every source of the next run.
  eng().reset();
  EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);
  EXPECT_FALSE(AudioListener::paused());
  EXPECT_EQ(audio::AudioSystem::get().trackedSources(), 0u);
}

// ---- the runner's switch ------------------------------------------------------------------

TEST_F(SourceState, MutedRunsUseTheNullBackendWithTheSameRules) {
  // Gives up any explicit backend choice first. With the null backend chosen by hand,
  // backendName() would be "null" whatever setMuted() did, and the check below would prove
  // nothing.
  audio::useDefaultBackend();
  audio::setMuted(true);
  EXPECT_TRUE(audio::muted());
  EXPECT_EQ(audio::backendName(), "null");
  AudioSource* s = source("short");
  s->play();
  step(2, kTick);
  EXPECT_TRUE(s->isPlaying());
  step(2, kTick);
  EXPECT_FALSE(s->isPlaying());
  // Null is chosen before the mute is lifted, so the default backend is never left in charge
  // unmuted, when it might reach for a sound device.
  audio::useNullBackend();
  audio::setMuted(false);
  EXPECT_EQ(audio::backendName(), "null");  // an explicit choice outlasts the switch
}

}  // namespace
}  // namespace aero::test
