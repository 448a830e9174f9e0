#pragma once
// What the bots share of the player's controls: joining the frame loop once, keys held down
// until let go, and finger-0 taps released in the next frame with a pause before the next one so
// that a panel can answer the first; and the close button of an interstitial over the game.

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace aero::app {

class BotHands {
 public:
  explicit BotHands(int tapPauseFrames) : tapPauseFrames_(tapPauseFrames) {}

  // Adds `bot` to the frame loop's bots the first time.
  void join(EngineService& bot);

  // Called first in each decision: lifts the finger of last frame's tap, counts the pause down.
  void nextFrame();
  // Presses or lets go of a key; nothing when it already is so.
  void key(const char* name, bool down);
  void releaseKeys();
  bool holding(const char* name) const;
  // Forgets everything held without sending input (after an engine reset).
  void forget();

  bool tapReady() const { return !tapPending_ && pause_ == 0; }
  // A tap at a screen point, or on an object's centre on screen; false when not ready (or the
  // object is not on screen).
  bool tap(Vec2 pixels);
  bool tap(const Object& button);
  // Holds the next tap back for `frames` (a look at a panel before pressing it).
  void pause(int frames) { pause_ = frames; }
  int pausing() const { return pause_; }
  // While the house interstitial shows: taps its close button when ready; true while it shows.
  bool closeInterstitial();

 private:
  int tapPauseFrames_;
  bool joined_ = false;
  bool tapPending_ = false;
  int pause_ = 0;
  std::vector<std::string> held_;
};

}  // namespace aero::app
