#pragma once
// Starting other programs with fork + execvp and an argument vector: never through a shell,
// so an argument is delivered as one string whatever characters it holds.

#include <string>
#include <vector>

namespace aero::device {

struct SpawnResult {
  bool started = false;  // execvp succeeded
  int error = 0;         // errno of the failed step when not started
  int exitStatus = -1;   // runAndWait only: the exit status, -1 when killed by a signal
};

// Starts argv[0] (searched on PATH) detached: the program is re-parented to init, so nothing
// is left to reap and the caller never waits on it. Returns once the exec has succeeded or
// failed.
SpawnResult spawnDetached(const std::vector<std::string>& argv);
// Runs argv[0] and waits for it to end (tools and tests of the argument passing).
SpawnResult runAndWait(const std::vector<std::string>& argv);

}  // namespace aero::device
