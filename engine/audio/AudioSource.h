#pragma once
// A sound channel on an object: one clip that plays (looping or not) and one-shots layered
// over it. Nothing plays on its own unless playOnAwake is set (then it plays on each enable).
// Disabling the component stops it; destroying it gives its channel back.

#include <memory>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Component.h"

namespace tessaly {

class AudioClip;

class AudioSource final : public Component {
    TESSALY_COMPONENT(AudioSource, Component)

public:
    static void Describe(TypeBuilder<AudioSource>& t);
    ~AudioSource() override;

    const std::shared_ptr<AudioClip>& Clip() const { return m_Clip; }
    // Takes effect at the next Play; what plays now goes on.
    void SetClip(std::shared_ptr<AudioClip> clip) { m_Clip = std::move(clip); }
    bool Loop() const { return m_Loop; }
    void SetLoop(bool loop);
    float Volume() const { return m_Volume; }
    // Clamped to 0..1; applies to what plays now, one-shots too.
    void SetVolume(float volume);
    bool Mute() const { return m_Mute; }
    // Keeps playing silently, so unmuting resumes where the sound now is.
    void SetMute(bool mute);

    // Restarts the clip from its start (nothing when there is no clip).
    void Play();
    // Stops the clip and every one-shot of this source.
    void Stop();
    // Plays a clip once over whatever this source plays, at volume times volumeScale.
    void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1.0f);
    bool IsPlaying() const;

    // The channel on the current backend (opened on first use; tests read the null backend).
    AudioChannel Channel() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    bool WantsUpdate() const override { return false; }

private:
    void Release();

    std::shared_ptr<AudioClip> m_Clip;
    bool m_Loop = false;
    float m_Volume = 1;
    bool m_Mute = false;
    bool m_PlayOnAwake = false;

    mutable AudioChannel m_Channel = kNoAudioChannel;
    mutable uint64_t m_ChannelGeneration = 0;
};

// Marks where the game hears from, and holds the volume over every source.
class AudioListener final : public Component {
    TESSALY_COMPONENT(AudioListener, Component)

public:
    static float Volume();
    static void SetVolume(float volume);

protected:
    bool WantsUpdate() const override { return false; }
};

void RegisterAudioTypes();

}  // namespace tessaly
