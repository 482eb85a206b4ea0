// Level 43, a hidden chat level, played through on the built packs: Gus's last shift to the
// photo and its tap; the photo taking no tap before its time; the narration's handler held
// once however often it opens; the photo shown without a narration to fade.

#include "levels/Level43.h"
#include "tests/levels/LevelPlayFixture.h"

namespace tessaly::testing {
namespace {

class Level43PlayTest : public LevelPlayTest {
protected:
    void Start() {
        SaveBefore(AppConst::GameGlobalFile, AppConst::KeyLevelNow, "39");
        SaveBefore(AppConst::GameGlobalFile, "L43", "True");
        GameDataManager::Reset();
        Boot();
        m_Level43 = dynamic_cast<Level43*>(Open(43));
        ASSERT_TRUE(m_Level43);
    }
    // Taps the dialogue on until the photo shows.
    void PlayToThePhoto() {
        for (int tap = 0; tap < 200 && !m_Level43->finalBG->GetGameObject()->ActiveSelf(); ++tap) {
            if (GameObject* area = TapArea()) Tap(*area);
            Wait(0.3);
        }
        ASSERT_TRUE(m_Level43->finalBG->GetGameObject()->ActiveSelf()) << "no photo";
    }

    Ref<Level43> m_Level43;
};

TEST_F(Level43PlayTest, TheLastShiftEndsOnThePhotosTap) {
    Start();
    EXPECT_EQ(Global(AppConst::KeyBattery), "90");
    PlayToThePhoto();
    EXPECT_FALSE(Tappable(m_Level43->finalBG->GetGameObject())) << "not before 1 s";
    Wait(Level43::kPhotoTapsAfter + 0.1);
    EXPECT_EQ(m_Level43->centerAside->centerAside->GetColor().a, 0.0f) << "the narration faded";
    TapScene("FinalBG");
    ASSERT_TRUE(Ended());
    // The banner of a first win, then the result 4.5 s later.
    Wait(4.2);
    EXPECT_EQ(ResultsShown(), 0u);
    EXPECT_EQ(ExpectOneResult(0.6), true);
    ExpectEndingSaved("L43", 0, 1);
    EXPECT_EQ(Global(AppConst::KeyBattery), "95");
    EXPECT_EQ(Global(AppConst::KeyLevelNow), "39") << "a hidden level unlocks nothing";
}

TEST_F(Level43PlayTest, BothNarrationsHandTheLevelEachLineOnce) {
    Start();
    PlayToThePhoto();
    // The centre narration opened twice; the level's handler is held once.
    EXPECT_EQ(m_Level43->centerAside->afterChat.Count(), 1u);
}

TEST_F(Level43PlayTest, ThePhotoShowsWithoutANarrationToFade) {
    Start();
    ASSERT_FALSE(m_Level43->centerAside.Get());
    // The photo's line reached from the portrait dialogue, where no narration was made.
    LevelBase::chatNumber = 1016;
    m_Level43->AfterChat();
    EXPECT_TRUE(m_Level43->finalBG->GetGameObject()->ActiveSelf());
    Wait(Level43::kPhotoTapsAfter + 0.1);
    EXPECT_TRUE(m_Level43->finalBG->RaycastTarget());
}

}  // namespace
}  // namespace tessaly::testing
