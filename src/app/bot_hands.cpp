/*
 * Turns the bots' decisions into input events and remembers enough to pair each press with its
 * release. A tap only puts finger 0 down; the following nextFrame lifts it, so without that call
 * tapReady stays false. Keys are tracked by name.
 */
#include "app/bot_hands.h"

#include <algorithm>

#include "platform/ads/house_ads.h"
#include "platform/input/input.h"
#include "platform/ui/ui.h"

namespace aero::app {

void BotHands::join(EngineService& bot) {
  if (joined_) return;
  Engine::get().addService(&bot, ServiceSlot::Bots);
  joined_ = true;
}

void BotHands::nextFrame() {
  if (tapPending_) {
    Input::get().fingerUp(0);
    tapPending_ = false;
  }
  if (pause_ > 0) --pause_;
}

void BotHands::key(const char* name, bool down) {
  auto it = std::find(held_.begin(), held_.end(), name);
  // The key already is as wanted, so no event goes out. Past this line a release has a valid
  // iterator to erase.
  if (down == (it != held_.end())) return;
  if (down) {
    Input::get().keyDown(name);
    held_.emplace_back(name);
  } else {
    Input::get().keyUp(name);
    held_.erase(it);
  }
}

void BotHands::releaseKeys() {
  for (const std::string& name : held_) Input::get().keyUp(name);
  held_.clear();
}

bool BotHands::holding(const char* name) const {
  return std::find(held_.begin(), held_.end(), name) != held_.end();
}

void BotHands::forget() {
  held_.clear();
  tapPending_ = false;
  pause_ = 0;
}

bool BotHands::tap(Vec2 pixels) {
  if (!tapReady()) return false;
  Input::get().fingerDown(0, pixels);
  tapPending_ = true;
  // With a pause of 20, the twentieth nextFrame after this tap makes tapReady true again.
  pause_ = tapPauseFrames_;
  return true;
}

bool BotHands::tap(const Object& button) {
  if (!tapReady()) return false;
  auto centre = ui::screenCenterOf(button);
  return centre && tap(*centre);
}

bool BotHands::closeInterstitial() {
  auto* house = dynamic_cast<HouseAds*>(AdsService::instance());
  if (!house || !house->interstitialShowing()) return false;
  const Input& in = Input::get();
  PixelRect close = HouseAds::closeButtonRect(in.screenWidth(), in.screenHeight());
  // When the hands are not ready this presses nothing, and a later call tries again.
  tap(Vec2(close.x + close.width / 2, close.y + close.height / 2));
  return true;
}

}  // namespace aero::app
