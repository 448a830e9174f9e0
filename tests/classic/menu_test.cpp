// The classic menu: the keys it seeds, the level buttons and their lock state, the price text,
// the entry-fee check before loading a level, the typewriter, the back key and its rest, the
// panel switches a second after a button, the return into the store, and the audio switches.

#include <string>
#include <vector>

#include "classic/menu_manager.h"
#include "platform/animation/animation.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/graphic.h"
#include "shell/my_audio_settings.h"
#include "shell/slider_mgr.h"
#include "state/game_manager_state.h"
#include "support/harness.h"

namespace aero::test {
namespace {

// Looks the global store up on each call, so a test can seed keys before build() and afterwards
// read what the menu wrote.
Prefs& prefs() { return Prefs::global(); }

// Builds the menu scene in code and keeps raw pointers to its parts, so a test presses a button by
// calling the menu's method and then reads panels, texts and prefs. The usual order is to seed
// prefs and statics, call build(), then frames(1) so that the menu has started. A test that builds
// twice calls eng().reset() first and clears lit, plain and labels, because build() appends to
// them.
class ClassicMenu : public EngineTest {
 protected:
  static constexpr double kFrame = 0.125;  // exact in binary: waits end on known frames

  // Both flags are static and outlive a scene. Left true by one test, they would change how the
  // next test's menu starts.
  void SetUp() override {
    EngineTest::SetUp();
    state::Game_Manager::isLevel_Continue = false;
    state::Menu_Manager::isPlay = false;
  }

  // Parents the object to root, so root has to exist already. The state given is the panel's own:
  // one made active still waits for root to be activated.
  Object* panel(const std::string& name, bool active) {
    Object* o = make(name, root);
    o->setActive(active);
    return o;
  }

  // A menu scene with its panels; created at once, started at the next frame.
  Menu_Manager* build(bool unlockAll = false) {
    // The overlay hangs under its own object, not under root, and starts hidden, so its activation
    // marks the moment a scene load is asked for.
    Object* slider = make("SliderMgr");
    overlay = make("LoadingSlider", slider);
    overlay->setActive(false);
    slider->addComponent<sliderMgr>()->loadingSlider = overlay;

    root = make("Main_Menu");
    // Root stays inactive while the fields are filled in, so the menu is not created with unset
    // references. The setActive(true) at the end of build() is what creates it.
    root->setActive(false);
    m = root->addComponent<Menu_Manager>();
    m->unlock_All_levels = unlockAll;
    m->menu = mainPanel = panel("Menu", true);
    menuClips = mainPanel->addComponent<Animation>();
    // Without automatic play the clip moves only when the menu plays it, so speed and time can be
    // checked from a known state.
    menuClips->playAutomatically = false;
    AnimationClipData clip;
    clip.name = "menu_anim";
    clip.length = 1;
    menuClips->clips.push_back(clip);
    m->store_obj = storePanel = panel("Store", false);
    m->levelsDialogue = levelsPanel = panel("Levels", false);
    m->settingDialogue = settingsPanel = panel("Settings", false);
    m->quitDialogue = quitPanel = panel("Quit", false);
    m->video_panel = videoPanel = panel("Video", false);
    m->ad_life_dialogue = livesDialog = panel("LivesDialog", false);
    m->loading = loading = panel("Loading", false);
    m->temploading = tempLoading = panel("TempLoading", false);
    m->container_Slider = container = panel("Container", true);
    m->static_plane = panel("StaticPlane", true);
    m->bg_Menu_Sprite = panel("BgMenu", true);
    m->bg_Store_Sprite = panel("BgStore", false);
    m->soundOn = soundOn = panel("SoundOn", true);
    m->soundOff = soundOff = panel("SoundOff", true);
    m->musicOn = musicOn = panel("MusicOn", true);
    m->musicOff = musicOff = panel("MusicOff", true);
    // Levels count from 1 and the vectors from 0, so level n is lit[n - 1], plain[n - 1] and
    // labels[n - 1]. The labels hang under levelsPanel, which starts hidden; a typewriter test has
    // to show that panel first.
    for (int i = 1; i <= 6; ++i) {
      lit.push_back(panel("Lit" + std::to_string(i), false));
      plain.push_back(panel("Plain" + std::to_string(i), true));
      m->levels_buttons.push_back(lit.back());
      m->levels_disable_buttons.push_back(plain.back());
      labels.push_back(make("Mission" + std::to_string(i), levelsPanel)->addComponent<Text>());
      m->mission.push_back(labels.back());
      // Level 2 gets a three-letter text, short enough to follow frame by frame; the other levels
      // read like "Objective 1".
      m->all_objective_text.push_back(i == 2 ? "abc" : "Objective " + std::to_string(i));
    }
    for (int i = 0; i < 3; ++i) m->plane_images.push_back(panel("PlaneImage" + std::to_string(i), true));
    m->missions_Text = price = make("Price", root)->addComponent<Text>();
    m->level_Number_Text = number = make("Number", root)->addComponent<Text>();
    m->start_ = startBtn = panel("Start", true);
    m->start_disable = startOff = panel("StartDisabled", false);
    m->locked_levels = locked = panel("Locked", true);
    m->locked_levels_temp = lockedTemp = panel("LockedTemp", false);
    // The second element is an unset reference, so the menu also has to cope with a gap in this
    // list.
    m->locked_levels_other = {panel("LockedOther", true), {}};
    m->locked_levels_other_temp = {panel("LockedOtherTemp", false)};
    root->setActive(true);
    return m;
  }

