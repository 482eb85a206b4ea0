#pragma once
// Whether this machine can have a sound device at all. Trying to open one where there is none
// costs a start more than the rest of it together: the mixer and its codecs load, the sound
// server's client looks for a server, ALSA probes for cards, and shutting ALSA down again
// waits for its device-watching thread. Without any sign of a sound card or sound server the
// player starts silent at once.

#include <functional>
#include <string>

namespace tessaly {

// The machine as the check sees it: file-system paths are looked up under root ("" for the
// real root), variables through env ("" when unset).
struct SoundSystemView {
    std::string root;
    std::function<std::string(const char* name)> env;

    // The running machine.
    static SoundSystemView Machine();
};

// False only when no sound device can open: no sound card node (/dev/snd/pcm*, /dev/dsp), no
// socket of a sound server (PulseAudio, PipeWire, JACK, sndio) and no variable or PulseAudio
// client setting naming a driver or a server. The description of what was found goes to why.
bool MachineMayHaveSound(const SoundSystemView& view, std::string* why = nullptr);

}  // namespace tessaly
