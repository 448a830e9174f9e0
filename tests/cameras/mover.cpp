/*
 * Registers the flying test behaviour with the engine as a Behaviour.
 */
#include "cameras/mover.h"

using aero::test::CamTestMover;
AERO_REGISTER(CamTestMover, Behaviour) {}
