/*
 * Registers the component by name, with no fields or methods to bind.
 */
#include "puzzle/restart.h"

AERO_REGISTER(Restart, Behaviour) {}
