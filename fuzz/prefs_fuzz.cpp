// Settings files as the store loads them: any bytes load or are moved aside as damaged, and
// what loaded saves and reads back the same.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/log.h"
#include "platform/prefs/prefs.h"

namespace {
std::filesystem::path g_dir;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  aero::setLogVerbose(false);
  g_dir = std::filesystem::temp_directory_path() / ("aero-prefs-fuzz-" + std::to_string(::getpid()));
  std::filesystem::create_directories(g_dir);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto file = g_dir / "prefs.json";
  for (const auto& entry : std::filesystem::directory_iterator(g_dir)) std::filesystem::remove_all(entry.path());
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  {
    aero::Prefs store;
    if (!store.open(file)) __builtin_trap();  // a regular file we may read: never refused
    const auto ints = store.ints();
    const auto strings = store.strings();
    store.setInt("fuzz.touch", 1);
    store.flush();
    store.reset();
    aero::Prefs again;
    again.open(file);
    auto expected = ints;
    expected["fuzz.touch"] = 1;
    if (again.ints() != expected) __builtin_trap();
    for (const auto& [key, value] : strings)
      if (!again.hasKey(key)) __builtin_trap();
  }
  aero::clearLoggedErrors();
  return 0;
}
