// The house ads on screen: banners at their positions over everything else, and the
// interstitial with its close button.

#include <cmath>
#include <memory>

#include "platform/ads/house_ads.h"
#include "platform/render/camera.h"
#include "platform/render/texture.h"
#include "platform/ui/ui.h"
#include "render/render_fixture.h"

namespace aero::test {
namespace {

// Any pixel within 0.02 of this grey counts as background, so a banner or card painted in nearly
// this colour would be counted as missing.
const Color kBack{0.1f, 0.1f, 0.1f, 1};

class DrawAds : public RenderTest {
 protected:
  // Borrowed from the service that setInstance takes over as a unique_ptr, so it must not be used
  // after another setInstance call.
  HouseAds* ads = nullptr;
  void SetUp() override {
    RenderTest::SetUp();
    // A skip in the base SetUp only leaves that function. Without this check the code below would
    // run without the window the tests draw in.
    if (IsSkipped()) return;
    orthoCamera(kBack);
    AdsService::setInstance(std::make_unique<HouseAds>());
    // Has to follow setInstance, so that the pointer is to this test's new service and no banner
    // is left over from an earlier test.
    ads = HouseAds::current();
  }
  static bool background(Color c) { return colorDistance(c, kBack) < 0.02f; }
  // Pixels drawn on in the rectangle, edge pixels that it partly covers included.
  static int drawnIn(const PixelBuffer& px, const PixelRect& r) {
    // Rounds the near edges down and the far edges up: a rectangle from x 10.5 with width 20 is
    // counted over columns 10 to 30, with 31 as the exclusive end.
    return countPixels(px, static_cast<int>(std::floor(r.x)), static_cast<int>(std::floor(r.y)),
                       static_cast<int>(std::ceil(r.x + r.width)), static_cast<int>(std::ceil(r.y + r.height)),
                       [](Color c) { return !background(c); });
  }
};

TEST_F(DrawAds, BannersShowAtTheirPositionAndNowhereElse) {
  for (BannerPosition p : kBannerPositions) {
    SCOPED_TRACE(bannerPositionName(p));
    PixelRect r = HouseAds::bannerRect(p, kWidth, kHeight);
    ads->showBanner(p);
    PixelBuffer px = frame();
    int area = static_cast<int>(r.width) * static_cast<int>(r.height);
    // Nine tenths leaves room for soft edges or cut corners; a 200 x 50 banner needs more than
    // 9000 drawn pixels.
    EXPECT_GT(drawnIn(px, r), area * 9 / 10);
    // The rectangle is part of the window, so equal counts mean that no pixel outside it was drawn
    // on.
    EXPECT_EQ(countPixels(px, 0, 0, kWidth, kHeight, [](Color c) { return !background(c); }), drawnIn(px, r));
    // Hidden before the next position is tried, or its pixels would break that round's
    // whole-window count.
    ads->hideBanner(p);
    px = frame();
    EXPECT_EQ(countPixels(px, 0, 0, kWidth, kHeight, [](Color c) { return !background(c); }), 0);
  }
}

TEST_F(DrawAds, BannersLieOverTheGamesCanvases) {
  Object* canvas = make("Canvas");
  canvas->addComponent<Canvas>()->sortOrder = 100;
  Object* cover = make("Cover", canvas);
  auto* rt = cover->addComponent<RectTransform>();
  // Anchors at opposite corners with a zero sizeDelta stretch the red image over the whole canvas,
  // so it also lies where the banner goes.
  rt->anchorMin = {0, 0};
  rt->anchorMax = {1, 1};
  rt->sizeDelta = {0, 0};
  cover->addComponent<Image>()->color = {1, 0, 0, 1};
  ads->showBanner(BannerPosition::Bottom);
  PixelRect r = HouseAds::bannerRect(BannerPosition::Bottom, kWidth, kHeight);
  PixelBuffer px = frame();
  int red = countPixels(px, static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.x + r.width),
                        static_cast<int>(r.y + r.height), [](Color c) { return colorDistance(c, {1, 0, 0, 1}) < 0.02f; });
  EXPECT_LT(red, static_cast<int>(r.width * r.height) / 20) << "the banner is on top";
  // Rows count upwards from the bottom, so row 200 of 240 is far from the bottom banner.
  EXPECT_LT(colorDistance(px.at(160, 200), {1, 0, 0, 1}), 0.02f) << "the canvas elsewhere";
}

TEST_F(DrawAds, TheInterstitialCoversTheScreenUntilItsCloseButtonIsTapped) {
  ads->showInterstitial();  // starts loading one
  EXPECT_FALSE(ads->interstitialShowing());
  EXPECT_EQ(countPixels(frame(), 0, 0, kWidth, kHeight, [](Color c) { return !background(c); }), 0);
  // The tenth of a second over the load time keeps rounding from leaving the ad just short of
  // loaded.
  ads->advance(HouseAds::kLoadSeconds + 0.1);
  ads->showInterstitial();
  ASSERT_TRUE(ads->interstitialShowing());
  PixelBuffer px = frame();
  EXPECT_EQ(countPixels(px, 0, 0, kWidth, kHeight, [](Color c) { return background(c); }), 0) << "nothing of the game shows";
  // The close button: a dark disc with a light cross in its middle.
  PixelRect close = HouseAds::closeButtonRect(kWidth, kHeight);
  Vec2 c{close.x + close.width / 2, close.y + close.height / 2};
  Color middle = px.at(static_cast<int>(c.x), static_cast<int>(c.y));
  // On the centre line at nine tenths of the button's height, which is inside the disc but above
  // the cross in its middle.
  Color rim = px.at(static_cast<int>(c.x), static_cast<int>(close.y + close.height * 0.9f));
  // The sum of three channels is at most 3, so this asks for an average above 0.8, and the next
  // line for one below 0.2.
  EXPECT_GT(middle.r + middle.g + middle.b, 2.4f);
  EXPECT_LT(rim.r + rim.g + rim.b, 0.6f);
  EXPECT_TRUE(ads->tap(c.x, c.y, kWidth, kHeight));
  EXPECT_FALSE(ads->interstitialShowing());
  EXPECT_EQ(countPixels(frame(), 0, 0, kWidth, kHeight, [](Color c2) { return !background(c2); }), 0);
}

// The picture in the middle of the interstitial is the artwork a scene rendered, once there is
// one; a 1 x 1 placeholder (a target not drawn yet, or headless) leaves the plain shape.
TEST_F(DrawAds, TheInterstitialShowsTheRenderedArtworkOnceThereIsOne) {
  const Color kArt{1, 0, 1, 1};
  // Registers a square of the given size under the name the interstitial looks up; each call
  // stands in for a new render of the artwork.
  auto art = [&](int size) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size * size * 4), 255);
    // Every byte starts at 255 and only the green ones, at 1, 5, 9 and so on, are cleared, which
    // leaves 255, 0, 255, 255 per pixel.
    for (std::size_t i = 1; i < rgba.size(); i += 4) rgba[i] = 0;  // magenta
    Texture::add(HouseAds::kArtwork, size, size, std::move(rgba));
  };
  auto isArt = [&](Color c) { return colorDistance(c, kArt) < 0.05f; };
  ads->showInterstitial();
  ads->advance(HouseAds::kLoadSeconds + 0.1);
  ads->showInterstitial();
  ASSERT_TRUE(ads->interstitialShowing());
  // With a 320 x 240 window u is 240 and the side is 0.8 * 240 * 0.36, about 69 pixels.
  const float u = std::min(kWidth, kHeight), picture = 0.8f * u * 0.36f;  // a square of the card's height
  // The placeholder comes first and the interstitial stays open between rounds, so the second
  // round also shows that a texture added later is picked up.
  for (int size : {1, 16}) {
    SCOPED_TRACE(size);
    art(size);
    PixelBuffer px = frame();
    const int shown = countPixels(px, 0, 0, kWidth, kHeight, isArt);
    if (size == 1) {
      EXPECT_EQ(shown, 0);
    } else {
      EXPECT_TRUE(isArt(px.at(kWidth / 2, static_cast<int>(kHeight / 2 + picture * 0.1f))));
      // About 4778 pixels, give or take a fifth, which allows for a frame or rounded corners
      // around the picture.
      EXPECT_NEAR(shown, picture * picture, picture * picture * 0.2f);
    }
  }
  // Texture::add is static and not tied to this test's service, so the placeholder size is put
  // back for whatever draws next.
  art(1);
}

TEST_F(DrawAds, WithoutTheAdsServiceNothingIsDrawn) {
  ads->showBanner(BannerPosition::Top);
  // This destroys the service while its banner is still showing; ads dangles from here on and only
  // the frame may be looked at.
  AdsService::setInstance(nullptr);
  EXPECT_EQ(countPixels(frame(), 0, 0, kWidth, kHeight, [](Color c) { return !background(c); }), 0);
}

}  // namespace
}  // namespace aero::test
