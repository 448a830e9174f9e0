/*
 * Keeps the one shared ads service and translates banner positions to and from their text names.
 * configure picks the service from a mode string and installs it through setInstance, which first
 * makes sure the engine knows the frame service. That frame service then passes each frame's
 * unscaled time to whatever instance is present, and empties the slot on an engine reset.
 */
#include "platform/ads/ads.h"

#include "platform/ads/house_ads.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace aero {
namespace {

// Must follow the enum's order, since the value is the index: TopLeft is 3 and gives "topLeft".
constexpr std::array<const char*, 11> kNames = {
    "top",         "bottom",       "smart",         "topLeft",         "topRight",         "bottomLeft",
    "bottomRight", "topLeftLarge", "topRightLarge", "bottomLeftLarge", "bottomRightLarge",
};

// Checked while compiling because parseBannerPosition finds an index in kNames and reads the
// position from kBannerPositions at that same index.
constexpr bool positionsInEnumOrder() {
  for (std::size_t i = 0; i < kBannerPositions.size(); ++i)
    if (static_cast<std::size_t>(kBannerPositions[i]) != i) return false;
  return true;
}
static_assert(positionsInEnumOrder(), "kBannerPositions is indexed by the enum's value");

std::unique_ptr<AdsService>& slot() {
  static std::unique_ptr<AdsService> service;
  return service;
}

// Feeds the instance its frame time and drops it when the engine is reset.
class AdsFrameService : public EngineService {
 public:
  void endFrame() override {
    if (auto* s = AdsService::instance()) s->advance(Engine::get().time().unscaledDeltaTime);
  }
  void reset() override { slot().reset(); }
};

void ensureService() {
  // Static, so the address handed to the engine stays valid; the flag keeps later setInstance
  // calls from adding it a second time.
  static AdsFrameService service;
  static bool added = false;
  if (!added) {
    added = true;
    Engine::get().addService(&service, ServiceSlot::Ads);
  }
}

}  // namespace

const char* bannerPositionName(BannerPosition p) {
  auto i = static_cast<std::size_t>(p);
  // A value cast from outside the enum gives "?" instead of reading past the table.
  return i < kNames.size() ? kNames[i] : "?";
}

std::optional<BannerPosition> parseBannerPosition(const std::string& name) {
  for (std::size_t i = 0; i < kNames.size(); ++i)
    if (name == kNames[i]) return kBannerPositions[i];
  return std::nullopt;
}

AdsService* AdsService::instance() { return slot().get(); }

void AdsService::setInstance(std::unique_ptr<AdsService> service) {
  ensureService();
  // Destroys the previous service, so pointers obtained earlier from instance() must not be used
  // after this.
  slot() = std::move(service);
}

namespace ads {

bool configure(const std::string& mode) {
  if (mode == "house") {
    AdsService::setInstance(std::make_unique<HouseAds>());
    return true;
  }
  if (mode == "off") {
    AdsService::setInstance(nullptr);
    return true;
  }
  logError("unknown ads mode \"" + mode + "\" (expected house or off)");
  return false;
}

}  // namespace ads
}  // namespace aero
