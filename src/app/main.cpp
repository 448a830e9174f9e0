/*
 * Passes the command line to run and returns its exit status.
 */
#include "app/runner.h"

int main(int argc, char** argv) { return aero::app::run(argc, argv); }
