// Input scripts: any bytes parse into events or one fault naming a line, never a crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/script.h"
#include "platform/core/log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  aero::setLogVerbose(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto events = aero::app::parseScript(text, "fuzz.txt", error);
  // Events and no fault, or no events and one fault that names its line.
  if (events ? !error.empty() : error.rfind("fuzz.txt:", 0) != 0) __builtin_trap();
  return 0;
}
