#pragma once
// The driving bot: plays the active ground level (tow chain by day or night, airplane stunt)
// through the player's own controls only: the gas, brake and steering keys of the desktop
// controls, and taps on the panels' buttons. It drives through the course's gates in order
// (for a tow chain, the shown checkpoint of the chain), then to a first parking point where the
// level has one (and waits while it holds the vehicle), then into the finish bay; it keeps its
// speed down before turns so the towed aircraft follows wide of the obstacles. It closes the
// pop-up and an interstitial over the level, and answers the complete panel with "next" and
// the fail panel with "replay".
//
// It decides at the end of each frame; the input reaches the game in the next frame. Without a
// ground level it lifts every key it holds and waits.

#include <optional>

#include "app/bot_hands.h"
#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace ground {
class ParkingLevel;
}

namespace aero::app {

class GroundPilot : public EngineService {
 public:
  static GroundPilot& get();
  // Joins the frame loop (once) and starts or stops driving. An engine reset turns it off.
  void enable(bool on);
  bool enabled() const { return enabled_; }
  // Whether it answers the complete panel with "next" (off: it leaves the panel up).
  void pressNext(bool on) { pressNext_ = on; }

  // The gate it is heading for (its index in the level's course), or -1 once past them all.
  int gateIndex() const { return gate_; }

  void endFrame() override;
  void reset() override;

 private:
  GroundPilot() = default;
  ground::ParkingLevel* findManager();
  bool answerPanels(ground::ParkingLevel& manager);
  void drive(Object& level);
  void release();

  bool enabled_ = false, pressNext_ = true;
  Ref<ground::ParkingLevel> manager_;
  Ref<Object> level_;        // the level root being driven
  int gate_ = 0;
  std::optional<Vec3> from_;    // where the stretch being driven began
  std::optional<Vec3> target_;  // the point it is heading for
  static constexpr int kTapPauseFrames = 20;  // frames between two taps, for a panel to answer
  BotHands hands_{kTapPauseFrames};
  int stuckFrames_ = 0, reverseFrames_ = 0;
};

}  // namespace aero::app
