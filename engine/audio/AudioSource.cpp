/*
 * Turns the component's settings into calls on the current backend. Channel() opens a channel on
 * first need and stores it with the backend generation it belongs to; once the generation changes,
 * the number is worthless. Settings are stored first and forwarded only once a channel has been
 * opened, since Channel() hands volume and mute to a new one and Play() passes the clip and loop
 * flag. Disabling stops the sound but keeps the channel, which goes back on destruction.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/assets/AudioClip.h"

namespace tessaly {

void AudioSource::Describe(TypeBuilder<AudioSource>& t) {
    t.Field("clip", &AudioSource::m_Clip);
    t.Field("loop", &AudioSource::m_Loop);
    t.Field("volume", &AudioSource::m_Volume);
    t.Field("mute", &AudioSource::m_Mute);
    t.Field("playOnAwake", &AudioSource::m_PlayOnAwake);
    t.Method("Play", &AudioSource::Play);
    t.Method("Stop", &AudioSource::Stop);
}

AudioSource::~AudioSource() {
    Release();
}

AudioChannel AudioSource::Channel() const {
    if (m_Channel != kNoAudioChannel && m_ChannelGeneration == Audio::Generation())
        return m_Channel;
    // First use, or the backend was replaced: the old channel died with it.
    AudioBackend& backend = Audio::Backend();
    m_Channel = backend.OpenChannel();
    m_ChannelGeneration = Audio::Generation();
    backend.SetVolume(m_Channel, m_Volume);
    // A new channel starts unmuted, so only a mute has to be sent.
    if (m_Mute) backend.SetMute(m_Channel, true);
    return m_Channel;
}

void AudioSource::Release() {
    // A number from an older backend must not be closed here: the current one may have given the
    // same number to another source.
    if (m_Channel != kNoAudioChannel && m_ChannelGeneration == Audio::Generation())
        Audio::Backend().CloseChannel(m_Channel);
    // Cleared so that the destructor, running after OnDestroy, finds nothing left to close.
    m_Channel = kNoAudioChannel;
}

void AudioSource::SetLoop(bool loop) {
    m_Loop = loop;
    if (m_Channel != kNoAudioChannel) Audio::Backend().SetLoop(Channel(), loop);
}

void AudioSource::SetVolume(float volume) {
    m_Volume = std::clamp(volume, 0.0f, 1.0f);
    if (m_Channel != kNoAudioChannel) Audio::Backend().SetVolume(Channel(), m_Volume);
}

void AudioSource::SetMute(bool mute) {
    m_Mute = mute;
    if (m_Channel != kNoAudioChannel) Audio::Backend().SetMute(Channel(), mute);
}

void AudioSource::Play() {
    if (!m_Clip || !IsActiveAndEnabled()) return;
    Audio::Backend().Play(Channel(), *m_Clip, m_Loop);
}

void AudioSource::Stop() {
    if (m_Channel == kNoAudioChannel) return;
    Audio::Backend().Stop(Channel());
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale) {
    if (!clip || !IsActiveAndEnabled()) return;
    Audio::Backend().PlayOneShot(Channel(), *clip, std::max(volumeScale, 0.0f));
}

bool AudioSource::IsPlaying() const {
    // Does not go through Channel(), so a mere question opens nothing; a channel of a replaced
    // backend counts as silent.
    if (m_Channel == kNoAudioChannel || m_ChannelGeneration != Audio::Generation()) return false;
    return Audio::Backend().IsPlaying(m_Channel);
}

void AudioSource::Awake() {
    // The field can be filled through Describe, which goes past the clamp in SetVolume.
    m_Volume = std::clamp(m_Volume, 0.0f, 1.0f);
}

void AudioSource::OnEnable() {
    if (m_PlayOnAwake) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Release();
}

namespace {
float g_ListenerVolume = 1;
}

float AudioListener::Volume() {
    return g_ListenerVolume;
}

void AudioListener::SetVolume(float volume) {
    g_ListenerVolume = std::clamp(volume, 0.0f, 1.0f);
    Audio::Backend().SetMasterVolume(g_ListenerVolume);
}

void RegisterAudioTypes() {
    RegisterType<AudioSource>();
    RegisterType<AudioListener>();
}

}  // namespace tessaly
