#pragma once
// The player's own settings, under keys of their own beside the game's keys: the music and
// effects volumes (0..1, kept as text since the store holds integers and texts), fullscreen and
// inverted pitch (0/1), the render scale (percent, 0 for the game's own choice; its key and
// range are the renderer's, see render_scale.h). The game's switches ("Sounds", "SFX", "BackgroundSound") keep their
// meaning: a switched-off group stays silent whatever its volume.

#include <string>
#include <vector>

namespace aero::player_settings {

inline constexpr const char* kMusicVolume = "aero.musicVolume";
inline constexpr const char* kEffectsVolume = "aero.effectsVolume";
inline constexpr const char* kFullscreen = "aero.fullscreen";
inline constexpr const char* kInvertPitch = "aero.invertPitch";

// An absent or unreadable volume is full volume.
float musicVolume();
float effectsVolume();
bool fullscreen();
bool invertPitch();

// Each writes its key and applies the setting at once (volumes to the audio groups,
// fullscreen to the device's request).
void setMusicVolume(float volume);
void setEffectsVolume(float volume);
void setFullscreen(bool on);
void setInvertPitch(bool on);

// Applies the stored volumes and fullscreen request (at start and after a store reload).
void applyStored();

// -1 when pitch is inverted, else 1: the factor the stick applies to its pitch.
float pitchSign();

// The stored render scale as the renderer reads it, in percent: 0 is the automatic choice.
int renderScale();
// Steps the choice on: from the automatic choice to full size, then down the automatic
// choice's own steps to its floor, then back to the automatic choice. A value written by hand
// between two steps goes to the next step down.
void nextRenderScale();
// "AUTO" or the percentage ("85%").
std::string renderScaleText();

}  // namespace aero::player_settings
