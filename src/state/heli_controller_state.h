#pragma once
// The aircraft controller as the mission scripts see it. HeliController publishes itself here
// beside its own `instance`; the folders beside flight end the level through its registered
// "CompleteLevel" without seeing the controller's class.

#include <string>

#include "platform/core/log.h"
#include "platform/core/object.h"

namespace state {

struct HeliController {
  // The enabled controller, set before its first frame (flight's HeliController::instance).
  static inline aero::Ref<aero::Behaviour> instance;
};

// HeliController.instance.CompleteLevel(). Without a controller, or one whose class lacks the
// method, one error naming `caller` is logged and nothing happens.
inline void completeLevel(const aero::Component& caller) {
  aero::Behaviour* controller = caller.need(HeliController::instance, "HeliController.instance");
  if (!controller) return;
  const aero::MethodInfo* complete = controller->classInfo().findMethod("CompleteLevel");
  if (complete && complete->invoke(*controller, {})) return;
  aero::logErrorOnce(controller->object()->path() + ": " + controller->className() +
                     " has no CompleteLevel");
}

}  // namespace state
