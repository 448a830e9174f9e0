// The puzzle's loading bar, the orientation buttons and the scroll hint.
#include "platform/ads/recording_ads.h"
#include "platform/animation/animator.h"
#include "platform/core/engine.h"
#include "platform/device/device.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/graphic.h"
#include "puzzle/car_escape_loading_splash.h"
#include "puzzle/main_menu_manager.h"
#include "puzzle/puzzle_fixture.h"
#include "puzzle/scroll_anim_script.h"
#include "state/keys.h"

namespace aero::test {
namespace {

// Builds the splash by hand, with an image for the bar and a text for the label, and leaves it to
// each test to switch it on.
class LoadingBar : public PuzzleTest {
 protected:
  // A bar on an inactive object, so that the test sets its fields before it is enabled.
  CarEscapeLoadingSplash* bar(float start, float speed) {
    root = make("Loading");
    root->setActive(false);
    Object* fill = make("Fill", root);
    image = fill->addComponent<Image>();
    image->fillAmount = 0;
    Object* label = make("Label", root);
    text = label->addComponent<Text>();
    auto* s = root->addComponent<CarEscapeLoadingSplash>();
    // The splash is given the transforms; the Image and the Text it changes are components on
    // those same objects.
    s->loadingbar = fill->transform();
    s->textindicator = label->transform();
    s->currentamount = start;
    s->speed = speed;
    return s;
  }
  Object* root = nullptr;
  Image* image = nullptr;
  Text* text = nullptr;
};

TEST_F(LoadingBar, CountsUpInWholePercentsThenReadsDone) {
  CarEscapeLoadingSplash* s = bar(0, 50);
  root->setActive(true);
  int last = -1, frame = 0;
  // The bound of 200 frames, 4 s, ends the loop if the bar sticks.
  while (s->currentamount < 100 && frame < 200) {
    frames();
    ++frame;
    // Holds for the frame that reaches 100 too: the label still shows a percentage there and turns
    // to "DONE!" only in the next one.
    ASSERT_EQ(text->text.back(), '%') << text->text;
    const int shown = std::stoi(text->text);
    EXPECT_EQ(shown, static_cast<int>(s->currentamount));
    EXPECT_GE(shown, last);
    last = shown;
    EXPECT_LE(image->fillAmount.value(), 1.0f);
  }
  EXPECT_NEAR(frame * kFrame, 2.0, 0.05) << "about 2 s at 50 percent per second";
  frames();
  EXPECT_EQ(text->text, "DONE!");
  EXPECT_EQ(image->fillAmount.value(), 1.0f);
  frames(20);
  EXPECT_EQ(text->text, "DONE!") << "no end action: it stays";
}

TEST_F(LoadingBar, TheLabelTruncatesAndTheBarShowsTheFraction) {
  CarEscapeLoadingSplash* s = bar(57.5f, 20);  // + 0.4 in one frame
  root->setActive(true);
  frames();
  EXPECT_NEAR(s->currentamount, 57.9f, 1e-4f);
  // 57.9 is cut to 57, where rounding would give 58, while the bar keeps the fraction.
  EXPECT_EQ(text->text, "57%");
  EXPECT_NEAR(image->fillAmount.value(), 0.579f, 1e-5f);
}

TEST_F(LoadingBar, EnablingTurnsTheSoundsOnAtFullSpeedWithTheTopBanner) {
  RecordingAds* ads = RecordingAds::install();
  // Starts from values other than the expected ones. No frame is run before the checks, so
  // enabling alone must do all of this.
  Prefs::global().setInt(keys::Sounds, 2);
  Time::setTimeScale(0);
  bar(0, 10);
  root->setActive(true);
  EXPECT_EQ(Prefs::global().getInt(keys::Sounds), 1);
  EXPECT_EQ(Prefs::global().getInt(keys::Musics), 1);
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_EQ(ads->callTexts(), std::vector<std::string>{"showBanner(top)"});
}

TEST_F(LoadingBar, DisablingHidesTheBottomRightLargeBannerOnlyWhenItExists) {
  RecordingAds* ads = RecordingAds::install();
  bar(0, 10);
  root->setActive(true);
  root->setActive(false);
  // The one call comes from enabling. With no large banner at the bottom right, disabling asks for
  // nothing.
  EXPECT_EQ(ads->callTexts(), std::vector<std::string>{"showBanner(top)"});

  // Empties the record of the first round, so the list below starts with the banner shown here.
  // Enabling then shows the top banner again, and disabling hides only the large one.
  ads->clear();
  ads->showBanner(BannerPosition::BottomRightLarge);  // shown by someone else since
  root->setActive(true);
  root->setActive(false);
  EXPECT_EQ(ads->callTexts(), (std::vector<std::string>{"showBanner(bottomRightLarge)", "showBanner(top)",
                                                        "hideBanner(bottomRightLarge)"}));
}

TEST_F(LoadingBar, WithoutAnAdsServiceNothingFails) {
  bar(0, 10);
  root->setActive(true);
  frames(3);
  root->setActive(false);
  EXPECT_TRUE(loggedErrors().empty());
}

TEST_F(PuzzleTest, TheOrientationButtonsStoreTheChoiceAndGoToTheMenu) {
  useScenes({{"Boot", R"({"objects": []})"}, {"MainMenu", R"({"objects": []})"}});
  struct Case {
    void (MainMenuManager::*button)();
    int stored;
  };
  for (const Case c : {Case{&MainMenuManager::Potrait, 1}, Case{&MainMenuManager::LandScape, 0}}) {
    // Goes back to Boot for each button, as the first case ends in the menu and the second could
    // not otherwise show that it loads it.
    ASSERT_TRUE(scenes().loadNow("Boot"));
    // Neither button stores 7, so both the 1 and the 0 must have been written by the press.
    Prefs::global().setInt(keys::ScreenOrientation, 7);
    const device::Orientation before = device::orientation();
    auto* m = make("Buttons")->addComponent<MainMenuManager>();
    (m->*c.button)();
    EXPECT_EQ(Prefs::global().getInt(keys::ScreenOrientation), c.stored);
    EXPECT_EQ(device::orientation(), before) << "the screen is not turned";
    frames();
    EXPECT_EQ(scenes().activeName(), "MainMenu");
  }
}

TEST_F(PuzzleTest, TheScrollHintStops2point5SecondsAfterEachShow) {
  Object* hint = make("Hint");
  auto* anim = hint->addComponent<Animator>();
  // Off before the script is added, so that its time starts with the first show in the loop and
  // not here.
  hint->setActive(false);
  hint->addComponent<ScrollAnimScript>()->ScrollAnim = anim;

  for (int show = 0; show < 2; ++show) {
    SCOPED_TRACE(show);
    // The previous show left the animator disabled. It is switched on again by hand, since the
    // script is only expected to stop it.
    anim->setEnabled(true);
    hint->setActive(true);
    frames(124);  // 2.48 s
    EXPECT_TRUE(anim->enabled());
    // Brings the total to 126 frames, 2.52 s, so the stop must fall between 2.48 s and that.
    frames(2);
    EXPECT_FALSE(anim->enabled());
    hint->setActive(false);
  }
}

}  // namespace
}  // namespace aero::test
