#include "missions/follow_checkpoints.h"

aero::Ref<Follow_Checkpoints> Follow_Checkpoints::Chk_instance;

namespace {
// The last collectible number that reveals a successor: twelve collectibles, 0 to 11.
constexpr int kLastLeading = 10;
}  // namespace

void Follow_Checkpoints::start() { Chk_instance = this; }

bool Follow_Checkpoints::hidden(int k) const {
  if (k < 0 || static_cast<std::size_t>(k) >= checkpoints.size()) return false;
  const aero::Object* entry = checkpoints[k].get();
  return entry && !entry->activeInHierarchy();
}

void Follow_Checkpoints::show(int k) {
  if (hidden(k)) checkpoints[k]->setActive(true);
}

void Follow_Checkpoints::activate_checkpoint(int j) {
  if (j == 0 || j == 1) {
    // The next one, or the one after it when the next is already shown or gone.
    if (hidden(j + 1))
      show(j + 1);
    else
      show(j + 2);
  } else if (j >= 2 && j <= kLastLeading) {
    show(j + 1);
  }
}

AERO_REGISTER(Follow_Checkpoints, Behaviour) {
  c.field("checkpoints", &Follow_Checkpoints::checkpoints);
  c.method("activate_checkpoint", &Follow_Checkpoints::activate_checkpoint);
  c.statik("Chk_instance", &Follow_Checkpoints::Chk_instance);
}
