#pragma once
// Where sound goes. Every AudioSource owns one channel of the current backend: the channel
// plays one clip (looping or not) and layers one-shots over it. Volumes are 0..1.
//
// Two versions: SDL2_mixer for the desktop player, and a null backend that plays nothing and
// records every call (tests, the headless player, a machine without a sound device).

#include <cstdint>
#include <memory>
#include <string>

namespace tessaly {

class AudioClip;

using AudioChannel = int;
constexpr AudioChannel kNoAudioChannel = -1;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* Name() const = 0;

    virtual AudioChannel OpenChannel() = 0;
    // Stops what the channel plays, one-shots too, and gives the channel back.
    virtual void CloseChannel(AudioChannel channel) = 0;

    // Replaces what the channel plays (not its one-shots) and starts the clip from its start.
    virtual void Play(AudioChannel channel, const AudioClip& clip, bool loop) = 0;
    // Plays the clip once over whatever the channel plays, at the channel volume times scale.
    virtual void PlayOneShot(AudioChannel channel, const AudioClip& clip, float volumeScale) = 0;
    // Stops the channel's clip and its one-shots.
    virtual void Stop(AudioChannel channel) = 0;
    // Changes looping of the clip already playing (it goes on from where it is).
    virtual void SetLoop(AudioChannel channel, bool loop) = 0;

    // Applies to the clip and the one-shots, also those already playing.
    virtual void SetVolume(AudioChannel channel, float volume) = 0;
    // A muted channel goes on playing silently: positions and volumes are kept.
    virtual void SetMute(AudioChannel channel, bool mute) = 0;
    // The listener's volume over every channel.
    virtual void SetMasterVolume(float volume) = 0;

    // Whether the channel's clip or any of its one-shots still plays.
    virtual bool IsPlaying(AudioChannel channel) const = 0;
};

class Audio {
public:
    // The backend every AudioSource uses; a null backend until one is set.
    static AudioBackend& Backend();
    // Replaces the backend. Sources reopen their channels on their next call; nothing that
    // played on the old backend goes on.
    static void SetBackend(std::unique_ptr<AudioBackend> backend);
    // Counts SetBackend calls, so a source can tell its channel belongs to an old backend.
    static uint64_t Generation();

    // The SDL2_mixer backend, or the null backend with a log line when the device does not
    // open. Headless always gets the null backend.
    static void OpenDevice(bool headless);
    static void CloseDevice();
};

}  // namespace tessaly
