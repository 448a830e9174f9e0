#pragma once
// The scenes the puzzle's components load.

namespace puzzle {
// The menu scene by build index: every way home from the puzzle scene leads there.
inline constexpr int kMenuScene = 1;
// The same scene by name, as the selection screen's back button loads it.
inline constexpr const char* kMainMenu = "MainMenu";
inline constexpr const char* kPuzzleScene = "CarEscapeGamePlay";
inline constexpr const char* kSampleScene = "SampleScene";
}  // namespace puzzle
