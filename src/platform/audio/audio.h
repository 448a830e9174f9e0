#pragma once
// Everything a component needs for sound: clips, sources, the listener and the switches.

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/synth.h"
