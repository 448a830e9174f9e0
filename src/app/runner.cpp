#include "app/runner.h"
namespace aero::app {
int run(int, char**) { return 0; }
}
