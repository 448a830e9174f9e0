#include "platform/ads/house_ads.h"

#include <algorithm>

namespace aero {
namespace {

// Banner sizes in density-independent units, as phone ad formats have them; one unit is a
// 360th of the screen's short side, so a banner covers the same share of any window.
constexpr float kBannerW = 320, kBannerH = 50;
constexpr float kLargeW = 300, kLargeH = 250;

float unit(int w, int h) { return static_cast<float>(std::max(1, std::min(w, h))) / 360.0f; }

std::size_t index(BannerPosition p) { return static_cast<std::size_t>(p); }

}  // namespace

void HouseAds::requestInterstitial() {
  if (loaded_ && !showing_) {
    loaded_ = false;
    showing_ = true;
    ++shownCount_;
    return;
  }
  if (!loaded_ && loadRemaining_ <= 0) loadRemaining_ = kLoadSeconds;
}

void HouseAds::showInterstitial() { requestInterstitial(); }
void HouseAds::showInterstitialFirst() { requestInterstitial(); }

void HouseAds::showBanner(BannerPosition position) {
  Banner& b = banners_.at(index(position));
  b.loaded = true;
  b.visible = true;
}

void HouseAds::hideBanner(BannerPosition position) { banners_.at(index(position)).visible = false; }

bool HouseAds::hasBanner(BannerPosition position) const { return banners_.at(index(position)).loaded; }

bool HouseAds::bannerVisible(BannerPosition position) const { return banners_.at(index(position)).visible; }

void HouseAds::advance(double realSeconds) {
  if (loadRemaining_ <= 0 || realSeconds <= 0) return;
  loadRemaining_ -= realSeconds;
  // Frame times summed in floats fall a hair short of the total; a microsecond is "done".
  if (loadRemaining_ <= 1e-6) {
    loadRemaining_ = 0;
    loaded_ = true;
  }
}

void HouseAds::close() { showing_ = false; }

bool HouseAds::tap(float x, float y, int screenWidth, int screenHeight) {
  if (!showing_) return false;
  if (closeButtonRect(screenWidth, screenHeight).contains(x, y)) close();
  return true;
}

PixelRect HouseAds::bannerRect(BannerPosition position, int w, int h) {
  const float u = unit(w, h);
  const float W = static_cast<float>(w), H = static_cast<float>(h);
  const float bw = kBannerW * u, bh = kBannerH * u;
  const float lw = kLargeW * u, lh = kLargeH * u;
  switch (position) {
    case BannerPosition::Top: return {(W - bw) / 2, H - bh, bw, bh};
    case BannerPosition::Bottom: return {(W - bw) / 2, 0, bw, bh};
    case BannerPosition::Smart: return {0, 0, W, bh};
    case BannerPosition::TopLeft: return {0, H - bh, bw, bh};
    case BannerPosition::TopRight: return {W - bw, H - bh, bw, bh};
    case BannerPosition::BottomLeft: return {0, 0, bw, bh};
    case BannerPosition::BottomRight: return {W - bw, 0, bw, bh};
    case BannerPosition::TopLeftLarge: return {0, H - lh, lw, lh};
    case BannerPosition::TopRightLarge: return {W - lw, H - lh, lw, lh};
    case BannerPosition::BottomLeftLarge: return {0, 0, lw, lh};
    case BannerPosition::BottomRightLarge: return {W - lw, 0, lw, lh};
  }
  return {};
}

PixelRect HouseAds::interstitialRect(int w, int h) {
  return {0, 0, static_cast<float>(w), static_cast<float>(h)};
}

PixelRect HouseAds::closeButtonRect(int w, int h) {
  // 40 units square, 10 units in from the top-right corner: a fingertip's size on a phone.
  const float u = unit(w, h);
  const float size = 40 * u, margin = 10 * u;
  return {static_cast<float>(w) - margin - size, static_cast<float>(h) - margin - size, size, size};
}

HouseAds* HouseAds::current() { return dynamic_cast<HouseAds*>(AdsService::instance()); }

}  // namespace aero
