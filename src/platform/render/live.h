#pragma once
// Internal: the enabled, active components of one class, in the order they became so; the
// renderer walks these instead of the scene tree.

#include <algorithm>
#include <vector>

namespace aero {

template <class T>
class LiveSet {
 public:
  void add(T* t) {
    if (std::find(items_.begin(), items_.end(), t) == items_.end()) items_.push_back(t);
  }
  void remove(T* t) { std::erase(items_, t); }
  const std::vector<T*>& items() const { return items_; }

  // Never destroyed: components may leave it while statics go down at exit.
  static LiveSet& of() {
    static auto* set = new LiveSet();
    return *set;
  }

 private:
  std::vector<T*> items_;
};

}  // namespace aero
