#pragma once
// Present on the puzzle's buttons with no behaviour of its own.

#include "platform/core/object.h"

class Restart : public aero::Behaviour {};
