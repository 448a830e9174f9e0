/*
 * Runs a timed slideshow over up to six slide objects and answers their buttons. The class name
 * selects a kPanels row, whose slide count limits the slideshow, the accepted buttons and the
 * members registered for scenes. Each button passes its number to openPromotion, which opens the
 * row's link or, without a network, shows urlPanel.
 */
#include "menus/static_ads.h"

#include <string>

#include "platform/core/log.h"
#include "platform/device/device.h"
#include "state/family_row.h"

namespace {

constexpr double kSlideSeconds = 1.5;

const PromoPanelRow kPanels[] = {
    // class            slides  links of StaticAd1 ... StaticAd6
    {"StaticAds",       6,      {3, 4, 5, 2, 6, 1}},
    {"StaticAdsModes",  5,      {3, 7, 5, 2, 6, 0}},
};

const PromoPanelRow kNoPanel{"", 0, {}};

const PromoPanelRow* panelRow(const char* className) {
  return state::familyRow<PromoPanelRow>(kPanels, className, kNoPanel, "promotion panel");
}

// Promotion link n of the build's link file.
void openPromotionLink(int n) { aero::device::openLink("promo" + std::to_string(n)); }

}  // namespace

PromoPanelBase::PromoPanelBase(const char* className) : row_(panelRow(className)) {}

void PromoPanelBase::onEnable() {
  // A lone slide has nothing to alternate with, so no routine starts.
  if (row_->slides > 1) startRoutine(Slideshow());
}

aero::Routine PromoPanelBase::Slideshow() {
  const int last = row_->slides;
  for (;;) {
    // Nothing is switched before this wait, so a fresh start keeps the slides as they stand for
    // 1.5 s.
    co_await aero::waitSeconds(kSlideSeconds);
    // Slide k gives way to k + 1. With 6 slides k runs from 1 to 5 and ends on AD6; the full cycle
    // has six waits, 9 s.
    for (int k = 1; k < last; ++k) {
      showSlide(k, false);
      showSlide(k + 1, true);
      co_await aero::waitSeconds(kSlideSeconds);
    }
    showSlide(1, true);
    showSlide(last, false);
  }
}

void PromoPanelBase::showSlide(int k, bool shown) {
  aero::Ref<aero::Object>* slides[] = {&AD1, &AD2, &AD3, &AD4, &AD5, &AD6};
  if (k < 1 || k > PromoPanelRow::kMaxSlides) return;
  if (aero::Object* slide = need(*slides[k - 1], "AD" + std::to_string(k))) slide->setActive(shown);
}

void PromoPanelBase::openPromotion(int button) {
  // The row's own count is the limit, so button 6 of StaticAdsModes returns here and its filler
  // link 0 is not opened.
  if (button < 1 || button > row_->slides) return;
  if (aero::device::networkReachable()) {
    openPromotionLink(row_->links[button - 1]);
    return;
  }
  if (aero::Object* panel = need(urlPanel, "urlPanel")) panel->setActive(true);
}

namespace {

template <class T>
void panelMembers(aero::ClassBuilder<T>& c, int slides) {
  using Slide = aero::Ref<aero::Object> T::*;
  using Button = void (T::*)();
  const Slide fields[] = {&T::AD1, &T::AD2, &T::AD3, &T::AD4, &T::AD5, &T::AD6};
  const Button buttons[] = {&T::StaticAd1, &T::StaticAd2, &T::StaticAd3,
                            &T::StaticAd4, &T::StaticAd5, &T::StaticAd6};
  static const char* const kSlideNames[] = {"AD1", "AD2", "AD3", "AD4", "AD5", "AD6"};
  static const char* const kButtonNames[] = {"StaticAd1", "StaticAd2", "StaticAd3",
                                             "StaticAd4", "StaticAd5", "StaticAd6"};
  c.field("urlPanel", static_cast<Slide>(&T::urlPanel));
  // Only the first slides entries are registered: StaticAdsModes, with 5, exposes neither AD6 nor
  // StaticAd6.
  for (int k = 0; k < slides; ++k) c.field(kSlideNames[k], fields[k]);
  for (int k = 0; k < slides; ++k) c.method(kButtonNames[k], buttons[k]);
}

}  // namespace

AERO_REGISTER(StaticAds, Behaviour) { panelMembers(c, panelRow("StaticAds")->slides); }
AERO_REGISTER(StaticAdsModes, Behaviour) { panelMembers(c, panelRow("StaticAdsModes")->slides); }
