// The player's settings rows and the controls page on both settings panels of the real menus,
// driven by a finger as a player reaches them.
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <sstream>

#include "menu_scenes/real_scenes.h"
#include "platform/audio/audio.h"
#include "platform/device/device.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs.h"
#include "platform/render/render_scale.h"
#include "platform/ui/controls.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui.h"
#include "shell/control_bindings.h"
#include "shell/my_audio_settings.h"
#include "shell/player_settings.h"

namespace aero::test {
namespace {

// Keeps the gain the audio system last gave each voice, by the clip it plays.
class GainBackend : public audio::NullBackend {
 public:
  void start(Handle v, const std::shared_ptr<const AudioClip>& clip, double,
             const audio::VoiceParams& p) override {
    clips_[v] = clip ? clip->name() : "";
    gains_[v] = p.gain;
  }
  void setParams(Handle v, const audio::VoiceParams& p) override { gains_[v] = p.gain; }
  // The gain of the voice playing `clip`; -1 when none started.
  float gainOf(const std::string& clip) const {
    for (const auto& [v, name] : clips_)
      if (name == clip) return gains_.at(v);
    return -1;
  }

 private:
  std::map<Handle, std::string> clips_;
  std::map<Handle, float> gains_;
};

// A menu scene with a settings panel: where its button and panel are, and its music's volume.
struct Menu {
  const char* scene;
  const char* settingsButton;
  const char* panel;
  const char* page;
  float musicSourceVolume;
};
const Menu kMenus[] = {
    {"MainMenu", "Canvas/MainMenuPnl/Settings", "Canvas/SettingPnl", "Canvas/ControlsPnl", 0.5f},
    {"Menu", "Canvas/MenuPanel/Settings", "Canvas/SettingsPanel", "Canvas/ControlsPage", 0.5f},
};

class SettingsPage : public RealScenesTest {
 protected:
  void SetUp() override {
    RealScenesTest::SetUp();
    auto backend = std::make_unique<GainBackend>();
    gains_ = backend.get();
    audio::useBackend(std::move(backend));
  }
  void TearDown() override {
    audio::useNullBackend();
    RealScenesTest::TearDown();
  }

  void openPanel(const Menu& m) {
    open(m.scene);
    step(30);
    tap(m.settingsButton);
    step(60);  // the panel's opening animation
    ASSERT_TRUE(shown(m.panel));
  }
  std::string row(const Menu& m, const std::string& name) { return std::string(m.panel) + "/" + name; }

  // A finger pressed on a slider's track at `fraction` of its width, then lifted.
  void pressTrack(const std::string& path, float fraction) {
    auto r = ui::screenRectOf(*at(path));
    ASSERT_TRUE(r.has_value());
    ASSERT_TRUE(reachable(path));
    Input::get().fingerDown(0, {r->x + fraction * r->width, r->y + r->height / 2});
    step(1);
    Input::get().fingerUp(0);
    step(1);
  }

