// Scene files as the game reads them, templates expanded from the source tree's templates:
// any bytes must end in a built scene or in faults, never in a crash, a throw or a hang.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/core/assets.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/scene/scene_file.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  aero::setLogVerbose(false);
  aero::setDataDir(AERO_SOURCE_DIR);
  aero::setTagList({"Untagged", "Player", "Finish", "MainCamera", "Respawn", "EditorOnly", "GameController"});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  auto result = aero::buildSceneText(text, "fuzz.json", "Fuzz", 0, /*collectAll=*/size % 2 == 0);
  if (result.ok() == !result.errors.empty()) __builtin_trap();  // a scene or faults, not both
  aero::clearLoggedErrors();
  return 0;
}
