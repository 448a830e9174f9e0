#include "platform/core/instance.h"

#include <vector>

namespace aero {
namespace detail {
SlotView g_slotView;
}

namespace {
using detail::Slot;

// Slot 0 stays empty so that a zeroed handle is the null handle. The tables are never freed:
// objects held by other statics (the engine's scenes) are destroyed at exit after them.
std::vector<Slot>& slots() {
  static auto* table = new std::vector<Slot>(1);
  return *table;
}
std::vector<std::uint32_t>& freeSlots() {
  static auto* list = new std::vector<std::uint32_t>();
  return *list;
}
std::size_t g_live = 0;
}  // namespace

Instance::Instance() {
  auto& table = slots();
  auto& free = freeSlots();
  if (!free.empty()) {
    slot_ = free.back();
    free.pop_back();
  } else {
    slot_ = static_cast<std::uint32_t>(table.size());
    table.push_back({});
    detail::g_slotView = {table.data(), static_cast<std::uint32_t>(table.size())};
  }
  Slot& s = table[slot_];
  s.target = this;
  generation_ = ++s.generation;
  ++g_live;
}

Instance::~Instance() {
  Slot& s = slots()[slot_];
  s.target = nullptr;
  ++s.generation;  // every outstanding handle now misses
  freeSlots().push_back(slot_);
  --g_live;
}

namespace detail {
std::size_t liveInstances() { return g_live; }
}  // namespace detail

}  // namespace aero
