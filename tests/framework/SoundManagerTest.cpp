/*
 * Drives the sound manager through the null audio backend and checks what it plays, what can be
 * heard and what it saves. The fixture writes and loads the packs first, because the clips come
 * from the sounds pack, and only then initialises the manager. Two kinds of evidence are used: the
 * backend's list of records tells which plays happened, while a channel's audible clips, mute flag
 * and volume tell its present state. Saved volumes are read back through the game data store.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "framework/AppConst.h"
#include "framework/SoundManager.h"
#include "tests/framework/ScreenFixture.h"

namespace tessaly {
namespace {

class SoundManagerTest : public testing::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        Start();
        m_Sound = SoundManager::Instance();
        m_Sound->Init();
        // Drops whatever start-up recorded, so that the counts below cover only what a test body
        // does.
        m_Audio->ClearRecords();
    }
    // Counts records of kind Play on the channel of this source. One-shots carry another kind and
    // are left out.
    size_t PlaysOn(AudioSource* source) const {
        AudioChannel c = source->Channel();
        return static_cast<size_t>(std::count_if(
            m_Audio->Records().begin(), m_Audio->Records().end(), [c](const AudioRecord& r) {
                return r.channel == c && r.kind == AudioRecord::Kind::Play;
            }));
    }
    // The fallback is not a number, so a key that was never saved fails a comparison with "0"
    // instead of passing as one.
    std::string Saved(const char* key) const {
        return GameDataManager::GetSerializeData(AppConst::GameGlobalFile, key, "(absent)");
    }
    SoundManager* m_Sound = nullptr;
};

TEST_F(SoundManagerTest, MusicOfThePlayingClipIsNotRestarted) {
    m_Sound->PlayBGM(SoundName::bgm_main);
    m_Sound->PlayBGM(SoundName::bgm_main);
    EXPECT_EQ(PlaysOn(m_Sound->BGMSource()), 1u);
    EXPECT_TRUE(m_Sound->BGMSource()->Loop());
    // The counts go 1, 2, 3: going back to bgm_main plays it again, so only the clip playing now
    // is skipped, not one heard earlier.
    m_Sound->PlayBGM(SoundName::effect_guqin);
    EXPECT_EQ(PlaysOn(m_Sound->BGMSource()), 2u);
    EXPECT_EQ(m_Audio->Audible(m_Sound->BGMSource()->Channel()),
              std::vector<std::string>{"effect_guqin"});
    m_Sound->PlayBGM(SoundName::bgm_main);
    EXPECT_EQ(PlaysOn(m_Sound->BGMSource()), 3u);
}

TEST_F(SoundManagerTest, MuteLeavesTheVoiceAndKeepsVolumes) {
    m_Sound->SetVolumeVoice(true);
    m_Sound->PlayBGM(SoundName::bgm_main);
    m_Sound->PlayEffect(SoundName::effect_hit, true);
    m_Sound->PlayVoice(m_Sound->GetClip(SoundName::effect_uiclick));
    m_Sound->Mute(true);
    EXPECT_TRUE(m_Audio->Audible(m_Sound->BGMSource()->Channel()).empty());
    EXPECT_TRUE(m_Audio->Audible(m_Sound->EffectLoopSource()->Channel()).empty());
    // Nothing plays on this source, so an empty audible list would prove nothing; the mute flag is
    // read instead.
    EXPECT_TRUE(m_Audio->Channel(m_Sound->EffectSource()->Channel())->mute);
    EXPECT_EQ(m_Audio->Audible(m_Sound->VoiceSource()->Channel()),
              std::vector<std::string>{"effect_uiclick"});
    // No play call follows, so hearing the same clips again shows that muting silenced them
    // without stopping them.
    m_Sound->Mute(false);
    EXPECT_EQ(m_Audio->Audible(m_Sound->BGMSource()->Channel()),
              std::vector<std::string>{"bgm_main"});
    EXPECT_EQ(m_Audio->Audible(m_Sound->EffectLoopSource()->Channel()),
              std::vector<std::string>{"effect_hit"});
    EXPECT_FLOAT_EQ(m_Sound->BGMSource()->Volume(), 1);
}

TEST_F(SoundManagerTest, EffectVolumeZeroIsSavedAndReadAtTheNextStart) {
    m_Sound->SetVolumeVoice(true);
    m_Sound->SetVolumeEffect(0);
    EXPECT_EQ(Saved(AppConst::KeySoundEffect), "0");
    // The effect volume reaches the voice source too, although the voice has a saved key of its
    // own.
    for (AudioSource* s :
         {m_Sound->EffectSource(), m_Sound->EffectLoopSource(), m_Sound->VoiceSource()})
        EXPECT_FLOAT_EQ(s->Volume(), 0);
    EXPECT_FLOAT_EQ(m_Sound->BGMSource()->Volume(), 1);
    m_Sound->SetVolumeBGM(0.5f);
    EXPECT_EQ(Saved(AppConst::KeySoundBGM), "0.5");

    // The next start: effects from "SoundEffect", the voice from "SoundVoice".
    m_Sound->Init();
    EXPECT_FLOAT_EQ(m_Sound->EffectSource()->Volume(), 0);
    EXPECT_FLOAT_EQ(m_Sound->EffectLoopSource()->Volume(), 0);
    EXPECT_FLOAT_EQ(m_Sound->VoiceSource()->Volume(), 1);
    EXPECT_FLOAT_EQ(m_Sound->BGMSource()->Volume(), 0.5f);
}

TEST_F(SoundManagerTest, EffectsLayerAndInterruptingDoesNotOverruleTheVolume) {
    m_Sound->PlayEffect(SoundName::effect_hit);
    m_Sound->PlayEffect(SoundName::effect_uiclick);
    // Sorted so that the check depends on which clips sound together and not on their order.
    auto audible = m_Audio->Audible(m_Sound->EffectSource()->Channel());
    std::sort(audible.begin(), audible.end());
    EXPECT_EQ(audible, (std::vector<std::string>{"effect_hit", "effect_uiclick"}));
    m_Sound->SetVolumeEffect(0);
    // The 1.0 given with this call must not lift the source from the 0 set just before.
    m_Sound->PlayEffect(SoundName::effect_hit, 1.0f, true);
    EXPECT_FLOAT_EQ(m_Sound->EffectSource()->Volume(), 0);
    m_Sound->StopEffect();
    EXPECT_FALSE(m_Sound->EffectSource()->IsPlaying());
}

TEST_F(SoundManagerTest, TheLoopFlagDecidesAndMissingClipsAreAskedOnce) {
    // With a bool as second argument the effect goes to the looping source even when it is false;
    // the flag sets only whether it repeats.
    m_Sound->PlayEffect(SoundName::effect_hit, false);
    EXPECT_FALSE(m_Sound->EffectLoopSource()->Loop());
    m_Sound->PlayEffect(SoundName::effect_hit, true);
    EXPECT_TRUE(m_Sound->EffectLoopSource()->Loop());
    m_Sound->StopEffectLoop();
    EXPECT_FALSE(m_Sound->EffectLoopSource()->IsPlaying());

    m_Sound->PlayEffect(SoundName::effect_alarm);
    // The fixture's pack has no such clip. The entry must be tested before the next line, because
    // operator[] would itself insert a null one.
    ASSERT_TRUE(m_Sound->m_ACDic.contains(SoundName::effect_alarm));
    EXPECT_EQ(m_Sound->m_ACDic[SoundName::effect_alarm], nullptr);
    EXPECT_TRUE(m_Audio->Audible(m_Sound->EffectSource()->Channel()).empty());
    EXPECT_EQ(SoundNameText(SoundName::effect_move), "effect_move");
    // Holds only while effect_move has the highest value; a sound added after it must take its
    // place here.
    EXPECT_EQ(static_cast<int>(SoundName::effect_move), kSoundNameCount - 1);
}

}  // namespace
}  // namespace tessaly
