/*
 * Plays music, effects and voice on separate audio sources and keeps their volumes in the saved
 * global settings. Init must run first, since it creates the sources; until then the play and stop
 * methods find no channel and do nothing. A play call turns its SoundName into a clip through
 * GetClip, which caches by name, while PlayVoice is handed its clip. The volume setters change the
 * live channels and save the value that the next Init reads back.
 */
#include "framework/SoundManager.h"

#include <array>
#include <charconv>

#include "engine/assets/AudioClip.h"
#include "engine/core/GameObject.h"
#include "framework/AppConst.h"
#include "framework/AssetBundleManager.h"
#include "framework/CoroutineManager.h"
#include "framework/Extension.h"
#include "framework/GameDataManager.h"
#include "framework/StartupObject.h"

namespace tessaly {

namespace {

// Built from the same list as the enumeration, so a name's position equals its enum value.
// Reordering the list keeps both in step.
constexpr std::array<std::string_view, kSoundNameCount> kSoundNames{
#define TESSALY_SOUND(name) #name,
#include "framework/SoundNames.inc"
#undef TESSALY_SOUND
};

std::string SavedGlobal(const char* key, const char* fallback) {
    return GameDataManager::GetSerializeData(AppConst::GameGlobalFile, key, fallback);
}

}  // namespace

Ref<SoundManager> SoundManager::m_Instance;

std::string_view SoundNameText(SoundName name) {
    int i = static_cast<int>(name);
    return i >= 0 && i < kSoundNameCount ? kSoundNames[static_cast<size_t>(i)] : std::string_view{};
}

std::string VolumeText(float volume) {
    char buffer[32];
    // to_chars ignores the locale, so the decimal sign is a point everywhere, and it writes no
    // terminator, so the string is cut at end.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, volume);
    return ec == std::errc{} ? std::string(buffer, end) : std::string("0");
}

SoundManager* SoundManager::Instance() {
    return ManagerInstance(m_Instance);
}

void SoundManager::Init() {
    GameObject* host = GetGameObject();
    // A listener already on the host is reused, whereas the sources are always new, one per
    // channel. The music source alone decides whether all four are created.
    if (!m_AudioListener) {
        m_AudioListener = host->GetComponent<AudioListener>();
        if (!m_AudioListener) m_AudioListener = host->AddComponent<AudioListener>();
    }
    if (!m_ASBGM) {
        // Init is called once; a second call only rereads the volumes.
        m_ASBGM = host->AddComponent<AudioSource>();
        m_ASEffect = host->AddComponent<AudioSource>();
        m_ASEffectLoop = host->AddComponent<AudioSource>();
        m_ASVoice = host->AddComponent<AudioSource>();
    }
    m_ASBGM->SetLoop(true);
    m_ASEffectLoop->SetLoop(true);

    m_ASBGM->SetVolume(Extension::ToFloat(SavedGlobal(AppConst::KeySoundBGM, "1")));
    m_EffectVolume = Extension::ToFloat(SavedGlobal(AppConst::KeySoundEffect, "1"));
    m_ASEffect->SetVolume(m_EffectVolume);
    m_ASEffectLoop->SetVolume(m_EffectVolume);
    // The voice is saved as a switch, not a number: "True" gives volume 1, anything read as false
    // gives 0. With nothing saved it starts silent, unlike music and effects, which start at 1.
    m_ASVoice->SetVolume(Extension::ToBool(SavedGlobal(AppConst::KeySoundVoice, "False")) ? 1 : 0);
}

std::shared_ptr<AudioClip> SoundManager::GetClip(SoundName name) {
    if (auto it = m_ACDic.find(name); it != m_ACDic.end()) return it->second;
    std::shared_ptr<AudioClip> clip;
    if (AssetBundleManager* packs = AssetBundleManager::Instance())
        clip = packs->LoadAsset<AudioClip>(AssetBundleNames::sounds, SoundNameText(name));
    // Later calls return the stored null without asking again, so the packs must be ready before a
    // name is first requested.
    m_ACDic.emplace(name, clip);  // a miss is kept too
    return clip;
}

void SoundManager::PlayEffect(SoundName name, float volumeScale, bool interrupt) {
    AudioSource* channel = m_ASEffect.Get();
    std::shared_ptr<AudioClip> clip = GetClip(name);
    // A missing clip leaves the channel's current sound playing, even with interrupt set.
    if (!channel || !clip) return;
    if (!interrupt) {
        channel->PlayOneShot(clip, volumeScale);
        return;
    }
    // An interrupting play takes over the channel's own clip. With a saved volume of 0.5 and a
    // scale of 0.5 it plays at 0.25; with a saved volume of 0 it stays silent at any scale.
    channel->SetLoop(false);
    channel->SetClip(clip);
    // Scaled by the saved effect volume, so a player who turned effects off is not overruled.
    channel->SetVolume(m_EffectVolume * volumeScale);
    channel->Play();
}

void SoundManager::PlayEffect(SoundName name, bool loop) {
    AudioSource* channel = m_ASEffectLoop.Get();
    if (!channel) return;
    std::shared_ptr<AudioClip> clip = GetClip(name);
    channel->SetLoop(loop);
    channel->SetClip(clip);
    // Unlike the one-shot effect, a missing clip silences the channel, so the previous loop does
    // not run on under the new request.
    if (clip)
        channel->Play();
    else
        channel->Stop();
}

void SoundManager::StopEffectLoop() {
    if (AudioSource* channel = m_ASEffectLoop.Get()) channel->Stop();
}

void SoundManager::StopEffect() {
    if (AudioSource* channel = m_ASEffect.Get()) channel->Stop();
}

void SoundManager::PlayBGM(SoundName name) {
    AudioSource* channel = m_ASBGM.Get();
    if (!channel) return;
    std::shared_ptr<AudioClip> clip = GetClip(name);
    // Asking again for the running track must not restart it. After StopBGM the same name does
    // play, as IsPlaying is then false. A null clip skips this exit and reaches Stop below.
    if (clip && channel->Clip() == clip && channel->IsPlaying()) return;
    channel->SetClip(clip);
    if (clip)
        channel->Play();
    else
        channel->Stop();
}

void SoundManager::StopBGM() {
    if (AudioSource* channel = m_ASBGM.Get()) channel->Stop();
}

void SoundManager::PlayEffectDelay(SoundName name, float delay) {
    Ref<SoundManager> self(this);
    // The manager may be gone when the delay ends, so the callback holds a Ref and tests it. The
    // clip is looked up only then. Passing all three arguments selects the one-shot overload, not
    // the looping one.
    CoroutineManager::Instance()->DelayTime(delay, [self, name] {
        if (SoundManager* m = self.Get()) m->PlayEffect(name, 1.0f, false);
    });
}

void SoundManager::PlayVoice(std::shared_ptr<AudioClip> clip) {
    AudioSource* channel = m_ASVoice.Get();
    if (!channel) return;
    // One-shots would otherwise overlap; stopping first lets one voice line replace another. A
    // null clip just ends the current line.
    channel->Stop();
    if (clip) channel->PlayOneShot(clip, 1.0f);
}

void SoundManager::SetVolumeBGM(float volume) {
    if (AudioSource* channel = m_ASBGM.Get()) channel->SetVolume(volume);
    GameDataManager::SetSerializeData(AppConst::GameGlobalFile, AppConst::KeySoundBGM,
                                      VolumeText(volume));
}

void SoundManager::SetVolumeEffect(float volume) {
    // Kept apart from the channel volume because an interrupting PlayEffect multiplies it by its
    // own scale.
    m_EffectVolume = volume;
    for (AudioSource* channel : {m_ASEffect.Get(), m_ASEffectLoop.Get(), m_ASVoice.Get()})
        if (channel) channel->SetVolume(volume);
    // Only the effect key is written, although the voice channel changed too; the next Init sets
    // the voice from its own key.
    GameDataManager::SetSerializeData(AppConst::GameGlobalFile, AppConst::KeySoundEffect,
                                      VolumeText(volume));
}

void SoundManager::SetVolumeVoice(bool on) {
    if (AudioSource* channel = m_ASVoice.Get()) channel->SetVolume(on ? 1.0f : 0.0f);
    GameDataManager::SetSerializeData(AppConst::GameGlobalFile, AppConst::KeySoundVoice,
                                      on ? "True" : "False");
}

void SoundManager::Mute(bool mute) {
    // Mute is a separate flag on the source and is not saved, so unmuting brings back the volume
    // set before.
    for (AudioSource* channel : {m_ASBGM.Get(), m_ASEffect.Get(), m_ASEffectLoop.Get()})
        if (channel) channel->SetMute(mute);
}

}  // namespace tessaly
