/*
 * Adds speed times the frame time to a percentage each frame, then writes it to the label as text
 * and to the bar as a fraction. That counter is the only progress kept, so enabling the component
 * again resumes from where it stood. Enabling also sets the sound and music keys to 1, whatever
 * was stored before.
 */
#include "puzzle/car_escape_loading_splash.h"

#include <string>

#include "platform/ads/ads.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/graphic.h"
#include "state/keys.h"

namespace {

constexpr float kFull = 100;  // percent
constexpr const char* kDone = "DONE!";

// The `what` on the object of `at`, or nullptr after one error naming the field.
template <class T>
T* carried(const aero::Component& owner, const aero::Ref<aero::Transform>& at, const char* field,
           const char* what) {
  const aero::Transform* t = owner.need(at, field);
  if (!t) return nullptr;
  T* c = t->getComponent<T>();
  if (!c) aero::logErrorOnce(owner.object()->path() + ": CarEscapeLoadingSplash." + field + " carries no " + what);
  return c;
}

}  // namespace

void CarEscapeLoadingSplash::onEnable() {
  aero::Prefs::global().setInt(keys::Sounds, 1);
  aero::Prefs::global().setInt(keys::Musics, 1);
  aero::Time::setTimeScale(1);
  if (aero::AdsService* ads = aero::AdsService::instance()) ads->showBanner(aero::BannerPosition::Top);
}

void CarEscapeLoadingSplash::update() {
  std::string label = kDone;
  // Tested before the step, so the frame that reaches 100 still shows a number. From 99.5 at speed
  // 50, a 0.02 s frame gives 100.5 and the label "100%"; the next frame shows "DONE!".
  if (currentamount < kFull) {
    currentamount += speed * aero::Time::deltaTime();
    label = std::to_string(static_cast<int>(currentamount)) + "%";
  }
  if (auto* text = carried<aero::Text>(*this, textindicator, "textindicator", "text label")) text->text = label;
  if (auto* bar = carried<aero::Image>(*this, loadingbar, "loadingbar", "image")) bar->fillAmount = currentamount / kFull;
}

void CarEscapeLoadingSplash::onDisable() {
  // Takes down only the large bottom-right banner; the top one requested in onEnable is left
  // alone.
  aero::AdsService* ads = aero::AdsService::instance();
  if (ads && ads->hasBanner(aero::BannerPosition::BottomRightLarge))
    ads->hideBanner(aero::BannerPosition::BottomRightLarge);
}

AERO_REGISTER(CarEscapeLoadingSplash, Behaviour) {
  using S = CarEscapeLoadingSplash;
  c.field("loadingbar", &S::loadingbar)
      .field("textindicator", &S::textindicator)
      .field("currentamount", &S::currentamount)
      .field("speed", &S::speed);
}
