// The sound manager: loops switched on after start-up, one-shots at the camera, the general
// players and the scene's instance.
#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "sound_fixture.h"
#include "state/keys.h"

namespace aero::test {
namespace {

// ---- start-up and the loop groups -----------------------------------------------------------

TEST_F(SoundTest, FreshStoreStartsMusicAndLoopsATenthOfASecondAfterTheFirstFrame) {
  load();
  // Set after loading, so the jump to 1.0 further down can only come from the delayed start. Until
  // then the volume must stay at 0.25.
  AudioListener::setVolume(0.25f);
  EXPECT_EQ(PlaySound::instance.get(), manager()) << "set when created";
  step(1, kFrame);  // first frame: 0.04 s, schedules for 0.14 s
  step(2, kFrame);  // 0.12 s
  for (const char* s : {"Music", "Engine", "Wind"}) EXPECT_FALSE(playing(s)) << s << " before 0.1 s";
  EXPECT_FLOAT_EQ(AudioListener::volume(), 0.25f);
  step(1, kFrame);  // 0.16 s
  for (const char* s : {"Music", "Engine", "Wind"}) EXPECT_TRUE(playing(s)) << s;
  EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);
  EXPECT_TRUE(loggedErrors().empty());
}

TEST_F(SoundTest, StoredSwitchesDecideWhichGroupsStart) {
  struct Row {
    const char* name;
    std::map<std::string, int> stored;
    // Decides whether the stored effects key is read at all. With SFX stored as 0, the loops stay
    // off when this is true but start when it is false, because soundEffects then keeps its start
    // value 1.
    bool settings;  // a MyAudioSettings in the scene
    bool music;
    bool loops;
  } rows[] = {
      {"fresh store", {}, false, true, true},
      {"fresh store, settings in the scene", {}, true, true, true},
      {"effects off", {{keys::SFX, 0}}, true, true, false},
      {"music off, loaded by the manager itself", {{keys::BackgroundSound, 0}}, false, false, true},
      {"both off", {{keys::SFX, 0}, {keys::BackgroundSound, 0}}, true, false, false},
      {"any value but 1 is off", {{keys::SFX, 2}, {keys::BackgroundSound, 2}}, true, false, false},
      {"both on", {{keys::SFX, 1}, {keys::BackgroundSound, 1}}, true, true, true},
      // The manager reads only the music key when created; effects come from MyAudioSettings.
      {"effects key without MyAudioSettings", {{keys::SFX, 0}}, false, true, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // The order matters: components read the store as they are created, so the statics are reset
    // and the keys written before load(). Otherwise a row would start with the switches of the row
    // before.
    Registry::get().resetStatics();
    prefs().deleteAll();
    for (auto& [k, v] : r.stored) prefs().setInt(k, v);
    SoundScene scene;
    scene.settings = r.settings;
    load(scene);
    // Six frames of 0.04 s reach 0.24 s, well past the start due at 0.14 s, so a source that is
    // still silent was held back by its switch and not by the delay.
    step(6, kFrame);
    EXPECT_EQ(playing("Music"), r.music);
    EXPECT_EQ(playing("Engine"), r.loops);
    EXPECT_EQ(playing("Wind"), r.loops);
  }
}

TEST_F(SoundTest, FlyPauseHoldsBothLoopGroupsAndTheChecksResumeOnlyWithEffectsOn) {
  for (int effects : {1, 0, 2}) {
    SCOPED_TRACE("soundEffects " + std::to_string(effects));
    // Puts soundEffects back to 1, so the loops start in each round before the value under test is
    // applied.
    Registry::get().resetStatics();
    load();
    step(6, kFrame);
    ASSERT_TRUE(playing("Engine") && playing("Wind"));
    PlaySound* m = manager();

    // Changed only once the loops are running. The pause must work for 1, 0 and 2 alike; the value
    // matters only to the checks that follow, where 2 counts as off.
    MyAudioSettings::soundEffects = effects;
    call(*m, "flySound_Pause");
    EXPECT_EQ(state("Engine"), audio::PlayState::Paused);
    EXPECT_EQ(state("Wind"), audio::PlayState::Paused);
    EXPECT_TRUE(playing("Music")) << "music is not a loop group";
    float engineAt = source("Engine")->time();
    // Three frames are 0.12 s, enough for a source that was still running to move its play
    // position visibly.
    step(3, kFrame);
    EXPECT_FLOAT_EQ(source("Engine")->time(), engineAt) << "held while paused";

    // The two checks are called one after the other to show that each resumes just its own group:
    // after this one Engine may play, but Wind stays paused until flySoundCheck.
    call(*m, "PlaneSoundCheck");
    EXPECT_EQ(playing("Engine"), effects == 1);
    EXPECT_FALSE(playing("Wind")) << "PlaneSoundCheck leaves the flight loops alone";
    call(*m, "flySoundCheck");
    EXPECT_EQ(playing("Wind"), effects == 1);
    if (effects == 1)
      EXPECT_FLOAT_EQ(source("Engine")->time(), engineAt) << "resumed where it was";
    else
      EXPECT_EQ(state("Engine"), audio::PlayState::Paused);
  }
}

TEST_F(SoundTest, MusicFollowsTheBackgroundSwitch) {
  load();
  step(6, kFrame);
  PlaySound* m = manager();
  ASSERT_TRUE(playing("Music"));

  call(*m, "PauseBgMusic");
  EXPECT_EQ(state("Music"), audio::PlayState::Paused);
  call(*m, "BgMusicCheck");
  EXPECT_TRUE(playing("Music"));

  // Switching off has to pause the music rather than stop it, which is why the state is compared
  // with Paused instead of only asking whether it plays.
  MyAudioSettings::background = 0;
  call(*m, "BgMusicCheck");
  EXPECT_EQ(state("Music"), audio::PlayState::Paused);
  EXPECT_TRUE(playing("Engine")) << "the music switch leaves the loops alone";
  MyAudioSettings::background = 1;
  call(*m, "BgMusicCheck");
  EXPECT_TRUE(playing("Music"));
}

TEST_F(SoundTest, UnsetLoopEntriesAreSkippedWhenStartingAndReportedWhenPausing) {
  SoundScene scene;
  // The gap is last in one list and first in the other. Wind can therefore only be paused if the
  // loop carries on past an unset entry, and the index in each message shows which entry was
  // meant.
  scene.plane = R"(["Engine", null])";
  scene.fly = R"([null, "Wind"])";
  load(scene);
  step(6, kFrame);
  EXPECT_TRUE(playing("Engine"));
  EXPECT_TRUE(playing("Wind"));
  EXPECT_TRUE(loggedErrors().empty()) << "only set sources are started";

  call(*manager(), "flySound_Pause");
  EXPECT_EQ(state("Engine"), audio::PlayState::Paused) << "the others are still paused";
  EXPECT_EQ(state("Wind"), audio::PlayState::Paused);
  // Both pieces must be in the same message. The field names contain no "Sound" themselves, so the
  // message has to carry it somewhere besides the entry, such as in the name of the object or
  // method.
  auto logged = [](const std::string& part) {
    for (auto& e : loggedErrors())
      if (e.find(part) != std::string::npos && e.find("Sound") != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(logged("PlaneAudioSources[1]"));
  EXPECT_TRUE(logged("FlyAudioSources[0]"));
}

// ---- one-shots ------------------------------------------------------------------------------

struct OneShotRow {
  // Methods are called by name, so a misspelt name here is found when the test runs, not when it
  // is built.
  const char* method;
  const char* clip;  // the field, and the built-in clip it names
  float volume;      // NaN: the typing clip's random volume
};

// One row per clip field. A new clip needs a row here as well, or the size check in the test below
// fails. Brake is the one fixed volume that is not 1, and typing uses NaN because its volume
// changes from call to call.
const OneShotRow kOneShots[] = {
    {"PlayButtonSound", "buttonClickSound", 1},
    {"PlayCrashSound", "explosionSound", 1},
    {"PlaysplashSound", "splashSound", 1},
    {"PlayCollectSound", "collectSound", 1},
    {"PlayStarSound", "star_Sound", 1},
    {"PlayWelldoneSound", "Welldone", 1},
    {"PlayFailedSound", "mission_failed", 1},
    {"PlayCompleteSound", "mission_complete", 1},
    {"PlayGearInSound", "landing_in", 1},
    {"PlayGearOutSound", "landing_out", 1},
    {"PlayFollowRouteSound", "follow_route_line", 1},
    {"PlayOutOfRouteSound", "out_of_route", 1},
    {"PlayPassThroughSound", "pass_through_squares", 1},
    {"PlayIncreaseSpeedSound", "increase_speed", 1},
    {"PlaySlowSpeedSound", "slow_speed_down", 1},
    {"PlayLandedSuccessfullySound", "LandedSuccessfully", 1},
    {"PlayBrakeSound", "brake", 0.7f},
    {"PlayLovely_seaside_Sound", "lovely_seaside", 1},
    {"PlayDont_WorrySound", "dont_worry", 1},
    {"PlayO_myGoshSound", "oh_my_gosh", 1},
    {"PlayThe_Engine_blownSound", "the_engine_is_almost_to_blow", 1},
    {"play_thunder", "thunder_audio", 1},
    {"play_Typing_Sound1", "typing_Sound", NAN},
};

TEST_F(SoundTest, EveryOneShotPlaysItsOwnClipOnceAtTheCamera) {
  EXPECT_EQ(std::size(kOneShots), clipFields().size()) << "one method per clip field";
  load();
  step(1, kFrame);
  Object* camera = eng().activeScene().root("Camera");
  // Moved after loading, so a position remembered from start-up would put the sound in the wrong
  // place.
  camera->transform()->setPosition({-4, 7, 20});  // the current position, not the scene's
  std::set<std::string> heard;
  for (const OneShotRow& r : kOneShots) {
    SCOPED_TRACE(r.method);
    call(*manager(), r.method);
    auto shots = oneShots();
    ASSERT_EQ(shots.size(), 1u);
    AudioSource* s = shots[0];
    EXPECT_EQ(s->clip.name, r.clip);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(s->oneShotCount(), 1u) << "played once";
    EXPECT_FALSE(s->loop);
    Vec3 at = s->transform()->position();
    EXPECT_FLOAT_EQ(at.x, -4);
    EXPECT_FLOAT_EQ(at.y, 7);
    EXPECT_FLOAT_EQ(at.z, 20);
    // NaN is unequal to itself, so it cannot be found with ==; this row is checked against the
    // range 0.2 to 0.3 instead.
    if (std::isnan(r.volume)) {
      EXPECT_GE(s->volume, 0.2f);
      EXPECT_LE(s->volume, 0.3f);
    } else {
      EXPECT_FLOAT_EQ(s->volume, r.volume);
    }
    heard.insert(s->clip.name);
    // Removed at once, without waiting for a frame, so that the next row again finds exactly one
    // one-shot.
    eng().destroyNow(s->object());
  }
  // A set drops repeats, so two methods playing the same clip would leave it smaller than the
  // number of clip fields.
  EXPECT_EQ(heard.size(), clipFields().size()) << "no two methods share a clip";
  EXPECT_TRUE(loggedErrors().empty());
}

TEST_F(SoundTest, TypingVolumeIsDrawnPerCallAndBrakeStaysAtSevenTenths) {
  load();
  step(1, kFrame);
  std::vector<float> typing;
  // No frame runs inside the loop, so all 80 one-shots can be collected together afterwards.
  // Alternating the two methods also shows that the random typing volume does not spill over to
  // the brake.
  for (int i = 0; i < 40; ++i) {
    call(*manager(), "play_Typing_Sound1");
    call(*manager(), "PlayBrakeSound");
  }
  for (AudioSource* s : oneShots()) {
    if (s->clip.name == "brake") {
      EXPECT_FLOAT_EQ(s->volume, 0.7f);
    } else {
      EXPECT_EQ(s->clip.name, "typing_Sound");
      EXPECT_GE(s->volume, 0.2f);
      EXPECT_LE(s->volume, 0.3f);
      typing.push_back(s->volume);
    }
  }
  ASSERT_EQ(typing.size(), 40u);
  auto [lo, hi] = std::minmax_element(typing.begin(), typing.end());
  // 40 uniform draws over a range of 0.1 spread far wider than this unless the draw is fixed.
  EXPECT_GT(*hi - *lo, 0.03f);
  // Asks for more than 30 different values out of 40 rather than all 40, leaving room for chance
  // repeats.
  EXPECT_GT(std::set<float>(typing.begin(), typing.end()).size(), 30u) << "a new draw per call";
}

TEST_F(SoundTest, OneShotsAreSilentWithEffectsOffOrWithoutClipOrCamera) {
  struct Row {
    const char* name;
    int effects;
    SoundScene scene;
  } rows[] = {
      {"effects off", 0, {}},
      {"effects at 2", 2, {}},
      {"no clips", 1, {.clips = false}},
      {"no camera", 1, {.camera = false}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Registry::get().resetStatics();
    clearLoggedErrors();
    load(r.scene);
    step(1, kFrame);
    // Set after load(), because the reset above has put the switch back to 1. The last two rows
    // keep effects on, so their silence must come from the absent clips or camera.
    MyAudioSettings::soundEffects = r.effects;
    for (const OneShotRow& shot : kOneShots) call(*manager(), shot.method);
    EXPECT_TRUE(oneShots().empty());
    EXPECT_TRUE(loggedErrors().empty()) << "an empty field is not a fault";
  }
}

TEST_F(SoundTest, EffectsOffFromTheStoreSilencesEverything) {
  prefs().setInt(keys::SFX, 0);
  SoundScene scene;
  // Needed for the stored 0 to take effect: the manager loads only the music key, so without
  // MyAudioSettings the effects would stay on.
  scene.settings = true;
  load(scene);
  step(6, kFrame);
  PlaySound* m = manager();
  for (const OneShotRow& shot : kOneShots) call(*m, shot.method);
  m->PlayClipAtPoint(AudioClip::findAsset("explosionSound"), {0, 0, 0}, 1);
  AudioSource* speaker = source("Music");
  // Only effects are off, so the music is playing by now. Stopping it first means that isPlaying()
  // below can be true only if one of the static players started this source.
  speaker->stop();
  PlaySound::PlayEffect(speaker, AudioClip::findAsset("collectSound"), 1, false);
  // With effects on, looping would start the source's own clip, so this covers the other way in
  // which a sound could begin.
  PlaySound::PlayEffect(speaker, nullptr, 1, true);
  PlaySound::PlayOneShot(speaker, AudioClip::findAsset("collectSound"), 1, false);
  step(1, kFrame);
  EXPECT_TRUE(oneShots().empty());
  EXPECT_FALSE(speaker->isPlaying());
  EXPECT_FALSE(playing("Engine"));
  EXPECT_FALSE(playing("Wind"));
}

// ---- general players ------------------------------------------------------------------------

class GeneralPlayers : public SoundTest {
 protected:
  // Two lengths let a test tell by time which clip is sounding: after 0.15 s the 0.1 s blip has
  // ended while the 1 s tone still plays.
  void SetUp() override {
    SoundTest::SetUp();
    audio::registerClip(AudioClip::fromSamples("long_tone", synth::kSampleRate, 1, synth::tone(440, 1.0f)));
    audio::registerClip(AudioClip::fromSamples("short_blip", synth::kSampleRate, 1, synth::tone(880, 0.1f)));
  }
  AudioSource* speaker(const std::string& clip) {
    auto* s = make("speaker")->addComponent<AudioSource>();
    // Keeps the source quiet until a player is called, so that whatever sounds was started by the
    // call under test.
    s->playOnAwake = false;
    s->clip.name = clip;
    return s;
  }
};

TEST_F(GeneralPlayers, PlayEffectAndPlayOneShotPickTheClipOrTheSource) {
  using Player = void (*)(AudioSource*, AudioClip*, float, bool);
  // Without looping, the given clip wins and the source's own clip is the fallback, played as a
  // one-shot. With looping the given clip is ignored: the row passing short_blip still expects no
  // one-shot and sound after 0.15 s, which only long_tone can give.
  struct Row {
    const char* name;
    int effects;
    const char* sourceClip;
    const char* clip;  // "" = none passed
    bool loop;
    bool sourceStarted;   // the source's own clip is playing as the source's clip
    std::size_t shots;    // one-shots started on it
    bool playingLater;    // still sounding 0.15 s on (only the 1 s clip lasts that long)
  } rows[] = {
      {"the given clip once", 1, "long_tone", "short_blip", false, false, 1, false},
      {"the source's own clip once", 1, "long_tone", "", false, false, 1, true},
      {"neither clip", 1, "", "", false, false, 0, false},
      {"loop starts the source itself", 1, "long_tone", "short_blip", true, true, 0, true},
      {"effects off", 0, "long_tone", "short_blip", false, false, 0, false},
      {"effects off, loop", 0, "long_tone", "", true, false, 0, false},
      {"effects at 2", 2, "long_tone", "short_blip", false, false, 0, false},
  };
  // Both players run through the same table, so they are held to the same behaviour; a change to
  // one that is not made to the other fails here.
  for (auto [playerName, player] : {std::pair<const char*, Player>{"PlayEffect", &PlaySound::PlayEffect},
                                    std::pair<const char*, Player>{"PlayOneShot", &PlaySound::PlayOneShot}}) {
    for (const Row& r : rows) {
      SCOPED_TRACE(std::string(playerName) + ": " + r.name);
      MyAudioSettings::soundEffects = r.effects;
      AudioSource* s = speaker(r.sourceClip);
      player(s, *r.clip ? AudioClip::findAsset(r.clip) : nullptr, 0.5f, r.loop);
      // Tells the source's own playback apart from one-shots layered on it, which isPlaying()
      // alone would not do.
      EXPECT_EQ(s->voice().active(), r.sourceStarted);
      EXPECT_EQ(s->oneShotCount(), r.shots);
      step(3, 0.05);
      EXPECT_EQ(s->isPlaying(), r.playingLater);
      eng().destroyNow(s->object());
    }
  }
  EXPECT_TRUE(loggedErrors().empty());
}

TEST_F(GeneralPlayers, PlayEffectWithoutASourceIsAnErrorNotACrash) {
  // The calls pass no source, one with a clip and one without, and each must log one error of its
  // own and return.
  PlaySound::PlayEffect(nullptr, AudioClip::findAsset("short_blip"), 1, false);
  PlaySound::PlayOneShot(nullptr, nullptr, 1, true);
  ASSERT_EQ(loggedErrors().size(), 2u);
  EXPECT_NE(loggedErrors()[0].find("PlayEffect"), std::string::npos);
}

TEST_F(GeneralPlayers, PlayClipAtPointNeedsEffectsOnAndAClip) {
  auto* m = make("Sound")->addComponent<PlaySound>();
  struct Row {
    const char* name;
    int effects;
    const char* clip;
    std::size_t shots;
  } rows[] = {
      {"played", 1, "short_blip", 1},
      {"no clip", 1, "", 0},
      {"effects off", 0, "short_blip", 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    MyAudioSettings::soundEffects = r.effects;
    // The position is given by the caller, so no camera is set up for this test.
    m->PlayClipAtPoint(*r.clip ? AudioClip::findAsset(r.clip) : nullptr, {4, 5, 6}, 0.4f);
    auto shots = oneShots();
    ASSERT_EQ(shots.size(), r.shots);
    // Rows that expect silence have no element to look at, and reading shots[0] there would be out
    // of bounds.
    if (r.shots) {
      EXPECT_EQ(shots[0]->clip.name, r.clip);
      EXPECT_FLOAT_EQ(shots[0]->volume, 0.4f);
      EXPECT_FLOAT_EQ(shots[0]->transform()->position().z, 6);
      eng().destroyNow(shots[0]->object());
    }
  }
  EXPECT_TRUE(loggedErrors().empty());
}

// ---- the instance ---------------------------------------------------------------------------

TEST_F(SoundTest, InstanceIsTheManagerOfTheSceneLoadedLast) {
  useScenes({{"LevelA", soundSceneJson({}, "SoundA")},
             {"LevelB", soundSceneJson({}, "SoundB")},
             {"Quiet", R"({"objects": [{"name": "Nothing"}]})"}});
  ASSERT_TRUE(scenes().loadNow("LevelA"));
  ASSERT_TRUE(PlaySound::instance);
  EXPECT_EQ(PlaySound::instance->object()->name(), "SoundA");
  ASSERT_TRUE(scenes().loadNow("LevelB"));
  ASSERT_TRUE(PlaySound::instance);
  EXPECT_EQ(PlaySound::instance->object()->name(), "SoundB");
  // This scene has no manager, so the instance must become empty when SoundB goes with its scene,
  // rather than keep pointing at a destroyed component.
  ASSERT_TRUE(scenes().loadNow("Quiet"));
  EXPECT_FALSE(PlaySound::instance);
}

TEST_F(SoundTest, DestroyingAnotherManagerKeepsTheInstance) {
  Object* first = make("First");
  first->addComponent<PlaySound>();
  Object* second = make("Second");
  auto* latest = second->addComponent<PlaySound>();
  ASSERT_EQ(PlaySound::instance.get(), latest);
  // The older manager goes while the newer one holds the instance, so clearing it without checking
  // whose it is would fail below. destroy() is followed by a frame before the result is read,
  // unlike destroyNow() in the tests above.
  eng().destroy(first);
  step();
  EXPECT_EQ(PlaySound::instance.get(), latest);
  eng().destroy(second);
  step();
  EXPECT_FALSE(PlaySound::instance);
}

}  // namespace
}  // namespace aero::test
