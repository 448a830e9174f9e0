#include "app/window_loop.h"

#include <iostream>

namespace aero::app {

int runWindowed(RunSetup& setup) {
  // Until the renderer is wired in, a windowed start plays headless in real time.
  std::cerr << "aerodrome: no window yet; running headless\n";
  return runHeadless(setup);
}

}  // namespace aero::app
