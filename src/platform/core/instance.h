#pragma once
// Weak handles. Every scene object and component owns a slot in one table; a handle is the
// slot and its generation, so it reads as missing once the thing it names is destroyed.

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace aero {

class Instance {
 public:
  Instance();
  virtual ~Instance();
  Instance(const Instance&) = delete;
  Instance& operator=(const Instance&) = delete;

  std::uint32_t slot() const { return slot_; }
  std::uint32_t generation() const { return generation_; }

 private:
  std::uint32_t slot_;
  std::uint32_t generation_;
};

namespace detail {
struct Slot {
  Instance* target = nullptr;
  std::uint32_t generation = 0;
};
// The slot table as instance.cpp last laid it out; handles read it inline, as nearly every
// component reads several of them each frame.
struct SlotView {
  const Slot* slots = nullptr;
  std::uint32_t count = 0;
};
extern SlotView g_slotView;

inline Instance* resolveSlot(std::uint32_t slot, std::uint32_t generation) {
  if (slot >= g_slotView.count) return nullptr;
  const Slot& s = g_slotView.slots[slot];
  return s.generation == generation ? s.target : nullptr;
}
std::size_t liveInstances();
}  // namespace detail

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) {
    if (target) {
      slot_ = target->slot();
      generation_ = target->generation();
    }
  }
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& other) : Ref(other.get()) {}

  // The target, or nullptr when it was never set or has been destroyed.
  T* get() const {
    if (slot_ == 0) return nullptr;
    return static_cast<T*>(detail::resolveSlot(slot_, generation_));
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& other) const { return get() == other.get(); }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
  bool operator==(const T* other) const { return get() == other; }
  void reset() { slot_ = generation_ = 0; }

 private:
  std::uint32_t slot_ = 0;
  std::uint32_t generation_ = 0;
};

}  // namespace aero
