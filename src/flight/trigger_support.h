#pragma once
// Small helpers shared by the flight and mission trigger components: the tag of the object
// that owns the other collider, and scene references that the scene must supply.

#include <string>

#include "platform/core/log.h"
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

// The target of a reference the scene must set, or nullptr after one logged error naming the
// component's object and the field.
template <class T>
T* required(const aero::Ref<T>& ref, const aero::Component& owner, const char* field) {
  if (T* t = ref.get()) return t;
  aero::logErrorOnce(owner.object()->path() + ": " + owner.className() + "." + field +
                     " is not set or was destroyed");
  return nullptr;
}

// Sets a scene object active or inactive; a missing one is logged once.
inline void setActive(const aero::Ref<aero::Object>& ref, bool active,
                      const aero::Component& owner, const char* field) {
  if (aero::Object* o = required(ref, owner, field)) o->setActive(active);
}

}  // namespace flight
