// Links (with and without a network), the rating panel and the menu's ad placements.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "menus_main/menu_fixture.h"
#include "platform/ads/recording_ads.h"
#include "platform/device/device.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/scene_manager.h"

namespace aero::test {
namespace {

using device::NetworkReachability;

class Links : public MenuTest {
 protected:
  // Overrides the reachability of the machine, so the results do not depend on where the tests
  // run.
  void network(bool up) {
    device::setReachabilityOverride(up ? NetworkReachability::ReachableViaLocalAreaNetwork
                                       : NetworkReachability::NotReachable);
  }
  // The configured address of a link name; fails the test when the build lacks it.
  std::string configured(const std::string& name) {
    // A missing link is recorded as a failure but does not stop the test, which goes on with an
    // empty string.
    std::optional<std::string> url = device::link(name);
    EXPECT_TRUE(url.has_value()) << name << " is not configured";
    return url.value_or("");
  }
};

// One link button: the method that is pressed, the name under which its address is configured, and
// whether the press plays the click sound.
struct LinkCase {
  const char* method;
  const char* link;
  bool click;
};

// Shared by the tests with and without a network, so the click column has to hold in both.
// CrossPromo1_StaticAd is the silent one.
const LinkCase kLinks[] = {
    {"MoreGames", "moreGames", true},
    {"PrivacyPolicy", "privacyPolicy", true},
    {"CrossPromo1_StaticAd", "promo1", false},
    {"CrossPromo2_StaticAd", "promo2", true},
};

TEST_F(Links, OpenTheConfiguredPageWhenTheNetworkIsUp) {
  startMenu();
  network(true);
  std::vector<std::string> expected;
  for (const LinkCase& c : kLinks) {
    SCOPED_TRACE(c.method);
    clearClick();
    press(c.method);
    expected.push_back(configured(c.link));
    // The list of opened addresses grows over the loop and is compared as a whole. After the
    // second press it must hold exactly two entries in order, so a press that opens nothing, or
    // opens twice, is noticed.
    EXPECT_EQ(device::openedUrls(), expected);
    EXPECT_EQ(clicked(), c.click);
    EXPECT_FALSE(shown("urlPanel"));
  }
  EXPECT_TRUE(loggedErrors().empty());
}

TEST_F(Links, ShowTheNoticeWithoutNetwork) {
  startMenu();
  network(false);
  for (const LinkCase& c : kLinks) {
    SCOPED_TRACE(c.method);
    // Hides the notice left by the previous row, so that every button has to show it by itself.
    setShown("urlPanel", false);
    clearClick();
    press(c.method);
    EXPECT_TRUE(shown("urlPanel"));
    EXPECT_EQ(clicked(), c.click);
  }
  EXPECT_TRUE(device::openedUrls().empty());
}

struct RateCase {
  const char* star;
  int stored;
  // The stars that must be shown after the press; they add up, so rate4 lights star3 and star4.
  std::vector<const char*> lit;
  // The one dull object that the press hides. The other two stay shown, even those below the
  // chosen star: rate5 hides dull5 but not dull3.
  const char* dulled;
};

TEST_F(Links, StarsStoreTheRatingAndLightUp) {
  const RateCase cases[] = {
      {"rate3", 3, {"star3"}, "dull3"},
      {"rate4", 4, {"star3", "star4"}, "dull4"},
      {"rate5", 5, {"star3", "star4", "star5"}, "dull5"},
  };
  for (const RateCase& c : cases) {
    SCOPED_TRACE(c.star);
    // Every case gets a new scene and empty prefs. In a shared scene dull3, hidden by the first
    // case, could still be hidden in the second, where it is expected to show.
    eng().reset();
    Prefs::global().reset();
    startMenu();
    press("Rate_PnlActive");
    press(c.star);
    EXPECT_EQ(Prefs::global().getInt("RateUs"), c.stored);
    for (const char* s : {"star3", "star4", "star5"})
      EXPECT_EQ(shown(s), std::ranges::find(c.lit, std::string_view(s)) != c.lit.end()) << s;
    // Going through string_view compares the text of the names; two const char* would be compared
    // by address.
    for (const char* d : {"dull3", "dull4", "dull5"}) EXPECT_EQ(shown(d), std::string_view(d) != c.dulled) << d;
  }
}

TEST_F(Links, RateButtonOpensTheStoreOnlyForAGoodRating) {
  struct Case {
    int rating;  // 0: no star chosen
    bool opens;
  };
  // Ratings 3 and 4 stand on either side of the limit: 3 closes the panel and opens nothing, 4
  // opens the store page and keeps the panel. Pressing RateUs without a star counts as a low
  // rating.
  for (Case c : {Case{0, false}, Case{3, false}, Case{4, true}, Case{5, true}}) {
    SCOPED_TRACE(c.rating);
    eng().reset();
    Prefs::global().reset();
    startMenu();
    // With the network up in every round, an empty list of addresses can only come from the
    // rating.
    network(true);
    press("Rate_PnlActive");
    if (c.rating) press("rate" + std::to_string(c.rating));
    clearClick();
    press("RateUs");
    EXPECT_EQ(shown("RateUs_Pnl"), c.opens) << "a low rating closes the panel";
    EXPECT_EQ(device::openedUrls(),
              c.opens ? std::vector<std::string>{configured("rateUs")} : std::vector<std::string>{});
    EXPECT_TRUE(clicked());
  }
}

// The rating alone would open the store here, so the missing network is what stops it. The notice
// appears while the rating panel stays open.
TEST_F(Links, GoodRatingWithoutNetworkShowsTheNotice) {
  startMenu();
  network(false);
  press("Rate_PnlActive");
  press("rate5");
  press("RateUs");
  EXPECT_TRUE(shown("urlPanel"));
  EXPECT_TRUE(shown("RateUs_Pnl"));
  EXPECT_TRUE(device::openedUrls().empty());
}

using MenuAds = MenuTest;

TEST_F(MenuAds, TopBannerWhileTheMenuRunsAndInterstitialsOnClosingPanels) {
  // Installed before the scene is loaded, so that an ad call made during loading would be recorded
  // too.
  RecordingAds* ads = RecordingAds::install();
  openMenu();
  EXPECT_TRUE(ads->callTexts().empty()) << "the banner waits for the first frame";
  step();
  EXPECT_EQ(ads->callTexts(), (std::vector<std::string>{"showBanner(top)"}));

  ads->clear();
  press("More_PnlActive");
  press("CrossMore_Games");
  press("Rate_PnlActive");
  press("CrossRateUs");
  // Four presses but two entries: closing a panel asks for an interstitial, opening one does not.
  EXPECT_EQ(ads->callTexts(), (std::vector<std::string>{"showInterstitial", "showInterstitial"}));

  ads->clear();
  step(5);
  EXPECT_TRUE(ads->callTexts().empty()) << "the banner is shown once, not every frame";
  // No step() follows, so the banner has to be hidden by the disabling itself and not by a later
  // frame.
  menu_->setEnabled(false);
  EXPECT_EQ(ads->callTexts(), (std::vector<std::string>{"hideBanner(top)"}));
}

TEST_F(MenuAds, SceneEndHidesTheBanner) {
  useScenes({{"Boot", R"({"objects": []})"}, {"MainMenu", menuScene()}});
  RecordingAds* ads = RecordingAds::install();
  ASSERT_TRUE(SceneManager::get().loadNow("MainMenu"));
  step();
  // Replacing the scene must end in the same hideBanner call as disabling the component, and only
  // once, since the whole list is compared.
  ASSERT_TRUE(SceneManager::get().loadNow("Boot"));
  EXPECT_EQ(ads->callTexts(), (std::vector<std::string>{"showBanner(top)", "hideBanner(top)"}));
}

TEST_F(MenuAds, NothingFailsWithoutAService) {
  // The rest of the test means something only if no service is left installed from another test,
  // so this stops it at once.
  ASSERT_EQ(AdsService::instance(), nullptr);
  startMenu();
  press("More_PnlActive");
  press("CrossMore_Games");
  press("Rate_PnlActive");
  press("CrossRateUs");
  step();
  // Disabling is the path that hides the banner, so it has to work without a service as well.
  menu_->setEnabled(false);
  step();
  EXPECT_FALSE(shown("MoreGames_pnl"));
  EXPECT_FALSE(shown("RateUs_Pnl"));
  EXPECT_TRUE(loggedErrors().empty());
}

}  // namespace
}  // namespace aero::test
