/*
 * Schedules destroyMe by name, so the string in start must match the registered one.
 */
#include "props/destroy_this.h"

#include "platform/core/engine.h"

namespace {
constexpr double kLifetime = 6;  // seconds of game time
}

void destroyThis::start() { invoke("destroyMe", kLifetime); }

void destroyThis::destroyMe() { aero::engine().destroy(object()); }

AERO_REGISTER(destroyThis, Behaviour) { c.method("destroyMe", &destroyThis::destroyMe); }
