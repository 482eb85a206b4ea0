/*
 * Keeps the backend in use in a slot that never holds null. Each replacement raises a count. An
 * AudioSource compares it with the count its channel was opened under, so a swap needs no list of
 * sources to notify.
 */
#include "engine/audio/AudioBackend.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/SdlMixerBackend.h"
#include "engine/core/Log.h"

namespace tessaly {
namespace {

std::unique_ptr<AudioBackend>& Slot() {
    static std::unique_ptr<AudioBackend> backend = std::make_unique<NullAudioBackend>();
    return backend;
}
uint64_t g_Generation = 0;

}  // namespace

AudioBackend& Audio::Backend() {
    return *Slot();
}

void Audio::SetBackend(std::unique_ptr<AudioBackend> backend) {
    if (!backend) backend = std::make_unique<NullAudioBackend>();
    Slot() = std::move(backend);
    ++g_Generation;
    // A fresh backend starts at master volume 1, so only another listener volume has to be carried
    // over.
    if (AudioListener::Volume() != 1.0f) Slot()->SetMasterVolume(AudioListener::Volume());
}

uint64_t Audio::Generation() {
    return g_Generation;
}

void Audio::OpenDevice(bool headless) {
    if (!headless) {
        if (auto mixer = CreateSdlMixerBackend()) {
            SetBackend(std::move(mixer));
            return;
        }
        Log::Warning("Audio: playing without sound (null backend)");
    }
    SetBackend(std::make_unique<NullAudioBackend>());
}

void Audio::CloseDevice() {
    SetBackend(std::make_unique<NullAudioBackend>());
}

}  // namespace tessaly
