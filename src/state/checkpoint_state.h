#pragma once
// The checkpoint chain's position, one for the scene. CheckpointController inherits it, so the
// mission code and the registry still say CheckpointController::Counter; the ground modes say
// state::CheckpointController::Counter to start a level's chain from its first checkpoint.

namespace state {

struct CheckpointController {
  // Index of the checkpoint shown now; survives scene loads (the tow-chain manager zeroes it).
  static inline int Counter = 0;
};

}  // namespace state
