#pragma once
// The puzzle bot: solves the active airport-jam level through the finger, as a player would.
// It plays the solver's move list of the level (the scene's move file, written with the scene
// from the same board): for each move it puts finger 0 down on the vehicle, slides it in short
// steps to where the vehicle belongs and lifts it; a vehicle that did not get there is dragged
// again from where it stands. Once the player's vehicle shows its lights it taps the vehicle,
// and when the win panel shows it taps its next button.
//
// It decides at the end of each frame; its input reaches the game in the next frame. Without
// an active puzzle level it lifts the finger it holds and waits.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/bot_hands.h"
#include "platform/core/engine.h"
#include "platform/core/instance.h"
#include "platform/core/math.h"

namespace aero::app {

class PuzzlePilot : public EngineService {
 public:
  // One drag of the solver's list: the vehicle's path in the scene and where its centre goes.
  struct Move {
    std::string vehicle;
    Vec2 to{0, 0};
  };

  // World units the finger travels per frame; well under half a vehicle, so the vehicle,
  // which follows a physics step behind, stays under it.
  static constexpr float kStride = 0.2f;
  // A vehicle this close to its target has made its move.
  static constexpr float kArrived = 0.05f;

  static PuzzlePilot& get();
  void enable(bool on);
  bool enabled() const { return enabled_; }

  // The move list of every level root of `scene`, read from the scene's move file in the data
  // folder; empty (with a logged error) when the file is missing or malformed.
  static std::map<std::string, std::vector<Move>> readMoves(const std::filesystem::path& dataDir,
                                                            const std::string& scene);

  // The move it is playing in the active level (its index in the list), or -1.
  int moveIndex() const { return move_; }

  void endFrame() override;
  void reset() override;

 private:
  PuzzlePilot() = default;
  void release();
  void drag(Object& vehicle, Vec2 to);

  bool enabled_ = false;
  Ref<Object> level_;  // the level root being solved
  std::vector<Move> moves_;
  int move_ = -1;
  bool fingerDown_ = false;
  bool panelSeen_ = false;   // the win panel has shown
  bool nextTapped_ = false;  // its next button was pressed
  Vec2 finger_{0, 0};        // world point under the finger
  int settle_ = 0;           // frames left to let the vehicle catch up before lifting
  static constexpr int kTapPauseFrames = 10;  // frames between two taps, for a panel to answer
  BotHands hands_{kTapPauseFrames};
  std::filesystem::path movesFrom_;
  std::map<std::string, std::vector<Move>> allMoves_;
};

}  // namespace aero::app
