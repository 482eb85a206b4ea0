/*
 * Plays clips through SDL2_mixer, loaded at run time and called through a table of function
 * pointers. CreateSdlMixerBackend first looks for signs of sound, then loads the library, then
 * opens the device, so a failure ends it before the later steps. m_Slots mirrors the mixer's
 * channels by index: a slot is free, kept for a source, or lent to a one-shot that names its
 * owner. Volume and mute are stored in the slots, the master volume beside them, and Apply works
 * out what the mixer gets. ChunkOf decodes a clip and leaves the result on the clip for the next
 * call.
 */
#include "engine/audio/SdlMixerBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/assets/AudioClip.h"
#include "engine/audio/SoundSystems.h"
#include "engine/core/Log.h"

namespace tessaly {
namespace {

constexpr int kChannelGrowth = 16;

// SDL2_mixer is opened with the first sound device, not linked: it brings most of the
// player's shared libraries (its codecs and their sound systems), which a headless run, a
// test or the first frame of a window would otherwise load at start for nothing. Kept loaded
// once opened.
constexpr const char* kMixerLibrary = "libSDL2_mixer-2.0.so.0";

// The one list of mixer functions in use: members, loading and the completeness check all follow
// from it, so a new call needs only its name here.
#define TESSALY_MIXER_FUNCTIONS(X)                                                          \
    X(Init) X(Quit) X(OpenAudio) X(CloseAudio) X(AllocateChannels) X(Volume) X(LoadWAV_RW) \
    X(FreeChunk) X(PlayChannelTimed) X(HaltChannel) X(Playing)

struct MixerLibrary {
#define TESSALY_MIXER_MEMBER(f) decltype(&::Mix_##f) f = nullptr;
    TESSALY_MIXER_FUNCTIONS(TESSALY_MIXER_MEMBER)
#undef TESSALY_MIXER_MEMBER
};

// The opened library, or nullptr (the reason logged once) when it cannot be opened.
const MixerLibrary* Mixer() {
    // Runs once: a failed load is remembered too, and later calls get nullptr without a new try or
    // log line.
    static const MixerLibrary* const library = []() -> const MixerLibrary* {
        void* handle = SDL_LoadObject(kMixerLibrary);
        if (!handle) {
            Log::Warning(std::string("Audio: cannot open ") + kMixerLibrary + " (" +
                         SDL_GetError() + ")");
            return nullptr;
        }
        static MixerLibrary m;
        bool complete = true;
#define TESSALY_MIXER_LOAD(f)                                                                  \
    m.f = reinterpret_cast<decltype(m.f)>(SDL_LoadFunction(handle, "Mix_" #f));               \
    complete = complete && m.f;
        TESSALY_MIXER_FUNCTIONS(TESSALY_MIXER_LOAD)
#undef TESSALY_MIXER_LOAD
        if (!complete) {
            Log::Warning(std::string("Audio: ") + kMixerLibrary + " lacks a function we use");
            SDL_UnloadObject(handle);
            return nullptr;
        }
        return &m;
    }();
    return library;
}

// Decoded samples for one opened device: a chunk decoded for another device's format is
// decoded again.
struct CachedChunk {
    uint64_t device = 0;
    Mix_Chunk* chunk = nullptr;
    ~CachedChunk() {
        // A chunk exists only if a backend was created, which needs a loaded library, so Mixer()
        // is not null here.
        if (chunk) Mixer()->FreeChunk(chunk);
    }
};

uint64_t g_DeviceCounter = 0;

class SdlMixerBackend final : public AudioBackend {
public:
    explicit SdlMixerBackend(uint64_t device) : m_Device(device) { Grow(); }
    ~SdlMixerBackend() override {
        Mixer()->HaltChannel(-1);
        Mixer()->CloseAudio();
        Mixer()->Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    const char* Name() const override { return "SDL2_mixer"; }

    AudioChannel OpenChannel() override {
        int c = FreeChannel();
        m_Slots[static_cast<size_t>(c)] = Slot{Role::Main, c, 1, 1, false};
        // The mixer channel may still have the volume of an ended one-shot.
        Apply(c);
        return c;
    }

    void CloseChannel(AudioChannel channel) override {
        if (!IsMain(channel)) return;
        // Must come before the slot is reset: Stop ignores a channel whose role is no longer Main,
        // and its one-shots would go on without an owner.
        Stop(channel);
        m_Slots[static_cast<size_t>(channel)] = Slot{};
    }

    void Play(AudioChannel channel, const AudioClip& clip, bool loop) override {
        if (!IsMain(channel)) return;
        // Halting before decoding means a clip that cannot be decoded leaves silence, not the
        // previous clip.
        Mixer()->HaltChannel(channel);
        Mix_Chunk* chunk = ChunkOf(clip);
        if (!chunk) return;
        Apply(channel);
        if (Mixer()->PlayChannelTimed(channel, chunk, loop ? -1 : 0, -1) < 0)
            Log::Warning(std::string("Audio: cannot play '") + clip.Name() +
                         "': " + SDL_GetError());
    }

    void PlayOneShot(AudioChannel channel, const AudioClip& clip, float volumeScale) override {
        if (!IsMain(channel)) return;
        Mix_Chunk* chunk = ChunkOf(clip);
        if (!chunk) return;
        int c = FreeChannel();
        m_Slots[static_cast<size_t>(c)] = Slot{Role::OneShot, channel, 1, volumeScale, false};
        Apply(c);
        if (Mixer()->PlayChannelTimed(c, chunk, 0, -1) < 0)
            Log::Warning(std::string("Audio: cannot play '") + clip.Name() +
                         "': " + SDL_GetError());
    }

    void Stop(AudioChannel channel) override {
        if (!IsMain(channel)) return;
        Mixer()->HaltChannel(channel);
        for (size_t i = 0; i < m_Slots.size(); ++i) {
            // Ended one-shots still name their owner and are cleared here as well, so none is left
            // pointing at this channel if it is later given to another source.
            if (m_Slots[i].role == Role::OneShot && m_Slots[i].owner == channel) {
                Mixer()->HaltChannel(static_cast<int>(i));
                m_Slots[i] = Slot{};
            }
        }
    }

    // The mixer cannot change the loop count of a playing chunk: the change holds from the
    // next Play.
    void SetLoop(AudioChannel, bool) override {}

    void SetVolume(AudioChannel channel, float volume) override {
        if (!IsMain(channel)) return;
        m_Slots[static_cast<size_t>(channel)].volume = std::clamp(volume, 0.0f, 1.0f);
        ApplyFamily(channel);
    }

    void SetMute(AudioChannel channel, bool mute) override {
        if (!IsMain(channel)) return;
        m_Slots[static_cast<size_t>(channel)].mute = mute;
        ApplyFamily(channel);
    }

    void SetMasterVolume(float volume) override {
        m_Master = std::clamp(volume, 0.0f, 1.0f);
        for (size_t i = 0; i < m_Slots.size(); ++i) Apply(static_cast<int>(i));
    }

    bool IsPlaying(AudioChannel channel) const override {
        if (!IsMain(channel)) return false;
        if (Mixer()->Playing(channel)) return true;
        for (size_t i = 0; i < m_Slots.size(); ++i)
            if (m_Slots[i].role == Role::OneShot && m_Slots[i].owner == channel &&
                Mixer()->Playing(static_cast<int>(i)))
                return true;
        return false;
    }

private:
    enum class Role { Free, Main, OneShot };
    struct Slot {
        Role role = Role::Free;
        int owner = -1;  // the main channel whose volume and mute apply
        float volume = 1;
        float scale = 1;
        bool mute = false;
    };

    bool IsMain(AudioChannel c) const {
        return c >= 0 && static_cast<size_t>(c) < m_Slots.size() &&
               m_Slots[static_cast<size_t>(c)].role == Role::Main;
    }

    void Grow() {
        size_t now = m_Slots.size() + kChannelGrowth;
        // AllocateChannels takes the total, not the number to add; it has to equal the slot count
        // for the indexes to match.
        Mixer()->AllocateChannels(static_cast<int>(now));
        m_Slots.resize(now);
    }

    // A channel neither kept by a source nor still sounding a one-shot.
    int FreeChannel() {
        // The lowest usable index wins. Nothing reports the end of a one-shot, so its slot is
        // found to be reusable only here, by asking the mixer.
        for (size_t i = 0; i < m_Slots.size(); ++i) {
            Slot& s = m_Slots[i];
            // Kept even while silent, or the source's next Play would cut off a sound that is not
            // its own.
            if (s.role == Role::Main) continue;
            if (s.role == Role::OneShot && Mixer()->Playing(static_cast<int>(i))) continue;
            s = Slot{};
            return static_cast<int>(i);
        }
        // All taken: with slots 0 to 15 in use, growing adds 16 to 31 and 16 is returned.
        size_t first = m_Slots.size();
        Grow();
        return static_cast<int>(first);
    }

    void Apply(int c) {
        const Slot& s = m_Slots[static_cast<size_t>(c)];
        float volume = 0;
        if (s.role == Role::Main) {
            volume = s.mute ? 0 : s.volume * m_Master;
        } else if (s.role == Role::OneShot && IsMain(s.owner)) {
            const Slot& owner = m_Slots[static_cast<size_t>(s.owner)];
            volume = owner.mute ? 0 : owner.volume * s.scale * m_Master;
        }
        // Clamped after multiplying, so a scale above 1 can make up for a low owner volume. Owner
        // 0.25, scale 3 and master 1 give 0.75; times 128 plus 0.5 is 96.5, cut to 96. The 0.5
        // rounds to the nearest step.
        Mixer()->Volume(c, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f));
    }

    void ApplyFamily(AudioChannel channel) {
        for (size_t i = 0; i < m_Slots.size(); ++i)
            if (static_cast<int>(i) == channel ||
                (m_Slots[i].role == Role::OneShot && m_Slots[i].owner == channel))
                Apply(static_cast<int>(i));
    }

    Mix_Chunk* ChunkOf(const AudioClip& clip) {
        auto* cached = static_cast<CachedChunk*>(clip.BackendData());
        // Also taken for a clip that failed on this device: its chunk is null and comes back
        // without another try.
        if (cached && cached->device == m_Device) return cached->chunk;
        auto fresh = std::make_shared<CachedChunk>();
        fresh->device = m_Device;
        const auto& bytes = clip.Bytes();
        if (!bytes.empty()) {
            SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
            // The 1 makes the mixer close rw, whether decoding works or not.
            fresh->chunk = rw ? Mixer()->LoadWAV_RW(rw, 1) : nullptr;
        }
        // Kept also when decoding failed, so a broken clip is reported once.
        if (!fresh->chunk)
            Log::Warning(std::string("Audio: cannot decode clip '") + clip.Name() +
                         "': " + SDL_GetError());
        Mix_Chunk* chunk = fresh->chunk;
        clip.SetBackendData(std::move(fresh));
        return chunk;
    }

    uint64_t m_Device;
    std::vector<Slot> m_Slots;
    float m_Master = 1;
};

}  // namespace

std::unique_ptr<AudioBackend> CreateSdlMixerBackend() {
    std::string why;
    if (!MachineMayHaveSound(SoundSystemView::Machine(), &why)) {
        Log::Warning("Audio: " + why + " on this machine");
        return nullptr;
    }
    if (!Mixer()) return nullptr;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("Audio: no sound system (") + SDL_GetError() + ")");
        return nullptr;
    }
    Mixer()->Init(MIX_INIT_OGG);
    if (Mixer()->OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::Warning(std::string("Audio: the sound device did not open (") + SDL_GetError() + ")");
        // Pairs with Init and SDL_InitSubSystem above; with no backend object made, no destructor
        // would do it.
        Mixer()->Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // Counting up from 1 gives each device its own number, so chunks cached for a closed one do
    // not match.
    return std::make_unique<SdlMixerBackend>(++g_DeviceCounter);
}

}  // namespace tessaly
