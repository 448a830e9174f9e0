#pragma once
// Marks a scene object as part of a guidance line; it has no behaviour of its own.

#include "platform/core/object.h"

class followLines : public aero::Behaviour {};