  void frames(int n) { step(n, kFrame); }
  // Rounds to the nearest whole frame: 1.0 s gives 8 frames and 1.875 s gives 15, both without a
  // remainder at 0.125 s.
  void seconds(double s) { frames(static_cast<int>(s / kFrame + 0.5)); }
  // Holds the key over exactly one frame, so 0.125 s have already passed when the call returns.
  void backKey() {
    Input::get().keyDown("Escape");
    frames(1);
    Input::get().keyUp("Escape");
  }

  Object* root = nullptr;
  Menu_Manager* m = nullptr;
  Animation* menuClips = nullptr;  // "menu_anim", one second
  Object *overlay = nullptr, *mainPanel = nullptr, *storePanel = nullptr, *levelsPanel = nullptr;
  Object *settingsPanel = nullptr, *quitPanel = nullptr, *videoPanel = nullptr, *livesDialog = nullptr;
  Object *loading = nullptr, *tempLoading = nullptr, *container = nullptr;
  Object *soundOn = nullptr, *soundOff = nullptr, *musicOn = nullptr, *musicOff = nullptr;
  Object *startBtn = nullptr, *startOff = nullptr, *locked = nullptr, *lockedTemp = nullptr;
  // These grow with each build(), whereas the single pointers are overwritten.
  std::vector<Object*> lit, plain;
  std::vector<Text*> labels;
  Text *price = nullptr, *number = nullptr;
};

// ---- creation -----------------------------------------------------------------------------------

TEST_F(ClassicMenu, SeedsItsKeysAndOpensTheSecondPageFromLevel4) {
  // No frame runs before the checks below, so the keys, the lock covers and the level number must
  // come from creation and not from the start.
  build();
  EXPECT_EQ(prefs().getInt("level_Unlocked"), 1);
  // A stored 0 has to be told apart from an absent key, hence hasKey() besides the value.
  EXPECT_TRUE(prefs().hasKey("level_played"));
  EXPECT_EQ(prefs().getInt("level_played"), 0);
  EXPECT_TRUE(locked->activeSelf());
  EXPECT_EQ(number->text, "1");

  eng().reset();
  lit.clear(), plain.clear(), labels.clear();
  prefs().setInt("level_Unlocked", 2);
  prefs().setInt("level_played", 2);
  // With everything unlocked the stored 2 rises to 6, while level_played keeps its 2. The lock
  // covers give way to their "temp" counterparts.
  build(true);
  EXPECT_EQ(prefs().getInt("level_Unlocked"), 6);
  EXPECT_EQ(prefs().getInt("level_played"), 2);
  EXPECT_FALSE(locked->activeSelf());
  EXPECT_TRUE(lockedTemp->activeSelf());
  EXPECT_FALSE(m->locked_levels_other[0].get()->activeSelf());
  EXPECT_TRUE(m->locked_levels_other_temp[0].get()->activeSelf());
}

TEST_F(ClassicMenu, StartShowsLevel1AndTheSwitchIcons) {
  // Music is 0 and effects are 1, so a menu that mixed up the two settings would show the wrong
  // icons below.
  MyAudioSettings::background = 0;
  MyAudioSettings::soundEffects = 1;
  build();
  frames(1);
  EXPECT_EQ(Menu_Manager::instance.get(), m);
  EXPECT_TRUE(lit[0]->activeSelf());
  EXPECT_FALSE(lit[1]->activeSelf() || lit[2]->activeSelf());
  EXPECT_FALSE(plain[0]->activeSelf());
  EXPECT_TRUE(plain[1]->activeSelf() && plain[2]->activeSelf());
  EXPECT_EQ(price->text, "Level Price : 10000");
  EXPECT_FALSE(musicOn->activeSelf());
  EXPECT_TRUE(musicOff->activeSelf());
  EXPECT_TRUE(soundOn->activeSelf());
  EXPECT_FALSE(soundOff->activeSelf());
  EXPECT_FALSE(container->activeSelf());
  EXPECT_TRUE(mainPanel->activeSelf());
  EXPECT_FALSE(Menu_Manager::isPlay);
}

TEST_F(ClassicMenu, BackFromALevelWithContinueOpensTheStoreForPlaying) {
  // Has to be set before the first frame, when the menu starts and chooses between the main panel
  // and the store.
  state::Game_Manager::isLevel_Continue = true;
  build();
  frames(1);
  EXPECT_FALSE(mainPanel->activeSelf());
  EXPECT_TRUE(storePanel->activeSelf());
  EXPECT_TRUE(Menu_Manager::isPlay);
  EXPECT_FALSE(container->activeSelf());
  seconds(1.0);  // 1.125 s: 1.01 s after the start at 0.125 s is still to come
  EXPECT_FALSE(container->activeSelf());
  // The container is due at 0.125 + 1.01 = 1.135 s. The ninth frame ends at 1.125 s, so the tenth,
  // at 1.25 s, is the first to reach it.
  frames(1);
  EXPECT_TRUE(container->activeSelf());
}

// ---- level buttons ------------------------------------------------------------------------------

TEST_F(ClassicMenu, LevelButtonsOpenOrLockTheStart) {
  struct Case {
    int unlocked;
    int level;
    bool startShown;
    bool videoShown;
  };
  // The video is offered for the level right after the last unlocked one: level 4 with 3 unlocked,
  // level 6 with 5. Level 4 with 2 unlocked is locked too, but two steps ahead, so the start is
  // disabled and no video shows.
  const Case cases[] = {
      {1, 1, true, false}, {3, 2, true, false},  {3, 4, false, true},
      {2, 4, false, false}, {6, 6, true, false}, {5, 6, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "unlocked " << c.unlocked << " level " << c.level);
    eng().reset();
    // The vectors still hold the panels of the case before. Without clearing, lit[0] would point
    // into the scene that was just reset.
    lit.clear(), plain.clear(), labels.clear();
    prefs().reset();
    prefs().setInt("level_Unlocked", c.unlocked);
    build();
    frames(1);
    // Building the method's name lets one loop press any of the six buttons. The message reaches
    // the menu because the component sits on root itself.
    root->broadcastMessage("level" + std::to_string(c.level) + "_Button");
    EXPECT_EQ(m->levelNumber(), c.level);
    EXPECT_EQ(number->text, std::to_string(c.level));
    EXPECT_EQ(startBtn->activeSelf(), c.startShown);
    EXPECT_EQ(startOff->activeSelf(), !c.startShown);
    EXPECT_EQ(videoPanel->activeSelf(), c.videoShown);
    // Only the chosen level is lit on its page.
    const int first = c.level <= 3 ? 1 : 4;
    // Levels 1 to 3 share one page and 4 to 6 the other. For level 6, first is 4 and the loop
    // reads lit[3] to lit[5], of which only lit[5] may be active.
    for (int n = first; n < first + 3; ++n) {
      EXPECT_EQ(lit[n - 1]->activeSelf(), n == c.level) << n;
      EXPECT_EQ(plain[n - 1]->activeSelf(), n != c.level) << n;
    }
  }
}

TEST_F(ClassicMenu, Level3OpenHidesTheLockCover) {
  prefs().setInt("level_Unlocked", 3);
  build();
  frames(1);
  // build() makes the cover active, and with one level unlocked it stays so; with three unlocked
  // it must be gone after this press.
  m->level3_Button();
  EXPECT_FALSE(locked->activeSelf());
}

TEST_F(ClassicMenu, ThePriceShowsForTheNextUnpaidLevelOnly) {
  struct Case {
    int played;
    int level;
    const char* text;
  };
  // A price shows just when level is played + 1: played 3 prices level 4, played 2 has not got
  // that far and played 4 has already paid for it. Level 1 costs 10000 and the later ones (level -
  // 1) * 10000, so level 6 costs 50000.
  const Case cases[] = {
      {3, 4, "Level Price : 30000"}, {2, 4, ""}, {4, 4, ""}, {0, 1, "Level Price : 10000"},
      {1, 2, "Level Price : 10000"}, {2, 3, "Level Price : 20000"}, {4, 5, "Level Price : 40000"},
      {5, 6, "Level Price : 50000"}, {5, 2, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "played " << c.played << " level " << c.level);
    eng().reset();
    lit.clear(), plain.clear(), labels.clear();
    prefs().reset();
    prefs().setInt("level_played", c.played);
    // All six levels are open, so locking cannot influence the price text.
    prefs().setInt("level_Unlocked", 6);
    build();
    frames(1);
    root->broadcastMessage("level" + std::to_string(c.level) + "_Button");
    EXPECT_EQ(price->text, c.text);
  }
}

// ---- loading a level ----------------------------------------------------------------------------

TEST_F(ClassicMenu, TheNextUnpaidLevelNeedsItsFeeInLives) {
  struct Case {
    int played;
    int lives;
    int level;
    bool loads;
  };
  // The fee is an inclusive limit: 30000 lives load level 4 and 29999 open the lives dialog. Level
  // 2 with 3 played and level 5 with 5 played are paid for, so they load even with 0 lives.
  const Case cases[] = {
      {0, 9999, 1, false}, {0, 10000, 1, true}, {3, 0, 2, true},
      {3, 29999, 4, false}, {3, 30000, 4, true}, {5, 49999, 6, false}, {5, 0, 5, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "played " << c.played << " lives " << c.lives << " level " << c.level);
    eng().reset();
    lit.clear(), plain.clear(), labels.clear();
    prefs().reset();
    prefs().setInt("level_played", c.played);
    prefs().setInt("level_Unlocked", 6);
    prefs().setInt("health_Index", c.lives);
    // A known value in the static, so that a refused load can be seen to leave it alone.
    sliderMgr::levelIndex = 1;
    build();
    frames(1);
    root->broadcastMessage("level" + std::to_string(c.level) + "_Button");
    m->load_level();
    EXPECT_EQ(livesDialog->activeSelf(), !c.loads);
    EXPECT_EQ(loading->activeSelf(), c.loads);
    // Fifteen frames make 1.875 s. The sixteenth reaches 2.0 s and is the first at which the
    // overlay may show.
    seconds(1.875);
    EXPECT_FALSE(overlay->activeSelf()) << "two seconds after the button";
    frames(1);
    EXPECT_EQ(overlay->activeSelf(), c.loads);
    // The index is one above the level number: loading level 4 stores 5, while a refusal keeps the
    // 1 set above.
    EXPECT_EQ(sliderMgr::levelIndex, c.loads ? c.level + 1 : 1);
    EXPECT_EQ(prefs().getInt("health_Index"), c.lives) << "the level charges, not the menu";
  }
}

TEST_F(ClassicMenu, StartLevelGoesToTheMainMenuScene) {
  build();
  frames(1);
  // Starts away from 1 so that the change is visible. Unlike load_level(), startLevel() shows the
  // overlay with no frame in between.
  sliderMgr::levelIndex = 5;
  m->startLevel();
  EXPECT_EQ(sliderMgr::levelIndex, 1);
  EXPECT_TRUE(overlay->activeSelf());
}

// ---- typewriter ---------------------------------------------------------------------------------

TEST_F(ClassicMenu, TheObjectiveIsTypedLetterByLetterAndLettersFallingWhileHiddenAreDropped) {
  prefs().setInt("level_Unlocked", 6);
  build();
  frames(1);
  levelsPanel->setActive(true);
  // Text in a label that is not chosen, to see that the press empties and disables it.
  labels[0]->text = "left over";
  m->level2_Button();  // objective "abc", letterPause 0.2
  EXPECT_EQ(labels[1]->text, "a") << "the first letter at once";
  EXPECT_EQ(labels[0]->text, "");
  EXPECT_FALSE(labels[0]->enabled());
  EXPECT_TRUE(labels[1]->enabled());
  // One frame (0.125 s), then 0.2 s: due 0.325 s after the press, seen at 0.375 s.
  const std::vector<std::string> expected = {"a", "a", "ab", "ab", "ab", "abc", "abc"};
  // The next wait counts from the frame that typed the last letter: "b" appears at 0.375 s, and
  // 0.375 + 0.125 + 0.2 = 0.7 s, so "c" is seen at 0.75 s, the sixth frame.
  for (std::size_t f = 0; f < expected.size(); ++f) {
    frames(1);
    EXPECT_EQ(labels[1]->text, expected[f]) << "frame " << f + 1;
  }

  // Again, with the panel hidden while "b" falls.
  m->level2_Button();
  EXPECT_EQ(labels[1]->text, "a");
  // "b" falls in the third frame, so hiding the panel for just that frame loses it. Typing goes on
  // regardless, and "c" follows in the sixth frame.
  frames(2);
  levelsPanel->setActive(false);
  frames(1);
  levelsPanel->setActive(true);
  frames(4);
  EXPECT_EQ(labels[1]->text, "ac");
}

TEST_F(ClassicMenu, ChoosingAnotherLevelRestartsTheTypewriter) {
  prefs().setInt("level_Unlocked", 6);
  build();
  frames(1);
  levelsPanel->setActive(true);
  m->level2_Button();
  frames(1);
  // Level 2 is still being typed at this moment. If its routine went on, "b" would turn up in
  // labels[1], which has to be empty at the end.
  m->level1_Button();
  EXPECT_EQ(labels[1]->text, "");
  EXPECT_FALSE(labels[1]->enabled());
  EXPECT_EQ(labels[0]->text, "O");
  // "Objective 1" has 11 letters. The first comes at once and the other ten take three frames
  // each, 30 in all, so 40 frames are enough.
  frames(40);
  EXPECT_EQ(labels[0]->text, "Objective 1");
  EXPECT_EQ(labels[1]->text, "");
}

// ---- back key and panels ------------------------------------------------------------------------

TEST_F(ClassicMenu, BackKeyOpensTheQuitDialogAndAPressWithinTwoSecondsCountsOnce) {
  build();
  frames(1);
  backKey();
  EXPECT_TRUE(mainPanel->activeSelf()) << "the panel switches one second later";
  seconds(1.0);
  EXPECT_TRUE(quitPanel->activeSelf());
  EXPECT_FALSE(mainPanel->activeSelf());
  backKey();  // 1.125 s after the first press: ignored
  // Runs to 2.625 s after the first press. An accepted second press would have closed the dialog
  // at 2.125 s, and the two-second rest is over for the press that follows.
  seconds(1.5);
  EXPECT_TRUE(quitPanel->activeSelf());
  backKey();  // past the rest: closes the quit dialog a second later
  seconds(1.0);
  EXPECT_FALSE(quitPanel->activeSelf());
  EXPECT_TRUE(mainPanel->activeSelf());
}

TEST_F(ClassicMenu, BackKeyLeavesTheLevelPanelForTheStoreAndTheStoreForTheMenu) {
  build();
  frames(1);
  // The panels are set by hand, so no delayed switch from play() is pending when the key is
  // pressed.
  mainPanel->setActive(false);
  levelsPanel->setActive(true);
  Menu_Manager::isPlay = true;
  backKey();
  seconds(1.0);
  EXPECT_FALSE(levelsPanel->activeSelf());
  EXPECT_TRUE(storePanel->activeSelf());
  EXPECT_FALSE(Menu_Manager::isPlay);
  // Completes the rest: the next press falls 2.125 s after the last one. Any press inside two
  // seconds would be ignored.
  seconds(1.0);
  backKey();
  seconds(1.0);
  EXPECT_FALSE(storePanel->activeSelf());
  EXPECT_TRUE(mainPanel->activeSelf());
  EXPECT_FALSE(quitPanel->activeSelf()) << "each of those presses leaves the quit dialog closed";
}

TEST_F(ClassicMenu, BackKeyClosesTheLivesDialogFirst) {
  build();
  frames(1);
  livesDialog->setActive(true);
  backKey();
  // The dialog goes within the frame of the press, without the one-second delay of the panels.
  EXPECT_FALSE(livesDialog->activeSelf());
  // Long enough for a delayed switch to have happened. The main panel still stands, so the dialog
  // used up the press.
  seconds(3.0);
  EXPECT_TRUE(mainPanel->activeSelf());
  EXPECT_FALSE(quitPanel->activeSelf());
  // The next press, past the rest, is a first press again.
  backKey();
  seconds(1.0);
  EXPECT_TRUE(quitPanel->activeSelf());
}

TEST_F(ClassicMenu, APanelClosesByItsClipPlayedBackwardsAndSwitchesASecondLater) {
  build();
  frames(1);
  m->store_View();
  AnimationState clip = menuClips->state("menu_anim");
  EXPECT_TRUE(clip.isPlaying());
  // Backward play starts at the end of the one-second clip, hence time 1. The state is a live
  // view: after two frames the same variable reads 1 - 2 * 0.125 = 0.75.
  EXPECT_FLOAT_EQ(clip.speed(), -1);
  EXPECT_FLOAT_EQ(clip.time(), 1);
  frames(2);
  EXPECT_NEAR(clip.time(), 0.75f, 1e-5f);
  EXPECT_TRUE(mainPanel->activeSelf());
  // Makes eight frames since store_View(), which is the full second before the switch.
  frames(6);
  EXPECT_FALSE(mainPanel->activeSelf());
  EXPECT_TRUE(storePanel->activeSelf());
  EXPECT_FLOAT_EQ(clip.speed(), 1) << "the clip's speed is put back with the switch";
}

TEST_F(ClassicMenu, PlayOpensTheStoreBehindAShortCover) {
  build();
  frames(1);
  m->play();
  EXPECT_TRUE(Menu_Manager::isPlay);
  seconds(1.0);
  EXPECT_FALSE(mainPanel->activeSelf());
  EXPECT_TRUE(storePanel->activeSelf());
  EXPECT_TRUE(tempLoading->activeSelf());
  seconds(1.125);  // 2.125 s
  EXPECT_TRUE(container->activeSelf());
  // At 3.125 s after play() the cover has to be gone again.
  seconds(1.0);
  EXPECT_FALSE(tempLoading->activeSelf());
  // This switch takes effect at once, with no frame before the checks. levelToMenu() below clears
  // isPlay at once too, but its panels are looked at a second later.
  m->select_level_dialogue();
  EXPECT_FALSE(storePanel->activeSelf());
  EXPECT_TRUE(levelsPanel->activeSelf());
  m->levelToMenu();
  EXPECT_FALSE(Menu_Manager::isPlay);
  seconds(1.0);
  EXPECT_TRUE(storePanel->activeSelf());
  EXPECT_FALSE(levelsPanel->activeSelf());
}

// ---- switches -----------------------------------------------------------------------------------

TEST_F(ClassicMenu, TheAudioSwitchesEndEqualToTheirButtonAndAreStored) {
  build();
  frames(1);
  // The sequence false, true, false changes the setting in both directions whatever value it
  // starts from.
  for (bool status : {false, true, false}) {
    SCOPED_TRACE(status);
    m->MenuSound_click(status);
    EXPECT_EQ(MyAudioSettings::soundEffects, status ? 1 : 0);
    EXPECT_EQ(prefs().getInt("SFX"), status ? 1 : 0);
    EXPECT_TRUE((status ? soundOn : soundOff)->activeSelf());
    m->MenuMusic_click(status);
    EXPECT_EQ(MyAudioSettings::background, status ? 1 : 0);
    EXPECT_EQ(prefs().getInt("BackgroundSound"), status ? 1 : 0);
    EXPECT_TRUE((status ? musicOn : musicOff)->activeSelf());
  }
}

TEST_F(ClassicMenu, ThePlainSwitchesOnlyFlipTheirIcons) {
  build();
  frames(1);
  // Kept for comparison: sound() and music() change icons only, whereas MenuSound_click() also
  // changes the setting and stores it. The "SFX" key must therefore still be absent at the end.
  const int effects = MyAudioSettings::soundEffects;
  m->sound();
  EXPECT_FALSE(soundOn->activeSelf());
  EXPECT_TRUE(soundOff->activeSelf());
  m->sound();
  EXPECT_TRUE(soundOn->activeSelf());
  EXPECT_FALSE(soundOff->activeSelf());
  m->music();
  EXPECT_FALSE(musicOn->activeSelf());
  EXPECT_TRUE(musicOff->activeSelf());
  EXPECT_EQ(MyAudioSettings::soundEffects, effects);
  EXPECT_FALSE(prefs().hasKey("SFX"));
}

}  // namespace
}  // namespace aero::test
