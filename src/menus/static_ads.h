#pragma once
// Promotion panels: a slideshow of the maker's other games, each slide a button that opens
// that game's store page, or the no-connection notice when the network is unreachable.
// The slideshow restarts from its first wait each time the panel is enabled.

#include <array>

#include "platform/core/object.h"
#include "platform/core/routine.h"

struct PromoPanelRow {
  static constexpr int kMaxSlides = 6;

  const char* className;
  int slides;
  std::array<int, kMaxSlides> links;  // promotion link opened by StaticAd1 ... StaticAdN
};

class PromoPanelBase : public aero::Behaviour {
 public:
  aero::Ref<aero::Object> urlPanel;  // no-connection notice
  aero::Ref<aero::Object> AD1, AD2, AD3, AD4, AD5, AD6;

  void onEnable() override;

  void StaticAd1() { openPromotion(1); }
  void StaticAd2() { openPromotion(2); }
  void StaticAd3() { openPromotion(3); }
  void StaticAd4() { openPromotion(4); }
  void StaticAd5() { openPromotion(5); }
  void StaticAd6() { openPromotion(6); }

  const PromoPanelRow& row() const { return *row_; }

 protected:
  explicit PromoPanelBase(const char* className);

 private:
  aero::Routine Slideshow();
  void showSlide(int k, bool shown);
  void openPromotion(int button);

  const PromoPanelRow* row_;
};

class StaticAds : public PromoPanelBase {
 public:
  StaticAds() : PromoPanelBase("StaticAds") {}
};

class StaticAdsModes : public PromoPanelBase {
 public:
  StaticAdsModes() : PromoPanelBase("StaticAdsModes") {}
};
