#pragma once
// The ads service the game calls: interstitials through two entries, banners shown and hidden
// at eleven screen positions. The service is optional: one shared instance that may be absent,
// and the game skips every ad call when it is. Every call is fire-and-forget.

#include <array>
#include <memory>
#include <optional>
#include <string>

namespace aero {

enum class BannerPosition {
  Top,
  Bottom,
  Smart,  // full width, at the bottom
  TopLeft,
  TopRight,
  BottomLeft,
  BottomRight,
  TopLeftLarge,
  TopRightLarge,
  BottomLeftLarge,
  BottomRightLarge,
};

inline constexpr std::array<BannerPosition, 11> kBannerPositions = {
    BannerPosition::Top,          BannerPosition::Bottom,          BannerPosition::Smart,
    BannerPosition::TopLeft,      BannerPosition::TopRight,        BannerPosition::BottomLeft,
    BannerPosition::BottomRight,  BannerPosition::TopLeftLarge,    BannerPosition::TopRightLarge,
    BannerPosition::BottomLeftLarge, BannerPosition::BottomRightLarge,
};

// "top", "bottom", "smart", "topLeft" ... "bottomRightLarge".
const char* bannerPositionName(BannerPosition p);
std::optional<BannerPosition> parseBannerPosition(const std::string& name);

class AdsService {
 public:
  virtual ~AdsService() = default;

  // Shows a full-screen ad when one is loaded; with none loaded, starts loading one for a
  // later call and shows nothing now.
  virtual void showInterstitial() = 0;
  // The alternative entry: the same effect from the game's point of view.
  virtual void showInterstitialFirst() = 0;
  // The banner at that position becomes visible (loaded when needed).
  virtual void showBanner(BannerPosition position) = 0;
  // The banner at that position is hidden.
  virtual void hideBanner(BannerPosition position) = 0;
  // Whether a banner at that position exists (was loaded by an earlier show), shown or not.
  virtual bool hasBanner(BannerPosition position) const = 0;

  // Called by the engine once per frame with the frame's real (unscaled) seconds.
  virtual void advance(double /*realSeconds*/) {}

  // The shared instance; nullptr when the run has no ads service.
  static AdsService* instance();
  // Replaces the instance (nullptr: no service). Engine::reset() (tests) removes it.
  static void setInstance(std::unique_ptr<AdsService> service);
};

namespace ads {
// The runner's --ads option: "house" installs the game's own ads, "off" leaves the instance
// absent. Anything else is a logged error and changes nothing; returns false then.
bool configure(const std::string& mode);
}  // namespace ads

}  // namespace aero
