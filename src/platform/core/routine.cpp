/*
 * Turns a routine's co_await into wait data on its promise, and logs exceptions that escape its
 * body.
 */
#include "platform/core/routine.h"

#include <exception>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace aero {

void Routine::promise_type::unhandled_exception() {
  try {
    // Rethrown only to learn its type; both handlers swallow it, so the coroutine proceeds to its
    // final suspend.
    throw;
  } catch (const std::exception& e) {
    logError(std::string("routine ended by an exception: ") + e.what());
  } catch (...) {
    logError("routine ended by an unknown exception");
  }
}

void WaitAwaiter::await_suspend(Routine::Handle h) {
  auto& p = h.promise();
  const TimeState& t = Engine::get().time();
  p.wait = kind;
  p.waitFrame = t.frameCount;
  // At game time 12.0, waiting 0.5 seconds gives 12.5.
  p.dueTime = t.time + seconds;
  p.until = std::move(until);
}

}  // namespace aero
