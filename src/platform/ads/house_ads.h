#pragma once
// The game's own ads: banners at the eleven positions and a full-screen interstitial with a
// close button, all without a network. This class keeps the state; the renderer draws it and
// the input code forwards taps to it.
//
// Interstitial rules: a call shows one only when one is loaded; a call with none loaded starts
// loading one, which is ready kLoadSeconds of real time later, for the next call. A call while
// one is loading or showing shows nothing more. Closing does not load the next one.

#include <array>

#include "platform/ads/ads.h"

namespace aero {

// Pixels, origin at the bottom-left of the screen (the touch convention).
struct PixelRect {
  float x = 0, y = 0, width = 0, height = 0;
  bool contains(float px, float py) const { return px >= x && px < x + width && py >= y && py < y + height; }
  bool operator==(const PixelRect&) const = default;
};

class HouseAds : public AdsService {
 public:
  static constexpr double kLoadSeconds = 0.5;
  // The texture of the ads' picture, rendered from the game's models by the menu scene; until a
  // scene has drawn it the ads show a plain aircraft shape.
  static constexpr const char* kArtwork = "house_ad_art";

  void showInterstitial() override;
  void showInterstitialFirst() override;
  void showBanner(BannerPosition position) override;
  void hideBanner(BannerPosition position) override;
  bool hasBanner(BannerPosition position) const override;
  void advance(double realSeconds) override;

  // ---- state for the renderer ----
  bool bannerVisible(BannerPosition position) const;
  bool interstitialLoaded() const { return loaded_; }
  bool interstitialLoading() const { return loadRemaining_ > 0; }
  bool interstitialShowing() const { return showing_; }
  int interstitialsShown() const { return shownCount_; }

  // ---- input ----
  // The close button: hides the interstitial (no effect when none shows).
  void close();
  // A tap at (x, y) on a screen of that size. While the interstitial shows it takes every tap
  // (true) and a tap on the close button closes it; otherwise false and the game gets it.
  bool tap(float x, float y, int screenWidth, int screenHeight);

  // ---- layout, in pixels for a screen of that size ----
  static PixelRect bannerRect(BannerPosition position, int screenWidth, int screenHeight);
  static PixelRect interstitialRect(int screenWidth, int screenHeight);
  static PixelRect closeButtonRect(int screenWidth, int screenHeight);

  // The shared instance when it is the house service, else nullptr.
  static HouseAds* current();

 private:
  void requestInterstitial();

  struct Banner {
    bool loaded = false;
    bool visible = false;
  };
  std::array<Banner, kBannerPositions.size()> banners_{};
  bool loaded_ = false;
  double loadRemaining_ = 0;  // > 0 while a load is on the way
  bool showing_ = false;
  int shownCount_ = 0;
};

}  // namespace aero
