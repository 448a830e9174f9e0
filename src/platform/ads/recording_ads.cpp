/*
 * Appends an entry to one list for each show or hide call and displays nothing. The list is the
 * only state: callTexts formats it in call order, hasBanner searches it, and clear empties it,
 * which also makes hasBanner forget earlier banners.
 */
#include "platform/ads/recording_ads.h"

#include <algorithm>

namespace aero {

std::string AdCall::text() const {
  switch (kind) {
    case Kind::ShowInterstitial: return "showInterstitial";
    case Kind::ShowInterstitialFirst: return "showInterstitialFirst";
    // Reads the position without a check, so a banner entry must be built with one, as showBanner
    // and hideBanner do.
    case Kind::ShowBanner: return std::string("showBanner(") + bannerPositionName(*position) + ")";
    case Kind::HideBanner: return std::string("hideBanner(") + bannerPositionName(*position) + ")";
  }
  return "?";
}

void RecordingAds::showInterstitial() { calls_.push_back({AdCall::Kind::ShowInterstitial, std::nullopt}); }
void RecordingAds::showInterstitialFirst() { calls_.push_back({AdCall::Kind::ShowInterstitialFirst, std::nullopt}); }
void RecordingAds::showBanner(BannerPosition position) { calls_.push_back({AdCall::Kind::ShowBanner, position}); }
void RecordingAds::hideBanner(BannerPosition position) { calls_.push_back({AdCall::Kind::HideBanner, position}); }

// A later hideBanner does not alter the answer, since only show entries count.
bool RecordingAds::hasBanner(BannerPosition position) const {
  return std::any_of(calls_.begin(), calls_.end(), [&](const AdCall& c) {
    return c.kind == AdCall::Kind::ShowBanner && c.position == position;
  });
}

std::vector<std::string> RecordingAds::callTexts() const {
  std::vector<std::string> out;
  out.reserve(calls_.size());
  for (const auto& c : calls_) out.push_back(c.text());
  return out;
}

void RecordingAds::clear() { calls_.clear(); }

RecordingAds* RecordingAds::install() {
  auto service = std::make_unique<RecordingAds>();
  // Taken before the move, which leaves the local pointer empty. It stays valid until the shared
  // instance is replaced or removed.
  RecordingAds* raw = service.get();
  AdsService::setInstance(std::move(service));
  return raw;
}

}  // namespace aero
