// The effects and music switches: loading them from the store, the two toggles, and their
// place among the run's statics.
#include <unistd.h>

#include <filesystem>
#include <map>

#include "sound_fixture.h"
#include "state/keys.h"

namespace aero::test {
namespace {

// What a loader does with the switches preset to `bg` and `sfx` and the store holding `stored`.
struct LoadRow {
  const char* name;
  std::map<std::string, int> stored;
  int bg, sfx;              // preset
  int wantBg, wantSfx;      // after loading both keys
};

// Presets 7 and 5 differ from the start value 1 and from stored 0 and 1, so a kept switch cannot
// be mistaken for a loaded or reset one. In the fifth row the store holds -1 for music and 2 for
// effects, and both come through without being narrowed to 0 or 1.
const LoadRow kLoadRows[] = {
    {"no keys: both kept", {}, 7, 5, 7, 5},
    {"effects key only", {{keys::SFX, 0}}, 7, 5, 7, 0},
    {"music key only", {{keys::BackgroundSound, 0}}, 7, 5, 0, 5},
    {"both keys", {{keys::SFX, 1}, {keys::BackgroundSound, 1}}, 0, 0, 1, 1},
    {"stored values taken as they are", {{keys::SFX, 2}, {keys::BackgroundSound, -1}}, 1, 1, -1, 2},
    {"other audio keys do not count", {{keys::Sounds, 2}, {keys::Sound, 0}}, 1, 1, 1, 1},
};

class AudioSwitches : public SoundTest {
 protected:
  // Clears the store so that keys of the row before cannot leak in, then presets the switches. It
  // has to run before the load under test, since a switch without a stored key keeps its preset.
  void seed(const LoadRow& r) {
    prefs().deleteAll();
    for (auto& [k, v] : r.stored) prefs().setInt(k, v);
    MyAudioSettings::background = r.bg;
    MyAudioSettings::soundEffects = r.sfx;
  }
};

TEST_F(AudioSwitches, StartOnAndRegisteredAsStatics) {
  EXPECT_EQ(MyAudioSettings::background, 1);
  EXPECT_EQ(MyAudioSettings::soundEffects, 1);
  const ClassInfo* settings = Registry::get().find("MyAudioSettings");
  ASSERT_NE(settings, nullptr);
  for (const char* name : {"background", "soundEffects"}) {
    ASSERT_NE(settings->findStatic(name), nullptr) << name;
  }
  const ClassInfo* manager = Registry::get().find("PlaySound");
  ASSERT_NE(manager, nullptr);
  ASSERT_NE(manager->findStatic("instance"), nullptr);

  // Both are moved off 1 so that the reset has something to undo; get() must show the live
  // variable, hence 0.
  MyAudioSettings::background = 0;
  MyAudioSettings::soundEffects = 0;
  EXPECT_EQ(settings->findStatic("background")->get(), Json(0));
  Registry::get().resetStatics();
  EXPECT_EQ(MyAudioSettings::background, 1);
  EXPECT_EQ(MyAudioSettings::soundEffects, 1);
}

TEST_F(AudioSwitches, CreationLoadsOnlyStoredKeysAndOpensTheListener) {
  for (const LoadRow& r : kLoadRows) {
    SCOPED_TRACE(r.name);
    seed(r);
    // Starting from 0.3 proves that the 1.0 below comes from creating the component, not from an
    // earlier row.
    AudioListener::setVolume(0.3f);
    make("Settings")->addComponent<MyAudioSettings>();
    EXPECT_EQ(MyAudioSettings::background, r.wantBg);
    EXPECT_EQ(MyAudioSettings::soundEffects, r.wantSfx);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);
  }
}

TEST_F(AudioSwitches, UpdateValuesFromPrefsLoadsOnlyStoredKeys) {
  // Creating the manager loads the music key too, so it is made before the first seed; after that
  // only the call can change the switches.
  auto* m = make("Sound")->addComponent<PlaySound>();
  for (const LoadRow& r : kLoadRows) {
    SCOPED_TRACE(r.name);
    seed(r);
    call(*m, "UpdateValuesFromPrefs");
    EXPECT_EQ(MyAudioSettings::background, r.wantBg);
    EXPECT_EQ(MyAudioSettings::soundEffects, r.wantSfx);
  }
}

TEST_F(AudioSwitches, ManagerCreationLoadsTheMusicKeyOnly) {
  for (const LoadRow& r : kLoadRows) {
    SCOPED_TRACE(r.name);
    seed(r);
    make("Sound")->addComponent<PlaySound>();
    EXPECT_EQ(MyAudioSettings::background, r.wantBg);
    // Compares with the preset, not wantSfx: in the row with both keys, background goes from 0 to
    // 1 while soundEffects stays 0 although the store holds 1.
    EXPECT_EQ(MyAudioSettings::soundEffects, r.sfx) << "effects are left to MyAudioSettings";
  }
}

class Toggles : public AudioSwitches {
 protected:
  // The toggles save to disk, so the shared store is pointed at a file of its own. The process id
  // keeps test processes running side by side apart, and removing a leftover first means open()
  // finds no old keys.
  void SetUp() override {
    AudioSwitches::SetUp();
    file_ = std::filesystem::temp_directory_path() /
            ("aero-sound-prefs-" + std::to_string(::getpid()) + ".json");
    std::filesystem::remove(file_);
    prefs().open(file_);
  }
  void TearDown() override {
    AudioSwitches::TearDown();
    std::filesystem::remove(file_);
  }
  // What the file on disk holds under `key`.
  int onDisk(const std::string& key) {
    // A second store reads the file afresh; asking prefs() would show the value in memory and pass
    // even if nothing had been saved.
    Prefs copy;
    copy.open(file_);
    return copy.getInt(key);
  }
  std::filesystem::path file_;
};

TEST_F(Toggles, WriteOneMinusTheSwitchSaveAndReturnTheKeyLeavingTheSwitch) {
  struct Row {
    const char* name;
    int* variable;
    int (*toggle)();
    const char* key;
    // want is 1 - before with no clamping, so 2 gives -1.
    int before;
    int want;
  } rows[] = {
      {"effects on -> off", &MyAudioSettings::soundEffects, &MyAudioSettings::ToggleSaveSoundEffectsSettings, keys::SFX, 1, 0},
      {"effects off -> on", &MyAudioSettings::soundEffects, &MyAudioSettings::ToggleSaveSoundEffectsSettings, keys::SFX, 0, 1},
      {"effects at 2", &MyAudioSettings::soundEffects, &MyAudioSettings::ToggleSaveSoundEffectsSettings, keys::SFX, 2, -1},
      {"music on -> off", &MyAudioSettings::background, &MyAudioSettings::ToggleSaveBackgroundSoundSettings, keys::BackgroundSound, 1, 0},
      {"music off -> on", &MyAudioSettings::background, &MyAudioSettings::ToggleSaveBackgroundSoundSettings, keys::BackgroundSound, 0, 1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Registry::get().resetStatics();
    // No row expects 9, so a missing write or one to the wrong key shows up, both in memory and,
    // once saved, on disk.
    prefs().setInt(keys::SFX, 9);
    prefs().setInt(keys::BackgroundSound, 9);
    prefs().save();
    *r.variable = r.before;
    int other = (r.variable == &MyAudioSettings::soundEffects) ? MyAudioSettings::background
                                                               : MyAudioSettings::soundEffects;
    // Compares addresses, not text, which works because the rows take their keys from these same
    // constants.
    const char* otherKey = (r.key == keys::SFX) ? keys::BackgroundSound : keys::SFX;

    EXPECT_EQ(r.toggle(), r.want);
    EXPECT_EQ(*r.variable, r.before) << "the caller stores the result";
    EXPECT_EQ(prefs().getInt(r.key), r.want);
    EXPECT_EQ(onDisk(r.key), r.want) << "saved at once";
    EXPECT_EQ(prefs().getInt(otherKey), 9) << "the other key is untouched";
    int otherNow = (r.variable == &MyAudioSettings::soundEffects) ? MyAudioSettings::background
                                                                  : MyAudioSettings::soundEffects;
    EXPECT_EQ(otherNow, other);
  }
}

TEST_F(Toggles, TheMenuSequenceSetsEffectsAndTheLoopsFollow) {
  load();
  step(6, kFrame);
  PlaySound* m = manager();
  ASSERT_TRUE(playing("Engine"));
  // The classic menu turning effects to state s: switch := 1 - s, toggle, switch := result.
  for (int s : {0, 1, 0}) {
    SCOPED_TRACE("effects " + std::to_string(s));
    // The toggle returns one minus the switch, so the switch is first set to the opposite: for s =
    // 0 it becomes 1, and the toggle saves and returns 0.
    MyAudioSettings::soundEffects = 1 - s;
    MyAudioSettings::soundEffects = MyAudioSettings::ToggleSaveSoundEffectsSettings();
    EXPECT_EQ(MyAudioSettings::soundEffects, s);
    EXPECT_EQ(onDisk(keys::SFX), s);
    call(*m, "PlaneSoundCheck");
    call(*m, "flySoundCheck");
    EXPECT_EQ(playing("Engine"), s == 1);
    EXPECT_EQ(playing("Wind"), s == 1);
  }
  for (int s : {0, 1}) {
    SCOPED_TRACE("music " + std::to_string(s));
    MyAudioSettings::background = 1 - s;
    MyAudioSettings::background = MyAudioSettings::ToggleSaveBackgroundSoundSettings();
    EXPECT_EQ(onDisk(keys::BackgroundSound), s);
    call(*m, "BgMusicCheck");
    EXPECT_EQ(playing("Music"), s == 1);
  }
}

}  // namespace
}  // namespace aero::test
