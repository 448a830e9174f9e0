#pragma once
// Timed routines as C++20 coroutines. A routine belongs to a behaviour; its waits count
// game time and it resumes in the routines phase of a later frame, never in the frame where
// it began waiting.
//
//   Routine LoadNextLevel() {
//     auto op = scenes().loadAsync(index);
//     while (!op->isDone()) co_await waitSeconds(0.01f);
//     ...
//   }

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

#include "platform/core/registry.h"

namespace aero {

class Routine {
 public:
  struct promise_type {
    enum class Wait { None, Frame, Seconds, Until };
    Wait wait = Wait::None;
    double dueTime = 0;          // game time, for Seconds
    std::uint64_t waitFrame = 0;  // frame in which the wait began
    std::function<bool()> until;

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  ~Routine() { destroy(); }

  bool valid() const { return static_cast<bool>(handle_); }
  Handle release() { return std::exchange(handle_, {}); }

 private:
  void destroy() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

struct WaitAwaiter {
  Routine::promise_type::Wait kind;
  double seconds = 0;
  std::function<bool()> until;

  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};

// Resume in a later frame.
inline WaitAwaiter waitFrame() { return {Routine::promise_type::Wait::Frame, 0, {}}; }
// Resume once `seconds` of game time have passed (0 behaves as one frame).
inline WaitAwaiter waitSeconds(double seconds) {
  return {Routine::promise_type::Wait::Seconds, seconds, {}};
}
// Resume in the first later frame in which `condition` holds.
inline WaitAwaiter waitUntil(std::function<bool()> condition) {
  return {Routine::promise_type::Wait::Until, 0, std::move(condition)};
}

template <class T>
ClassBuilder<T>& ClassBuilder<T>::routine(const char* name, Routine (T::*fn)()) {
  MethodInfo m;
  m.name = name;
  m.isRoutine = true;
  m.makeRoutine = [fn](Component& c) { return (static_cast<T&>(c).*fn)(); };
  info_.methods.push_back(std::move(m));
  return *this;
}

}  // namespace aero
