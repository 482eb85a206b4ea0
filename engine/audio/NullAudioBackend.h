#pragma once
// A backend that plays nothing and remembers everything: what was played on which channel,
// stopped, muted, and at which volume. A clip counts as playing until its length has passed
// on the clock (real seconds of the current world), for ever when it loops or its length is
// unknown (0).

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace tessaly {

struct AudioRecord {
    enum class Kind { Play, OneShot, Stop, Loop, Volume, Mute, MasterVolume, Close };
    Kind kind = Kind::Play;
    AudioChannel channel = kNoAudioChannel;
    std::string clip;   // Play, OneShot
    bool flag = false;  // Play and Loop: looping; Mute: muted
    float value = 0;    // OneShot: volume scale; Volume, MasterVolume: the volume
};

class NullAudioBackend final : public AudioBackend {
public:
    struct Sound {
        std::string clip;
        double start = 0;
        double length = 0;
        bool loop = false;
        float volumeScale = 1;
    };
    struct ChannelState {
        bool hasMain = false;
        Sound main;
        std::vector<Sound> oneShots;  // those started and not stopped; some may have ended
        float volume = 1;
        bool mute = false;
    };

    // Puts a new null backend in place and returns it (owned by Audio).
    static NullAudioBackend& Install();

    const char* Name() const override { return "null"; }
    AudioChannel OpenChannel() override;
    void CloseChannel(AudioChannel channel) override;
    void Play(AudioChannel channel, const AudioClip& clip, bool loop) override;
    void PlayOneShot(AudioChannel channel, const AudioClip& clip, float volumeScale) override;
    void Stop(AudioChannel channel) override;
    void SetLoop(AudioChannel channel, bool loop) override;
    void SetVolume(AudioChannel channel, float volume) override;
    void SetMute(AudioChannel channel, bool mute) override;
    void SetMasterVolume(float volume) override;
    bool IsPlaying(AudioChannel channel) const override;

    const std::vector<AudioRecord>& Records() const { return m_Records; }
    void ClearRecords() { m_Records.clear(); }
    // nullptr for a channel never opened or already closed.
    const ChannelState* Channel(AudioChannel channel) const;
    // Clip names audible on the channel right now (not muted, volume above 0), main first.
    std::vector<std::string> Audible(AudioChannel channel) const;
    float MasterVolume() const { return m_Master; }
    size_t OpenChannels() const { return m_Channels.size(); }

    // Seconds the clock reads; by default the current world's real time.
    void SetClock(std::function<double()> now) { m_Now = std::move(now); }

private:
    bool SoundPlaying(const Sound& s) const;
    ChannelState* Find(AudioChannel channel);
    double Now() const;

    std::map<AudioChannel, ChannelState> m_Channels;
    std::vector<AudioRecord> m_Records;
    AudioChannel m_Next = 0;
    float m_Master = 1;
    std::function<double()> m_Now;
};

}  // namespace tessaly
