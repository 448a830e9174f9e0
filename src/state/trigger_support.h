#pragma once
// Small helpers shared by the flight and mission trigger components: the tag of the object
// that owns the other collider, and switching a scene object the scene must supply.

#include <string>

#include "platform/core/object.h"
#include "platform/physics/physics.h"

namespace flight {

// The tag of the scene object that owns `other` (not of its rigid body's object).
inline bool ownerTagged(const aero::Collider& other, const char* tag) {
  return other.object() && other.object()->compareTag(tag);
}
inline bool ownerTagged(const aero::Collision& hit, const char* tag) {
  return hit.object && hit.object->compareTag(tag);
}

// Sets a scene object active or inactive; a missing one is logged once.
inline void setActive(const aero::Ref<aero::Object>& ref, bool active,
                      const aero::Component& owner, const char* field) {
  if (aero::Object* o = owner.need(ref, field)) o->setActive(active);
}

}  // namespace flight
