// The ads service: optional instance, the house service's rules, the recording service.
#include <set>

#include "platform/ads/ads.h"
#include "platform/ads/house_ads.h"
#include "platform/ads/recording_ads.h"
#include "support/harness.h"

namespace aero::test {
namespace {

// Fixture for the ads tests. A test picks its service itself, through house(), ads::configure or
// RecordingAds::install(); the first test relies on none being installed at the start.
class AdsTest : public EngineTest {
 protected:
  // Calling this again has to give a service in its starting state:
  // HouseInterstitialShowsOnlyWhenLoaded calls it once per pass and expects nothing loaded and a
  // shown count that reaches 1 again. The mode check is an EXPECT, so a failure is recorded but
  // the helper still returns; callers that need the pointer assert it.
  HouseAds* house() {
    EXPECT_TRUE(ads::configure("house"));
    return HouseAds::current();
  }
  // Enough real time for a load, in frames as the game runs them.
  void waitForLoad() { step(static_cast<int>(HouseAds::kLoadSeconds * 60) + 1, 1.0 / 60); }
};

// ---- the shared instance ----

TEST_F(AdsTest, AbsentInstanceIsSafe) {
  // Holds only if no earlier test's service is still installed, so it also checks that tests do
  // not leak one into each other.
  EXPECT_EQ(AdsService::instance(), nullptr);
  step(5);  // the frame hook with nothing to feed
  EXPECT_TRUE(ads::configure("off"));
  EXPECT_EQ(AdsService::instance(), nullptr);
  EXPECT_EQ(HouseAds::current(), nullptr);
  step(5);
  EXPECT_TRUE(loggedErrors().empty());
}

TEST_F(AdsTest, ConfigureModes) {
  ASSERT_NE(house(), nullptr);
  AdsService* installed = AdsService::instance();

  // An unknown mode returns false and logs exactly one error, while the service from house() stays
  // installed as the same object.
  EXPECT_FALSE(ads::configure("admob"));
  EXPECT_EQ(loggedErrors().size(), 1u);
  EXPECT_EQ(AdsService::instance(), installed);  // a bad mode changes nothing

  EXPECT_TRUE(ads::configure("off"));
  EXPECT_EQ(AdsService::instance(), nullptr);
}

TEST_F(AdsTest, EngineResetRemovesTheInstance) {
  RecordingAds::install();
  ASSERT_NE(AdsService::instance(), nullptr);
  // The reset alone has to drop the service; there is no configure("off") before it.
  eng().reset();
  EXPECT_EQ(AdsService::instance(), nullptr);
}

TEST_F(AdsTest, PositionNamesReadBack) {
  // The set catches two positions sharing a name: a duplicate would leave fewer than 11 entries,
  // even if parsing still gave back one of the two.
  std::set<std::string> names;
  for (BannerPosition p : kBannerPositions) {
    std::string name = bannerPositionName(p);
    names.insert(name);
    EXPECT_EQ(parseBannerPosition(name), p) << name;
  }
  EXPECT_EQ(names.size(), 11u);
  EXPECT_EQ(parseBannerPosition("bottomRightLarge"), BannerPosition::BottomRightLarge);
  // Parsing matches the whole name and its case, so "top" is a position but "Top" gives no value.
  EXPECT_FALSE(parseBannerPosition("middle").has_value());
  EXPECT_FALSE(parseBannerPosition("Top").has_value());
}

// ---- house interstitials ----

TEST_F(AdsTest, HouseInterstitialShowsOnlyWhenLoaded) {
  using Entry = void (AdsService::*)();
  // Both entry points run the same script through a member pointer, because the house service has
  // to treat them alike.
  const std::pair<const char*, Entry> entries[] = {{"showInterstitial", &AdsService::showInterstitial},
                                                   {"showInterstitialFirst", &AdsService::showInterstitialFirst}};
  for (auto [label, entry] : entries) {
    SCOPED_TRACE(label);
    HouseAds* h = house();
    ASSERT_NE(h, nullptr);
    EXPECT_FALSE(h->interstitialLoaded());

    // None loaded: nothing shows now, a load starts for the next call.
    (h->*entry)();
    EXPECT_FALSE(h->interstitialShowing());
    EXPECT_TRUE(h->interstitialLoading());
    // Three frames are shorter than the load, so the next call arrives while the load is still
    // running.
    step(3);
    EXPECT_FALSE(h->interstitialLoaded());
    (h->*entry)();  // still loading: no second load, nothing shown
    EXPECT_FALSE(h->interstitialShowing());
    waitForLoad();
    EXPECT_TRUE(h->interstitialLoaded());
    EXPECT_FALSE(h->interstitialShowing());  // loading never shows by itself

    // Loaded: shows and is used up.
    (h->*entry)();
    EXPECT_TRUE(h->interstitialShowing());
    EXPECT_FALSE(h->interstitialLoaded());
    EXPECT_EQ(h->interstitialsShown(), 1);

    // After the close a full load time passes with no call in between, so a load started by
    // close() would show up here. The next call then finds nothing loaded and can only start a
    // load, which keeps the shown count at 1.
    h->close();
    EXPECT_FALSE(h->interstitialShowing());
    waitForLoad();
    EXPECT_FALSE(h->interstitialLoaded());  // closing does not load the next one

    (h->*entry)();
    EXPECT_FALSE(h->interstitialShowing());
    EXPECT_EQ(h->interstitialsShown(), 1);
  }
}

// One interstitial can be on screen while another loads or waits. The count follows what is shown,
// not what is loaded: it stays 1 through the second load and the call after it, and becomes 2 only
// after close() and one more call.
TEST_F(AdsTest, CallWhileShowingLoadsTheNextOne) {
  HouseAds* h = house();
  h->showInterstitial();
  waitForLoad();
  h->showInterstitial();
  ASSERT_TRUE(h->interstitialShowing());

  h->showInterstitialFirst();
  EXPECT_EQ(h->interstitialsShown(), 1);
  EXPECT_TRUE(h->interstitialLoading());
  waitForLoad();
  EXPECT_TRUE(h->interstitialLoaded());
  h->showInterstitial();  // one already on screen: the loaded one waits
  EXPECT_EQ(h->interstitialsShown(), 1);

  h->close();
  h->showInterstitial();
  EXPECT_TRUE(h->interstitialShowing());
  EXPECT_EQ(h->interstitialsShown(), 2);
}

TEST_F(AdsTest, LoadingCountsRealTimeNotGameTime) {
  HouseAds* h = house();
  // With the scale at 0 game time stands still, so the load can only finish if it counts unscaled
  // frame time.
  Time::setTimeScale(0);  // a paused level
  h->showInterstitial();
  waitForLoad();
  EXPECT_TRUE(h->interstitialLoaded());
}

TEST_F(AdsTest, CloseButtonTakesTheTap) {
  HouseAds* h = house();
  const int w = 1280, hgt = 720;
  PixelRect button = HouseAds::closeButtonRect(w, hgt);
  // The button's centre in screen pixels, with the origin at the bottom-left as in
  // closeButtonRect.
  float cx = button.x + button.width / 2, cy = button.y + button.height / 2;

  // tap() returns true when the ad has consumed the tap and false when the game should handle it.
  EXPECT_FALSE(h->tap(cx, cy, w, hgt));  // nothing showing: the game gets the tap

  h->showInterstitial();
  waitForLoad();
  h->showInterstitial();
  ASSERT_TRUE(h->interstitialShowing());
  EXPECT_TRUE(h->tap(w / 2.0f, hgt / 2.0f, w, hgt));  // the ad takes it but stays
  EXPECT_TRUE(h->interstitialShowing());
  // One pixel left of the button at its mid-height: the tap is still consumed, but only a hit
  // inside the rectangle closes the ad.
  EXPECT_TRUE(h->tap(button.x - 1, cy, w, hgt));
  EXPECT_TRUE(h->interstitialShowing());
  EXPECT_TRUE(h->tap(cx, cy, w, hgt));
  EXPECT_FALSE(h->interstitialShowing());
  h->close();  // closing with none showing changes nothing
  EXPECT_FALSE(h->interstitialShowing());
}

TEST_F(AdsTest, CloseButtonSitsInTheTopRightCorner) {
  // Landscape, portrait and a very small screen, so a button size that fits only large screens
  // would fail the bounds below.
  for (auto [w, hgt] : {std::pair{1280, 720}, std::pair{720, 1280}, std::pair{320, 240}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(hgt));
    PixelRect b = HouseAds::closeButtonRect(w, hgt);
    EXPECT_GT(b.width, 0);
    EXPECT_EQ(b.width, b.height);
    EXPECT_GT(b.x, w / 2.0f);
    EXPECT_GT(b.y, hgt / 2.0f);  // origin at the bottom-left: top is high y
    EXPECT_LE(b.x + b.width, w);
    EXPECT_LE(b.y + b.height, hgt);
    // The ad itself covers the whole screen, which is why a tap beside the button is consumed too.
    EXPECT_EQ(HouseAds::interstitialRect(w, hgt), (PixelRect{0, 0, float(w), float(hgt)}));
  }
}

// ---- house banners ----

TEST_F(AdsTest, BannersShowAndHidePerPosition) {
  HouseAds* h = house();
  for (BannerPosition p : kBannerPositions) {
    SCOPED_TRACE(bannerPositionName(p));
    EXPECT_FALSE(h->hasBanner(p));
    h->hideBanner(p);  // hiding one never shown is harmless
    EXPECT_FALSE(h->hasBanner(p));

    h->showBanner(p);
    // Exactly one banner may be visible in each pass. That depends on the hide at the end of the
    // previous pass; a position left showing would break the comparison for every later p.
    for (BannerPosition q : kBannerPositions) EXPECT_EQ(h->bannerVisible(q), q == p) << bannerPositionName(q);
    EXPECT_TRUE(h->hasBanner(p));

    h->hideBanner(p);
    EXPECT_FALSE(h->bannerVisible(p));
    EXPECT_TRUE(h->hasBanner(p));  // a hidden banner still exists
  }
}

TEST_F(AdsTest, BannersAreIndependent) {
  HouseAds* h = house();
  h->showBanner(BannerPosition::Top);
  h->showBanner(BannerPosition::BottomLeftLarge);
  h->hideBanner(BannerPosition::Bottom);
  // Shows are not counted: Top is shown twice and hidden once below, and must then be gone. The
  // hide of Bottom before this, which was never shown, must not touch the other two.
  h->showBanner(BannerPosition::Top);
  EXPECT_TRUE(h->bannerVisible(BannerPosition::Top));
  EXPECT_TRUE(h->bannerVisible(BannerPosition::BottomLeftLarge));
  h->hideBanner(BannerPosition::Top);
  EXPECT_FALSE(h->bannerVisible(BannerPosition::Top));
  EXPECT_TRUE(h->bannerVisible(BannerPosition::BottomLeftLarge));
}

TEST_F(AdsTest, BannerRectsHugTheirEdges) {
  using P = BannerPosition;
  // The sets say which screen edges a position has to touch. Smart is in both left and right
  // because it spans the full width, and it is missing from top, so it is expected at the bottom.
  // A new position has to be entered here, or it is checked as a centred bottom banner of ordinary
  // height.
  const std::set<P> top = {P::Top, P::TopLeft, P::TopRight, P::TopLeftLarge, P::TopRightLarge};
  const std::set<P> left = {P::TopLeft, P::BottomLeft, P::TopLeftLarge, P::BottomLeftLarge, P::Smart};
  const std::set<P> right = {P::TopRight, P::BottomRight, P::TopRightLarge, P::BottomRightLarge, P::Smart};
  const std::set<P> large = {P::TopLeftLarge, P::TopRightLarge, P::BottomLeftLarge, P::BottomRightLarge};
  for (auto [w, hgt] : {std::pair{1280, 720}, std::pair{720, 1280}}) {
    const float W = float(w), H = float(hgt);
    // The plain top banner is the height reference: a large one has to be more than twice as high
    // on the same screen.
    PixelRect normal = HouseAds::bannerRect(P::Top, w, hgt);
    for (P p : kBannerPositions) {
      SCOPED_TRACE(std::string(bannerPositionName(p)) + " " + std::to_string(w));
      PixelRect r = HouseAds::bannerRect(p, w, hgt);
      EXPECT_GT(r.width, 0);
      EXPECT_GT(r.height, 0);
      EXPECT_GE(r.x, 0);
      // The small margin allows for float rounding when x and width are added.
      EXPECT_LE(r.x + r.width, W + 0.01f);
      if (top.count(p)) {
        EXPECT_FLOAT_EQ(r.y + r.height, H);
      } else {
        // The origin is at the bottom-left, so a y of 0 means resting on the bottom edge.
        EXPECT_FLOAT_EQ(r.y, 0);
      }
      if (left.count(p)) {
        EXPECT_FLOAT_EQ(r.x, 0);
      }
      if (right.count(p)) {
        EXPECT_FLOAT_EQ(r.x + r.width, W);
      }
      // Positions bound to neither side have to be centred horizontally.
      if (!left.count(p) && !right.count(p)) {
        EXPECT_FLOAT_EQ(r.x + r.width / 2, W / 2);
      }
      if (large.count(p)) {
        EXPECT_GT(r.height, 2 * normal.height);
      }
    }
    EXPECT_FLOAT_EQ(HouseAds::bannerRect(P::Smart, w, hgt).width, W);
  }
}

// ---- recording ----

TEST_F(AdsTest, RecordingKeepsEveryCallInOrder) {
  RecordingAds* rec = RecordingAds::install();
  ASSERT_EQ(AdsService::instance(), rec);
  // The calls go through the base pointer, the way game code reaches whichever service is
  // installed.
  AdsService* s = AdsService::instance();
  s->hideBanner(BannerPosition::TopLeft);
  s->showInterstitialFirst();
  s->showBanner(BannerPosition::BottomLeftLarge);
  s->hideBanner(BannerPosition::Bottom);
  s->showInterstitial();
  s->showBanner(BannerPosition::BottomLeftLarge);

  EXPECT_EQ(rec->callTexts(),
            (std::vector<std::string>{"hideBanner(topLeft)", "showInterstitialFirst", "showBanner(bottomLeftLarge)",
                                      "hideBanner(bottom)", "showInterstitial", "showBanner(bottomLeftLarge)"}));
  // All six calls are kept, including the repeated showBanner for the same position; repeats are
  // not merged.
  ASSERT_EQ(rec->calls().size(), 6u);
  EXPECT_EQ(rec->calls()[0], (AdCall{AdCall::Kind::HideBanner, BannerPosition::TopLeft}));
  // Interstitial calls have no position, so that part of the record is empty.
  EXPECT_EQ(rec->calls()[1], (AdCall{AdCall::Kind::ShowInterstitialFirst, std::nullopt}));
  EXPECT_EQ(rec->calls()[2], (AdCall{AdCall::Kind::ShowBanner, BannerPosition::BottomLeftLarge}));

  EXPECT_TRUE(rec->hasBanner(BannerPosition::BottomLeftLarge));
  EXPECT_FALSE(rec->hasBanner(BannerPosition::TopLeft));  // only hidden, never shown
  // Clearing forgets the shown banners together with the calls, so hasBanner starts over as well.
  rec->clear();
  EXPECT_TRUE(rec->calls().empty());
  EXPECT_FALSE(rec->hasBanner(BannerPosition::BottomLeftLarge));
}

TEST_F(AdsTest, RecordingTextNamesEveryPosition) {
  RecordingAds* rec = RecordingAds::install();
  for (BannerPosition p : kBannerPositions) rec->showBanner(p);
  std::vector<std::string> expected;
  // The expected texts are built from bannerPositionName in the same loop order, so a renamed
  // position needs no change here.
  for (BannerPosition p : kBannerPositions) expected.push_back(std::string("showBanner(") + bannerPositionName(p) + ")");
  EXPECT_EQ(rec->callTexts(), expected);
}

}  // namespace
}  // namespace aero::test
