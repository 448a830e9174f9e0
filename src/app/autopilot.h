#pragma once
// The autopilot: a bot that flies the active flight level through the player's own controls.
// It looks at what a player sees (the aircraft, the shown collectibles, the landing zone, the
// HUD's panels and gauges) and answers only with input: a finger on the on-screen stick, taps
// on the panels' buttons (and on the close button of an interstitial over the level), and the
// throttle, hold and gear keys. It takes off along the runway it starts on, flies through the
// shown rings of a trigger chain in order, takes the collectible chain in order, keeps clear of
// failure solids, fires a level's nitro once its boost button unlocks and ends it for the
// approach, lines up with the landing zone (on whichever runway) and lands there. A level with
// a story ends at its goal instead: the bot flies over the fire and presses the action button
// the fire's trigger shows, then flies into the goal volume and waits for its cut-scene.
//
// It decides at the end of each frame; its input reaches the game in the next frame, as a
// player's would. Without a flight level it lifts every finger and key it holds and waits.

#include <optional>
#include <string>

#include "app/bot_hands.h"
#include "platform/core/engine.h"
#include "platform/core/instance.h"
#include "platform/core/math.h"

namespace aero::app {

class Autopilot : public EngineService {
 public:
  // The finger that holds the stick; panel taps use finger 0 as a mouse click does.
  static constexpr int kStickFinger = 7;

  enum class Phase { Idle, Briefing, Takeoff, Collect, Goal, Approach, Final, Rollout, Done };
  static const char* phaseName(Phase phase);

  // The one bot; `enable` makes it join the frame loop (once) and start or stop flying. An
  // engine reset turns it off.
  static Autopilot& get();
  void enable(bool on);
  bool enabled() const { return enabled_; }

  Phase phase() const { return phase_; }
  // The collectible it is heading for (its index in the chain), or -1.
  int targetIndex() const { return target_; }
  // The ring of the trigger chain it is heading for (its index in the chain), or -1.
  int ringIndex() const { return ring_; }

  void endFrame() override;
  void reset() override;

 private:
  Autopilot() = default;
  struct Command {
    float stickX = 0, stickY = 0;  // -1..1: right, nose down
    float throttle = 0;            // the slider value to reach
    bool hold = false;
    bool gear = false;  // press the gear key this frame
  };
  void fly(Command& out);
  bool tapPanelButtons();
  bool tapBoostButtons();
  bool tapActionButton();
  void apply(const Command& c);
  void release();

  bool enabled_ = false;
  Phase phase_ = Phase::Idle;
  int target_ = -1;
  int ring_ = -1;
  float takeoffHeading_ = 0;  // degrees, the aircraft's heading when it started rolling
  bool boosted_ = false;      // the level's nitro has been fired
  bool stickDown_ = false;
  static constexpr int kTapPauseFrames = 30;  // frames between two panel taps
  BotHands hands_{kTapPauseFrames};
  bool extending_ = false;   // flying on to gain room for a turn back to a missed target
  std::optional<Vec3> lastPos_;  // the aircraft's position a frame ago
  Ref<Object> zone_;             // the landing zone last found
};

// Turns the bot on for this run (the runner's --autopilot).
void enableAutopilot();

}  // namespace aero::app
