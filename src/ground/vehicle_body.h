#pragma once
// The rigid body a trigger acts on for the vehicle that entered it: the one on the entering
// collider's object or on its nearest parent that has one.

#include "platform/core/object.h"
#include "platform/physics/physics.h"

namespace ground {

inline aero::Rigidbody* bodyOf(aero::Object* o) { return o ? o->getComponentInParent<aero::Rigidbody>() : nullptr; }

// Sets the constraints of that body (Rigidbody::kFreezeAll, 0 to clear); none found, nothing.
inline void constrain(aero::Object* o, int flags) {
  if (aero::Rigidbody* body = bodyOf(o)) body->setConstraints(flags);
}

}  // namespace ground
