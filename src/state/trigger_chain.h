#pragma once
// Where the scene's trigger chain stands: the index of the checkpoint shown now. It is the
// storage behind CheckpointController.Counter and lives here, below both the checkpoints and the
// level managers, so that a flight level can start its chain at the first checkpoint.

namespace chain {
inline int counter = 0;
}  // namespace chain
