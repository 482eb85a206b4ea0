/*
 * Simulates playback with a clock instead of a device. Play and PlayOneShot note a start time and
 * a length, and whether a sound still plays is worked out from the clock when asked, so nothing
 * has to tick. Calls on an open channel change its state and append an AudioRecord; calls on an
 * unknown channel do neither. Records outlive the channel they name, until ClearRecords.
 */
#include "engine/audio/NullAudioBackend.h"

#include <algorithm>

#include "engine/assets/AudioClip.h"
#include "engine/core/World.h"

namespace tessaly {

NullAudioBackend& NullAudioBackend::Install() {
    auto backend = std::make_unique<NullAudioBackend>();
    // Taken before the move hands the object to Audio; it dangles once another backend is set.
    NullAudioBackend& ref = *backend;
    Audio::SetBackend(std::move(backend));
    return ref;
}

// A clock given to SetClock wins. With neither clock nor world the time reads 0, so a sound of
// known length does not end.
double NullAudioBackend::Now() const {
    if (m_Now) return m_Now();
    World* world = World::Current();
    return world ? world->RealTime() : 0.0;
}

NullAudioBackend::ChannelState* NullAudioBackend::Find(AudioChannel channel) {
    auto it = m_Channels.find(channel);
    return it == m_Channels.end() ? nullptr : &it->second;
}

const NullAudioBackend::ChannelState* NullAudioBackend::Channel(AudioChannel channel) const {
    auto it = m_Channels.find(channel);
    return it == m_Channels.end() ? nullptr : &it->second;
}

AudioChannel NullAudioBackend::OpenChannel() {
    // Numbers are not reused, so a closed channel's number stays unknown to Find.
    AudioChannel id = m_Next++;
    m_Channels[id] = ChannelState{};
    return id;
}

void NullAudioBackend::CloseChannel(AudioChannel channel) {
    // Closing twice, or closing a number never opened, leaves no record.
    if (m_Channels.erase(channel) == 0) return;
    m_Records.push_back({AudioRecord::Kind::Close, channel, {}, false, 0});
}

void NullAudioBackend::Play(AudioChannel channel, const AudioClip& clip, bool loop) {
    ChannelState* state = Find(channel);
    if (!state) return;
    state->hasMain = true;
    state->main = Sound{clip.Name(), Now(), clip.Length(), loop, 1};
    m_Records.push_back({AudioRecord::Kind::Play, channel, clip.Name(), loop, 0});
}

void NullAudioBackend::PlayOneShot(AudioChannel channel, const AudioClip& clip, float volumeScale) {
    ChannelState* state = Find(channel);
    if (!state) return;
    // Ended one-shots are cleared out as a new one comes, which keeps the list from growing with
    // each shot; those of length 0 stay until Stop or CloseChannel.
    std::erase_if(state->oneShots, [this](const Sound& s) { return !SoundPlaying(s); });
    state->oneShots.push_back(Sound{clip.Name(), Now(), clip.Length(), false, volumeScale});
    m_Records.push_back({AudioRecord::Kind::OneShot, channel, clip.Name(), false, volumeScale});
}

void NullAudioBackend::Stop(AudioChannel channel) {
    ChannelState* state = Find(channel);
    if (!state) return;
    state->hasMain = false;
    state->oneShots.clear();
    m_Records.push_back({AudioRecord::Kind::Stop, channel, {}, false, 0});
}

void NullAudioBackend::SetLoop(AudioChannel channel, bool loop) {
    ChannelState* state = Find(channel);
    if (!state) return;
    if (state->hasMain && state->main.loop && !loop && state->main.length > 0) {
        // From here it plays to the end of the pass it is in.
        double elapsed = Now() - state->main.start;
        // The start moves up by the whole passes done. Length 2, started at 10, now 15: 5 / 2 is
        // cut to 2 passes, the start becomes 14 and the sound ends at 16. With the old start it
        // would count as over at once.
        double passes = static_cast<double>(static_cast<int64_t>(elapsed / state->main.length));
        state->main.start += passes * state->main.length;
    }
    state->main.loop = loop;
    m_Records.push_back({AudioRecord::Kind::Loop, channel, {}, loop, 0});
}

void NullAudioBackend::SetVolume(AudioChannel channel, float volume) {
    ChannelState* state = Find(channel);
    if (!state) return;
    state->volume = volume;
    m_Records.push_back({AudioRecord::Kind::Volume, channel, {}, false, volume});
}

void NullAudioBackend::SetMute(AudioChannel channel, bool mute) {
    ChannelState* state = Find(channel);
    if (!state) return;
    state->mute = mute;
    m_Records.push_back({AudioRecord::Kind::Mute, channel, {}, mute, 0});
}

void NullAudioBackend::SetMasterVolume(float volume) {
    m_Master = volume;
    m_Records.push_back({AudioRecord::Kind::MasterVolume, kNoAudioChannel, {}, false, volume});
}

bool NullAudioBackend::SoundPlaying(const Sound& s) const {
    // Tested before the clock, as a length of 0 would otherwise count as ended right away.
    if (s.loop || s.length <= 0) return true;
    return Now() - s.start < s.length;
}

bool NullAudioBackend::IsPlaying(AudioChannel channel) const {
    const ChannelState* state = Channel(channel);
    if (!state) return false;
    if (state->hasMain && SoundPlaying(state->main)) return true;
    return std::any_of(state->oneShots.begin(), state->oneShots.end(),
                       [this](const Sound& s) { return SoundPlaying(s); });
}

std::vector<std::string> NullAudioBackend::Audible(AudioChannel channel) const {
    std::vector<std::string> out;
    const ChannelState* state = Channel(channel);
    // Inaudible is not the same as ended: the list is empty here while IsPlaying can still be
    // true.
    if (!state || state->mute || state->volume <= 0 || m_Master <= 0) return out;
    if (state->hasMain && SoundPlaying(state->main)) out.push_back(state->main.clip);
    for (const Sound& s : state->oneShots)
        if (SoundPlaying(s) && s.volumeScale > 0) out.push_back(s.clip);
    return out;
}

}  // namespace tessaly
