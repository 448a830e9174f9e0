#pragma once
#include <vector>

#include "app/options.h"
#include "app/script.h"

namespace aero::app {

struct RunSetup {
  const Options& options;
  std::vector<ScriptEvent> script;
  Recorder* recorder;
};

// Loads the first scene (the boot scene, or --scene); false when it failed.
bool startFirstScene(const Options& opt);
// The frame loops; each returns an exit status.
int runHeadless(RunSetup& setup);
int runWindowed(RunSetup& setup);
// Sends fingers and keys fed to Input into the recording, stamped with *frame.
void recordInput(RunSetup& setup, const std::uint64_t* frame);

}  // namespace aero::app
