#pragma once
// The checkpoint chain's position, one for the scene. CheckpointController inherits it, so the
// mission code and the registry still say CheckpointController::Counter; the level managers say
// state::CheckpointController::Counter to start a level's chain from its first checkpoint.

namespace state {

struct CheckpointController {
  // Index of the checkpoint shown now; survives scene loads (the tow-chain and flight-level
  // managers zero it at their level's start).
  static inline int Counter = 0;
};

}  // namespace state
