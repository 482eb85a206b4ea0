#pragma once
// The desktop's sound: SDL2_mixer. Every source's channel is a mixer channel kept for it;
// one-shots borrow free mixer channels and follow their source's volume, mute and stop.
// Clips are decoded once per opened device and cached on the clip.

#include <memory>

#include "engine/audio/AudioBackend.h"

namespace tessaly {

// nullptr (and the reason in the log) when the sound device does not open.
std::unique_ptr<AudioBackend> CreateSdlMixerBackend();

}  // namespace tessaly
