#pragma once
// All of the game's sound through four channels on the start-up object: music, one-shot
// effects, a looping effect and a voice. Clips are named by SoundName and loaded from the pack
// sounds on first use, then kept (a miss too, so the pack is asked once per clip).

#include <map>
#include <memory>
#include <string_view>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"

namespace tessaly {

class AudioClip;

// The member's name is the clip's asset name in the pack sounds.
enum class SoundName {
#define TESSALY_SOUND(name) name,
#include "framework/SoundNames.inc"
#undef TESSALY_SOUND
};
inline constexpr int kSoundNameCount = 0
#define TESSALY_SOUND(name) +1
#include "framework/SoundNames.inc"
#undef TESSALY_SOUND
    ;
// The member's name ("bgm_main"); "" for a value outside the enumeration.
std::string_view SoundNameText(SoundName name);

class SoundManager : public Component {
    TESSALY_COMPONENT(SoundManager, Component)

public:
    // The manager, added to the start-up object on first use.
    static SoundManager* Instance();

    // Adds the listener and the four channels with the saved volumes. Once, at start-up.
    void Init();

    // A one-shot over what the effect channel plays; with interrupt the channel is restarted
    // with the clip instead.
    void PlayEffect(SoundName name, float volumeScale = 1.0f, bool interrupt = false);
    // The looping-effect channel takes the clip, looping when loop is set, replacing what it
    // played.
    void PlayEffect(SoundName name, bool loop);
    void StopEffectLoop();
    // Cuts off every effect playing on the effect channel.
    void StopEffect();
    // Nothing when that clip already plays; otherwise the music restarts with it.
    void PlayBGM(SoundName name);
    void StopBGM();
    // A one-shot after delay seconds of game time.
    void PlayEffectDelay(SoundName name, float delay = 1.0f);
    // Stops the voice channel and plays the clip once on it.
    void PlayVoice(std::shared_ptr<AudioClip> clip);

    // Each sets the channels' volume and saves it in "GameGlobal".
    void SetVolumeBGM(float volume);
    void SetVolumeEffect(float volume);  // effect, looping effect and voice
    void SetVolumeVoice(bool on);
    // Music, effects and the looping effect; the voice stays as it is. Volumes and positions
    // are kept.
    void Mute(bool mute);

    // The clip of a name, from the cache or the pack; nullptr when the pack lacks it.
    std::shared_ptr<AudioClip> GetClip(SoundName name);

    AudioSource* BGMSource() const { return m_ASBGM.Get(); }
    AudioSource* EffectSource() const { return m_ASEffect.Get(); }
    AudioSource* EffectLoopSource() const { return m_ASEffectLoop.Get(); }
    AudioSource* VoiceSource() const { return m_ASVoice.Get(); }

    Ref<AudioListener> m_AudioListener;
    Ref<AudioSource> m_ASBGM;
    Ref<AudioSource> m_ASEffect;
    Ref<AudioSource> m_ASEffectLoop;
    Ref<AudioSource> m_ASVoice;
    std::map<SoundName, std::shared_ptr<AudioClip>> m_ACDic;

protected:
    bool WantsUpdate() const override { return false; }

private:
    static Ref<SoundManager> m_Instance;
    float m_EffectVolume = 1;  // the saved effect volume, which an interrupting play scales
};

// Text of a volume as it is saved: the shortest decimal that reads back the same ("0", "0.5").
std::string VolumeText(float volume);

}  // namespace tessaly
