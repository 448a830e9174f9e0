#pragma once
#include <string>
#include <vector>
namespace aero::app {
// Runs the game with a command line; returns the process exit status.
int run(int argc, char** argv);
}
