/*
 * Drives AudioSource components through a World and reads the outcome back from a recording
 * backend that needs no audio hardware. The fixture installs that backend before it creates the
 * source; a test then calls the source, steps simulated time where a clip's length matters, and
 * checks the records, the audible clip names or the channel state. Two further tests go through
 * Audio::OpenDevice instead, with SDL_AUDIODRIVER steering which driver SDL picks.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "engine/assets/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "tests/support/LogCapture.h"

namespace tessaly {
namespace {

// A silent 16-bit mono PCM WAV of the given length.
std::shared_ptr<AudioClip> Wav(const std::string& name, float seconds) {
    const uint32_t rate = 8000;
    uint32_t samples = static_cast<uint32_t>(seconds * rate);
    // Two bytes a sample: 2.0 s gives 16000 samples and 32000 data bytes, 0.25 s gives 2000 and
    // 4000.
    uint32_t dataBytes = samples * 2;
    std::vector<uint8_t> b;
    // Integers go in with the host's byte order. WAV fields are little-endian, so the header
    // relies on a little-endian host.
    auto put = [&b](const void* p, size_t n) {
        b.insert(b.end(), static_cast<const uint8_t*>(p), static_cast<const uint8_t*>(p) + n);
    };
    auto u32 = [&put](uint32_t v) { put(&v, 4); };
    auto u16 = [&put](uint16_t v) { put(&v, 2); };
    // The RIFF size counts all that follows its own 8 bytes: 4 for the WAVE tag, 24 for the fmt
    // chunk and 8 for the data header make 36, plus the samples.
    put("RIFF", 4), u32(36 + dataBytes), put("WAVE", 4);
    // A 16-byte format body: PCM, one channel, the rate, bytes per second (8000 * 2 = 16000),
    // bytes per sample frame, bits per sample.
    put("fmt ", 4), u32(16), u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
    put("data", 4), u32(dataBytes);
    // Zero is the rest level of signed 16-bit samples, which makes the clip silent.
    b.resize(b.size() + dataBytes, 0);
    return AudioClip::FromBytes(name, std::move(b));
}

class AudioSourceTest : public ::testing::Test {
protected:
    // Members initialise in declaration order, so the world exists before the backend is
    // installed, and both exist before this body creates the object and its source.
    AudioSourceTest() : m_Null(NullAudioBackend::Install()) {
        m_Object = GameObject::Create("Sound");
        m_Source = m_Object->AddComponent<AudioSource>();
    }

    World m_World;
    NullAudioBackend& m_Null;
    GameObject* m_Object = nullptr;
    AudioSource* m_Source = nullptr;
    std::shared_ptr<AudioClip> m_Music = Wav("music", 2.0f);
    std::shared_ptr<AudioClip> m_Click = Wav("click", 0.25f);
};

TEST_F(AudioSourceTest, OneShotLayersOverALoopingClipAndEndsAlone) {
    m_Source->SetClip(m_Music);
    m_Source->SetLoop(true);
    m_Source->Play();
    m_Source->PlayOneShot(m_Click, 0.5f);

    AudioChannel ch = m_Source->Channel();
    // Only the last two records are compared, so whatever was recorded before the two play calls
    // does not matter.
    const auto& r = m_Null.Records();
    ASSERT_GE(r.size(), 2u);
    EXPECT_EQ(r[r.size() - 2].kind, AudioRecord::Kind::Play);
    EXPECT_EQ(r[r.size() - 2].clip, "music");
    EXPECT_TRUE(r[r.size() - 2].flag);
    EXPECT_EQ(r.back().kind, AudioRecord::Kind::OneShot);
    EXPECT_EQ(r.back().clip, "click");
    EXPECT_FLOAT_EQ(r.back().value, 0.5f);
    EXPECT_EQ(m_Null.Audible(ch), (std::vector<std::string>{"music", "click"}));

    // Past the one-shot's end and the music's own length: only the looping clip is left.
    for (int i = 0; i < 180; ++i) m_World.Step(1.0 / 60);
    // 180 steps of 1/60 s make 3 s, against 0.25 s for the click and 2 s for the music.
    EXPECT_EQ(m_Null.Audible(ch), (std::vector<std::string>{"music"}));
    EXPECT_TRUE(m_Source->IsPlaying());

    m_Source->Stop();
    EXPECT_FALSE(m_Source->IsPlaying());
    EXPECT_TRUE(m_Null.Audible(ch).empty());
}

// No clip is set here, so IsPlaying can be true only because of the one-shots.
TEST_F(AudioSourceTest, StopCutsOneShotsToo) {
    m_Source->PlayOneShot(m_Click);
    m_Source->PlayOneShot(m_Click);
    EXPECT_TRUE(m_Source->IsPlaying());
    m_Source->Stop();
    EXPECT_FALSE(m_Source->IsPlaying());
}

TEST_F(AudioSourceTest, MuteSilencesButKeepsPlayingAndVolume) {
    m_Source->SetClip(m_Music);
    m_Source->SetLoop(true);
    m_Source->SetVolume(0.6f);
    m_Source->Play();
    AudioChannel ch = m_Source->Channel();

    m_Source->SetMute(true);
    m_Source->PlayOneShot(m_Click);
    EXPECT_TRUE(m_Source->IsPlaying());
    EXPECT_TRUE(m_Null.Audible(ch).empty());
    // A muted one-shot still reaches the backend; mute hides it from Audible but does not drop it.
    EXPECT_EQ(m_Null.Records().back().kind, AudioRecord::Kind::OneShot);

    // 0.1 s is shorter than the 0.25 s click, so the click still has time left when the mute is
    // lifted and must be heard again.
    m_World.Step(0.1);
    m_Source->SetMute(false);
    EXPECT_EQ(m_Null.Audible(ch), (std::vector<std::string>{"music", "click"}));
    EXPECT_FLOAT_EQ(m_Null.Channel(ch)->volume, 0.6f);
    EXPECT_FLOAT_EQ(m_Source->Volume(), 0.6f);
    // Neither mute nor unmute restarted the music.
    int plays = 0;
    // Each comparison adds 0 or 1. One-shots have a kind of their own, so the click is not
    // counted.
    for (const auto& rec : m_Null.Records()) plays += rec.kind == AudioRecord::Kind::Play;
    EXPECT_EQ(plays, 1);
}

// Mute comes before the clip and before Play, so the source has to carry the setting over to the
// channel it plays on.
TEST_F(AudioSourceTest, MuteSetBeforeTheChannelOpensStillApplies) {
    m_Source->SetMute(true);
    m_Source->SetClip(m_Music);
    m_Source->Play();
    EXPECT_TRUE(m_Null.Channel(m_Source->Channel())->mute);
    EXPECT_TRUE(m_Null.Audible(m_Source->Channel()).empty());
}

TEST_F(AudioSourceTest, ClipPlayedOnceEndsWithItsLengthLoopingOneGoesOn) {
    struct Case {
        bool loop;
        bool playingAfter;
    };
    for (Case c : {Case{false, false}, Case{true, true}}) {
        m_Source->SetClip(m_Click);
        m_Source->SetLoop(c.loop);
        m_Source->Play();
        EXPECT_TRUE(m_Source->IsPlaying()) << c.loop;
        // 30 steps make 0.5 s, twice the length of the click: enough for a single pass to end and
        // for a loop to have started over.
        for (int i = 0; i < 30; ++i) m_World.Step(1.0 / 60);
        EXPECT_EQ(m_Source->IsPlaying(), c.playingAfter) << c.loop;
        // Ends the looping case and leaves the source stopped before the next case sets it up
        // again.
        m_Source->Stop();
    }
}

TEST_F(AudioSourceTest, PlayWithoutClipDoesNothing) {
    m_Source->Play();
    m_Source->PlayOneShot(nullptr);
    EXPECT_FALSE(m_Source->IsPlaying());
    // Records of other kinds are allowed; only the two that start a sound are ruled out.
    for (const auto& rec : m_Null.Records()) {
        EXPECT_NE(rec.kind, AudioRecord::Kind::Play);
        EXPECT_NE(rec.kind, AudioRecord::Kind::OneShot);
    }
}

TEST_F(AudioSourceTest, DisablingStopsAndDestroyingClosesTheChannel) {
    m_Source->SetClip(m_Music);
    m_Source->SetLoop(true);
    m_Source->Play();
    // The channel is kept in a local because the source can no longer be asked for it once the
    // object is destroyed.
    AudioChannel ch = m_Source->Channel();
    m_Object->SetActive(false);
    EXPECT_FALSE(m_Null.IsPlaying(ch));
    m_Object->SetActive(true);

    GameObject::Destroy(m_Object);
    // Destroy is deferred to a step. A step of zero length carries it out without moving time on.
    m_World.Step(0);
    EXPECT_EQ(m_Null.Channel(ch), nullptr);
    EXPECT_EQ(m_Null.OpenChannels(), 0u);
}

TEST_F(AudioSourceTest, ANewBackendGetsAFreshChannelWithTheSourceSettings) {
    m_Source->SetVolume(0.3f);
    m_Source->SetMute(true);
    m_Source->SetClip(m_Music);
    m_Source->Play();
    // m_Null still refers to the first backend, so the checks below go through next. Nothing has
    // been started on the new one yet, hence IsPlaying is false until Play is called again.
    NullAudioBackend& next = NullAudioBackend::Install();
    EXPECT_FALSE(m_Source->IsPlaying());
    m_Source->Play();
    const auto* state = next.Channel(m_Source->Channel());
    ASSERT_NE(state, nullptr);
    EXPECT_FLOAT_EQ(state->volume, 0.3f);
    EXPECT_TRUE(state->mute);
    EXPECT_TRUE(m_Source->IsPlaying());
}

TEST_F(AudioSourceTest, ListenerVolumeReachesTheBackend) {
    // The listener volume is set through a static call and not on the source. The later call with
    // 1.0 is both the second half of the check and the return to full volume for tests that
    // follow.
    AudioListener::SetVolume(0.0f);
    m_Source->SetClip(m_Music);
    m_Source->Play();
    EXPECT_TRUE(m_Null.Audible(m_Source->Channel()).empty());
    AudioListener::SetVolume(1.0f);
    EXPECT_EQ(m_Null.Audible(m_Source->Channel()), (std::vector<std::string>{"music"}));
}

// The real mixer on SDL's dummy driver: no sound card needed.
TEST(SdlMixerBackendTest, PlaysStopsAndLayersOnTheDummyDevice) {
    // Has to be set before OpenDevice, because SDL looks at the variable when its audio starts.
    // The 1 replaces a value already in the environment.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Audio::OpenDevice(false);
    ASSERT_STREQ(Audio::Backend().Name(), "SDL2_mixer");
    {
        // The inner scope makes the world and its source go away before CloseDevice is called.
        World world;
        GameObject* go = GameObject::Create("Sound");
        auto* source = go->AddComponent<AudioSource>();
        auto music = Wav("music", 2.0f);
        source->SetClip(music);
        source->SetLoop(true);
        source->Play();
        // The clip is a temporary, so the test itself keeps no reference to it while it sounds.
        source->PlayOneShot(Wav("click", 1.0f));
        source->SetMute(true);
        EXPECT_TRUE(source->IsPlaying());
        source->Stop();
        EXPECT_FALSE(source->IsPlaying());
        // A clip that is not a sound file is refused with a log line, once.
        testing::LogCapture log;
        source->SetClip(AudioClip::FromBytes("broken", {1, 2, 3}));
        // Two attempts with the same broken clip must give one warning in total, and neither may
        // leave the source playing.
        source->Play();
        source->Play();
        EXPECT_EQ(log.Count(LogKind::Warning), 1u);
        EXPECT_FALSE(source->IsPlaying());
    }
    Audio::CloseDevice();
    unsetenv("SDL_AUDIODRIVER");
}

TEST(AudioDeviceTest, AFailedDeviceFallsBackToTheNullBackendWithALogLine) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    testing::LogCapture log;
    Audio::OpenDevice(false);
    EXPECT_STREQ(Audio::Backend().Name(), "null");
    EXPECT_TRUE(log.Has(LogKind::Warning, "without sound"));
    unsetenv("SDL_AUDIODRIVER");

    // The variable is gone by now, so the null backend here comes from the argument and not from a
    // failed driver.
    Audio::OpenDevice(true);
    EXPECT_STREQ(Audio::Backend().Name(), "null");
}

}  // namespace
}  // namespace tessaly
