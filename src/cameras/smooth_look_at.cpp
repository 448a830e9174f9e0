/*
 * Turns a camera around a transform once per late update. start() resolves target_2 from the
 * store's plane number; lateUpdate() then orbits target, or only looks at it when smooth is off,
 * or orbits target_2 when there is no target. With neither reference the pose stays as it is.
 */
#include "cameras/smooth_look_at.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace {
constexpr int kStoreAircraft = 7;
}  // namespace

int Smooth_Look_At::storePlaneNumber() {
  const aero::ClassInfo* store = aero::Registry::get().find("Store_Manager");
  const aero::StaticInfo* number = store ? store->findStatic("plane_number") : nullptr;
  if (!number) {
    // Static, so the warning is given once for all instances together.
    static bool told = false;
    if (!told) aero::logWarning("Smooth_Look_At: Store_Manager.plane_number is not registered; using 0");
    told = true;
    return 0;
  }
  const aero::Json v = number->get();
  // A registered value that is not an integer counts as plane 0.
  return v.is_number_integer() ? v.get<int>() : 0;
}

aero::Transform* Smooth_Look_At::entryFor(const std::vector<aero::Ref<aero::Transform>>& list,
                                          int number) {
  // The sign is checked before the cast below, which would turn a negative number into a huge
  // index.
  if (number < 0 || number >= kStoreAircraft) return nullptr;
  if (static_cast<std::size_t>(number) >= list.size()) return nullptr;
  return list[static_cast<std::size_t>(number)].get();
}

void Smooth_Look_At::start() {
  // An orbit about its own target with no list to fall back on needs no store.
  if (target && target2.empty()) return;
  const int number = storePlaneNumber();
  if (number < 0 || number >= kStoreAircraft) return;
  if (static_cast<std::size_t>(number) >= target2.size()) {
    // A short list would otherwise be read past its end; it only matters without a target.
    if (!target)
      aero::logErrorOnce("Smooth_Look_At on " + object()->path() + ": target2 has no entry " +
                         std::to_string(number));
    return;
  }
  target_2 = entryFor(target2, number);
}

void Smooth_Look_At::lateUpdate() {
  const aero::Vec3 up(0, 1, 0);
  const float scale = aero::Time::timeScale();
  if (aero::Transform* t = target.get()) {
    // OrbitDegrees 11 at time scale 0.5 gives 5 degrees a frame here, while the target_2 orbit
    // divides by 100 and gives 0.055.
    if (smooth)
      transform()->rotateAround(t->position(), up, OrbitDegrees * scale / 1.1f);
    else
      aimOrDefer(true);
  } else if (aero::Transform* t2 = target_2.get()) {
    transform()->rotateAround(t2->position(), up, OrbitDegrees * scale / 100);
    // This orbit aims again after each step, so it faces the aircraft whatever the starting
    // rotation was.
    transform()->lookAt(t2->position());
  }
}

void Smooth_Look_At::aim() {
  if (aero::Transform* t = target.get()) transform()->lookAt(t->position());
}

AERO_REGISTER(Smooth_Look_At, Behaviour) {
  c.field("target", &Smooth_Look_At::target);
  c.field("target2", &Smooth_Look_At::target2);
  c.field("smooth", &Smooth_Look_At::smooth);
  c.field("OrbitDegrees", &Smooth_Look_At::OrbitDegrees);
  c.field("damping", &Smooth_Look_At::damping);
}
