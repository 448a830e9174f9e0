// The other panels of the real main menu, reached by taps: the back buttons along the road,
// quitting, rating with and without a network, and the more-games panel.
#include "menu_scenes/real_scenes.h"
#include "menus/menu_manager.h"
#include "platform/ads/recording_ads.h"
#include "platform/device/device.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/graphic.h"

namespace aero::test {
namespace {

using device::NetworkReachability;

class MenuPanelsTest : public RealScenesTest {
 protected:
  // The recorder is installed before the menu opens, and its list is cleared after the menu's
  // first frame. Tests can then compare the whole list with the calls their own taps caused.
  void SetUp() override {
    RealScenesTest::SetUp();
    ads_ = RecordingAds::install();
    open("MainMenu");
    step(1);
    ads_->clear();
  }
  RecordingAds* ads_ = nullptr;
};

// Back on the level selection skips the hangar it was reached through and lands on the mode
// selection, just as the hangar's own Back does.
TEST_F(MenuPanelsTest, BackButtonsRetraceTheRoad) {
  tap("Canvas/MainMenuPnl/StartBtn");
  tap("Canvas/Mode_selection/Rescue");
  ASSERT_TRUE(shown("Canvas/HeliSelection"));
  tap("Canvas/HeliSelection/Back");
  EXPECT_FALSE(shown("Canvas/HeliSelection"));
  // This is a root object outside the canvas, so hiding the hangar panel does not hide it and it
  // needs its own check.
  EXPECT_FALSE(shown("HeliEnvoirment"));
  EXPECT_TRUE(shown("Canvas/Mode_selection"));

  tap("Canvas/Mode_selection/Rescue");
  tap("Canvas/HeliSelection/Start");
  ASSERT_TRUE(shown("Canvas/LevelSel_Rescue"));
  tap("Canvas/LevelSel_Rescue/Back");
  EXPECT_FALSE(shown("Canvas/LevelSel_Rescue"));
  EXPECT_TRUE(shown("Canvas/Mode_selection"));

  tap("Canvas/Mode_selection/Back");
  EXPECT_FALSE(shown("Canvas/Mode_selection"));
  EXPECT_TRUE(shown("Canvas/MainMenuPnl"));
}

// The recorded list is not cleared between the two showings, so it grows from one entry to two.
// "No" must leave quitRequested() false, or the check after "Yes" would prove nothing.
TEST_F(MenuPanelsTest, QuitAsksFirstWithAnInterstitialAndYesEndsTheGame) {
  tap("Canvas/MainMenuPnl/Quit");
  ASSERT_TRUE(shown("Canvas/QuitPnl"));
  EXPECT_EQ(ads_->callTexts(), std::vector<std::string>{"showInterstitial"});
  tap("Canvas/QuitPnl/No");
  EXPECT_FALSE(shown("Canvas/QuitPnl"));
  EXPECT_FALSE(eng().quitRequested());
  tap("Canvas/MainMenuPnl/Quit");
  EXPECT_EQ(ads_->callTexts().size(), 2u) << "one interstitial per showing";
  tap("Canvas/QuitPnl/Yes");
  EXPECT_TRUE(eng().quitRequested());
}

// A store where aircraft 3 is not owned (the boot screen has not run): the hangar sells it.
TEST_F(MenuPanelsTest, TheHangarSellsANotOwnedAircraftForItsPrice) {
  const std::string hangar = "Canvas/HeliSelection/";
  const std::string thumb3 = hangar + "Thumbnails/Airplane3/";
  auto& prefs = Prefs::global();
  // SetUp() has already opened the menu once. The keys are written before it is opened again, so
  // that the second menu is built with them in place.
  prefs.setInt("Plan2", 1);
  prefs.setInt("Plan3", 0);
  prefs.setInt("p_Cash", 9500);
  open("MainMenu");
  step(1);
  tap("Canvas/MainMenuPnl/StartBtn");
  tap("Canvas/Mode_selection/Classic");
  EXPECT_FALSE(shown(hangar + "BuyBtn")) << "aircraft 1 is not for sale";
  EXPECT_EQ(the<Text>(hangar + "CashBox/Cash").text, "9500");
  EXPECT_TRUE(shown(hangar + "Thumbnails/Airplane2/Unlock"));
  EXPECT_FALSE(shown(hangar + "Thumbnails/Airplane2/Lock"));

  tap(thumb3.substr(0, thumb3.size() - 1));
  // plane_number counts from 0 while the thumbnails and the "Plan" keys count from 1, so Airplane3
  // is 2 here and "Plan3" below.
  EXPECT_EQ(MenuManager::plane_number, 2);
  ASSERT_TRUE(shown(hangar + "BuyBtn"));
  EXPECT_TRUE(shown(thumb3 + "Lock"));
  EXPECT_FALSE(shown(thumb3 + "Unlock"));
  EXPECT_TRUE(shown(thumb3 + "Glow"));
  EXPECT_FALSE(shown(hangar + "Thumbnails/Airplane1/Glow"));

  tap(hangar + "BuyBtn");
  // The purchase costs 9000, and 9500 - 9000 leaves 500.
  EXPECT_EQ(prefs.getInt("p_Cash"), 500);
  EXPECT_EQ(prefs.getInt("Plan3"), 1);
  EXPECT_FALSE(shown(hangar + "BuyBtn"));
  EXPECT_FALSE(shown(thumb3 + "Lock"));
  EXPECT_TRUE(shown(thumb3 + "Unlock"));
  EXPECT_EQ(the<Text>(hangar + "CashBox/Cash").text, "500");
}

TEST_F(MenuPanelsTest, RatingSendsOnlyGoodRatingsToTheStoreAndNeedsANetwork) {
  const std::string stars = "Canvas/RateUs_Pnl/Stars/";
  device::setReachabilityOverride(NetworkReachability::ReachableViaLocalAreaNetwork);

  tap("Canvas/MainMenuPnl/RateUs");
  ASSERT_TRUE(shown("Canvas/RateUs_Pnl"));
  tap(stars + "Star3Btn");
  EXPECT_EQ(Prefs::global().getInt("RateUs"), 3);
  EXPECT_TRUE(shown(stars + "Star3Btn/lit"));
  EXPECT_FALSE(shown(stars + "Star3Btn/dull"));
  EXPECT_FALSE(shown(stars + "Star4Btn/lit"));
  tap("Canvas/RateUs_Pnl/Rate");
  EXPECT_FALSE(shown("Canvas/RateUs_Pnl")) << "three stars only close the panel";
  EXPECT_TRUE(device::openedUrls().empty());

  tap("Canvas/MainMenuPnl/RateUs");
  tap(stars + "Star5Btn");
  EXPECT_EQ(Prefs::global().getInt("RateUs"), 5);
  for (const char* s : {"Star3Btn/lit", "Star4Btn/lit", "Star5Btn/lit"}) EXPECT_TRUE(shown(stars + s)) << s;
  EXPECT_FALSE(shown(stars + "Star5Btn/dull"));
  tap("Canvas/RateUs_Pnl/Rate");
  EXPECT_EQ(device::openedUrls(), std::vector<std::string>{*device::link("rateUs")});
  // Unlike after three stars, the panel stays open. The offline step below relies on this, as it
  // taps Rate again without reopening the panel.
  EXPECT_TRUE(shown("Canvas/RateUs_Pnl"));

  device::setReachabilityOverride(NetworkReachability::NotReachable);
  tap("Canvas/RateUs_Pnl/Rate");
  // The list still holds the address from the online tap, so a size of 1 means the offline tap
  // added none.
  EXPECT_EQ(device::openedUrls().size(), 1u);
  ASSERT_TRUE(shown("Canvas/urlPanel"));
  tap("Canvas/urlPanel/OK");
  EXPECT_FALSE(shown("Canvas/urlPanel"));

  // This covers every tap so far, so it has to come before Close, which does show an interstitial.
  EXPECT_TRUE(ads_->callTexts().empty());
  tap("Canvas/RateUs_Pnl/Close");
  EXPECT_FALSE(shown("Canvas/RateUs_Pnl"));
  EXPECT_EQ(ads_->callTexts(), std::vector<std::string>{"showInterstitial"});
}

TEST_F(MenuPanelsTest, MoreGamesOpensTheStoreAndClosingShowsAnInterstitial) {
  device::setReachabilityOverride(NetworkReachability::ReachableViaLocalAreaNetwork);
  tap("Canvas/MainMenuPnl/MoreGames");
  ASSERT_TRUE(shown("Canvas/MoreGames_pnl"));
  tap("Canvas/MoreGames_pnl/Store");
  EXPECT_EQ(device::openedUrls(), std::vector<std::string>{*device::link("moreGames")});
  tap("Canvas/MoreGames_pnl/Close");
  EXPECT_FALSE(shown("Canvas/MoreGames_pnl"));
  // The list runs from SetUp(), so a single entry also shows that opening the panel and going to
  // the store called no ad.
  EXPECT_EQ(ads_->callTexts(), std::vector<std::string>{"showInterstitial"});
}

}  // namespace
}  // namespace aero::test
