#pragma once
// An ads service that records every call in order with its arguments, for tests of the
// game's ad placements.

#include <string>
#include <vector>

#include "platform/ads/ads.h"

namespace aero {

struct AdCall {
  enum class Kind { ShowInterstitial, ShowInterstitialFirst, ShowBanner, HideBanner };
  Kind kind;
  std::optional<BannerPosition> position;  // the banner calls only
  // "showInterstitial", "showInterstitialFirst", "showBanner(top)", "hideBanner(bottomRightLarge)".
  std::string text() const;
  bool operator==(const AdCall&) const = default;
};

class RecordingAds : public AdsService {
 public:
  void showInterstitial() override;
  void showInterstitialFirst() override;
  void showBanner(BannerPosition position) override;
  void hideBanner(BannerPosition position) override;
  // True once a banner was shown at that position (since construction or clear()).
  bool hasBanner(BannerPosition position) const override;

  const std::vector<AdCall>& calls() const { return calls_; }
  std::vector<std::string> callTexts() const;
  void clear();

  // Installs a new recording service as the shared instance and returns it (owned there).
  static RecordingAds* install();

 private:
  std::vector<AdCall> calls_;
};

}  // namespace aero