  GainBackend* gains_ = nullptr;
};

// Every key of the store but `except`, ints and texts, for "nothing else changed".
std::map<std::string, std::string> storeWithout(const std::string& except) {
  std::map<std::string, std::string> out;
  for (const auto& [k, v] : Prefs::global().ints())
    if (k != except) out["i:" + k] = std::to_string(v);
  for (const auto& [k, v] : Prefs::global().strings())
    if (k != except) out["s:" + k] = v;
  return out;
}

TEST_F(SettingsPage, EachRowStoresItsOwnKeyAndTakesEffectLeavingEveryOtherKeyAlone) {
  namespace ps = player_settings;
  struct Row {
    const char* name;
    const char* key;
    // Acts on the row through its control, then checks the store and the effect.
    std::function<void(const Menu&)> check;
  };
  const Row rows[] = {
      {"music volume", ps::kMusicVolume,
       [this](const Menu& m) {
         const float before = gains_->gainOf("menu_music");
         EXPECT_NEAR(before, m.musicSourceVolume, 1e-5f) << "full volume at first";
         pressTrack(row(m, "MusicVolume/Track"), 0.25f);
         const float chosen = the<Slider>(row(m, "MusicVolume/Track")).value();
         EXPECT_GT(chosen, 0.1f);
         EXPECT_LT(chosen, 0.4f);
         EXPECT_NEAR(std::stof(Prefs::global().getString(ps::kMusicVolume)), chosen, 1e-5f);
         EXPECT_NEAR(gains_->gainOf("menu_music"), m.musicSourceVolume * chosen, 1e-5f)
             << "the playing music follows at once";
         EXPECT_FLOAT_EQ(audio::AudioSystem::get().groupVolume(false), 1) << "effects untouched";
       }},
      {"effects volume", ps::kEffectsVolume,
       [this](const Menu& m) {
         pressTrack(row(m, "EffectsVolume/Track"), 0.75f);
         const float chosen = the<Slider>(row(m, "EffectsVolume/Track")).value();
         EXPECT_GT(chosen, 0.6f);
         EXPECT_LT(chosen, 0.9f);
         EXPECT_NEAR(std::stof(Prefs::global().getString(ps::kEffectsVolume)), chosen, 1e-5f);
         EXPECT_NEAR(audio::AudioSystem::get().groupVolume(false), chosen, 1e-5f);
         EXPECT_NEAR(gains_->gainOf("menu_music"), m.musicSourceVolume, 1e-5f) << "the music is not an effect";
       }},
      {"fullscreen", ps::kFullscreen,
       [this](const Menu& m) {
         EXPECT_FALSE(shown(row(m, "Fullscreen/Lit")));
         tap(row(m, "Fullscreen"));
         EXPECT_EQ(Prefs::global().getInt(ps::kFullscreen), 1);
         EXPECT_TRUE(device::fullscreen()) << "headless keeps the request";
         EXPECT_TRUE(shown(row(m, "Fullscreen/Lit")));
         tap(row(m, "Fullscreen"));
         EXPECT_EQ(Prefs::global().getInt(ps::kFullscreen), 0);
         EXPECT_FALSE(device::fullscreen());
         EXPECT_FALSE(shown(row(m, "Fullscreen/Lit")));
       }},
      {"invert pitch", ps::kInvertPitch,
       [this](const Menu& m) {
         tap(row(m, "InvertPitch"));
         EXPECT_EQ(Prefs::global().getInt(ps::kInvertPitch), 1);
         EXPECT_EQ(ps::pitchSign(), -1);
         EXPECT_TRUE(shown(row(m, "InvertPitch/Lit")));
       }},
      {"render scale", kRenderScaleKey,
       [this](const Menu& m) {
         auto caption = [&] { return the<Text>(row(m, "RenderScale/Label")).text; };
         EXPECT_EQ(caption(), "RENDER SCALE: AUTO");
         // Automatic, full size, the automatic choice's steps down to its floor, automatic again.
         for (int percent : {100, 85, 70, 60, 50, 0}) {
           tap(row(m, "RenderScale"));
           EXPECT_EQ(Prefs::global().getInt(kRenderScaleKey), percent);
           step(1);
           EXPECT_EQ(caption(), percent ? "RENDER SCALE: " + std::to_string(percent) + "%" : "RENDER SCALE: AUTO");
         }
         Prefs::global().setInt(kRenderScaleKey, 77);  // by hand, between two steps
         tap(row(m, "RenderScale"));
         EXPECT_EQ(Prefs::global().getInt(kRenderScaleKey), 70);
       }},
  };
  for (const Menu& m : kMenus) {
    for (const Row& r : rows) {
      SCOPED_TRACE(std::string(m.scene) + ": " + r.name);
      SetUp();
      openPanel(m);
      const auto others = storeWithout(r.key);
      const int effects = MyAudioSettings::soundEffects, music = MyAudioSettings::background;
      r.check(m);
      EXPECT_EQ(storeWithout(r.key), others);
      EXPECT_EQ(MyAudioSettings::soundEffects, effects);
      EXPECT_EQ(MyAudioSettings::background, music);
      TearDown();
    }
  }
}

TEST_F(SettingsPage, ThePanelShowsTheStoredChoices) {
  namespace ps = player_settings;
  for (const Menu& m : kMenus) {
    SCOPED_TRACE(m.scene);
    SetUp();
    Prefs::global().setString(ps::kMusicVolume, "0.3");
    Prefs::global().setString(ps::kEffectsVolume, "not a number");  // reads as full volume
    Prefs::global().setInt(ps::kFullscreen, 1);
    Prefs::global().setInt(kRenderScaleKey, 85);
    openPanel(m);
    EXPECT_NEAR(the<Slider>(row(m, "MusicVolume/Track")).value(), 0.3f, 1e-6f);
    EXPECT_FLOAT_EQ(the<Slider>(row(m, "EffectsVolume/Track")).value(), 1);
    EXPECT_TRUE(shown(row(m, "Fullscreen/Lit")));
    EXPECT_FALSE(shown(row(m, "InvertPitch/Lit")));
    EXPECT_EQ(the<Text>(row(m, "RenderScale/Label")).text, "RENDER SCALE: 85%");
    EXPECT_EQ(Prefs::global().getString(ps::kMusicVolume), "0.3") << "showing a value is no change of it";
    TearDown();
  }
}

// The page's three columns hold, line by line, each binding's caption, keys and gamepad inputs.
TEST_F(SettingsPage, ControlsListsEveryBindingAndBackReturnsToThePanel) {
  auto lines = [](const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
  };
  for (const Menu& m : kMenus) {
    SCOPED_TRACE(m.scene);
    SetUp();
    openPanel(m);
    EXPECT_FALSE(shown(m.page));
    tap(row(m, "Controls"));
    ASSERT_TRUE(shown(m.page));
    EXPECT_FALSE(shown(m.panel)) << "the page takes the panel's place";
    const auto actions = lines(the<Text>(std::string(m.page) + "/Actions").text);
    const auto keys = lines(the<Text>(std::string(m.page) + "/Keys").text);
    const auto pad = lines(the<Text>(std::string(m.page) + "/Gamepad").text);
    ASSERT_EQ(actions.size(), keys.size());
    ASSERT_EQ(actions.size(), pad.size());
    std::size_t found = 0;
    for (const ControlBinding& b : controlBindings()) {
      auto at = std::find(actions.begin(), actions.end(), b.caption);
      ASSERT_NE(at, actions.end()) << b.caption;
      const auto i = static_cast<std::size_t>(at - actions.begin());
      EXPECT_EQ(keys[i], bindingKeysText(b)) << b.caption;
      EXPECT_EQ(pad[i], bindingGamepadText(b)) << b.caption;
      ++found;
    }
    EXPECT_EQ(found, controlBindings().size());
    tap(std::string(m.page) + "/Back");
    EXPECT_FALSE(shown(m.page));
    EXPECT_TRUE(shown(m.panel));
    TearDown();
  }
}

// Escape on the controls page goes back to the settings panel, one step, on both menus; on the
// classic menu a second press then closes the panel, and no quit dialog comes out of either.
TEST_F(SettingsPage, TheBackKeyLeavesTheControlsPageOneStepAtATime) {
  auto backKey = [this] {
    Input::get().keyDown("Escape");
    step(1);
    Input::get().keyUp("Escape");
    step(1);
  };
  for (const Menu& m : kMenus) {
    SCOPED_TRACE(m.scene);
    SetUp();
    openPanel(m);
    tap(row(m, "Controls"));
    ASSERT_TRUE(shown(m.page));
    backKey();
    step(130);  // the classic menu's back key rests two seconds after a press
    EXPECT_FALSE(shown(m.page));
    EXPECT_TRUE(shown(m.panel)) << "back to the panel, not past it";
    TearDown();
  }
  const Menu& classic = kMenus[1];
  openPanel(classic);
  tap(row(classic, "Controls"));
  backKey();
  step(130);
  backKey();
  step(130);
  EXPECT_FALSE(shown(classic.panel));
  EXPECT_TRUE(shown("Canvas/MenuPanel"));
  EXPECT_FALSE(shown("Canvas/QuitDialog"));
  backKey();  // and the main panel's press still asks to leave
  step(130);
  EXPECT_TRUE(shown("Canvas/QuitDialog"));
}

// The game's own switch keeps its meaning: sound off stays off at any volume.
TEST_F(SettingsPage, AVolumeDoesNotUndoSoundOff) {
  const Menu& m = kMenus[0];
  openPanel(m);
  tap(row(m, "SoundOff"));
  ASSERT_TRUE(AudioListener::paused());
  pressTrack(row(m, "MusicVolume/Track"), 0.9f);
  pressTrack(row(m, "EffectsVolume/Track"), 0.9f);
  EXPECT_TRUE(AudioListener::paused());
  EXPECT_EQ(Prefs::global().getInt("Sounds"), 2);
  tap(row(m, "SoundOn"));
  EXPECT_FALSE(AudioListener::paused());
  EXPECT_EQ(Prefs::global().getInt("Sounds"), 1);
}

}  // namespace
}  // namespace aero::test
