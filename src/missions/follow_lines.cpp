/*
 * Registers an empty component that scene objects can carry.
 */
#include "missions/follow_lines.h"

AERO_REGISTER(followLines, Behaviour) {}
