// Level 40, a hidden chat level, played through on the built packs: the porch swing in bubbles
// from the first line, the crickets twice on the bottom narration, the pair asleep behind the
// fade and the tap on the dark scene; the narration's handler held once, so each of its
// "ClickTrigger" lines moves the bubbles on by one line.

#include "levels/Level40.h"
#include "tests/levels/LevelPlayFixture.h"

namespace tessaly::testing {
namespace {

class Level40PlayTest : public LevelPlayTest {
protected:
    void Start() {
        SaveBefore(AppConst::GameGlobalFile, AppConst::KeyLevelNow, "39");
        SaveBefore(AppConst::GameGlobalFile, "L40", "True");
        GameDataManager::Reset();
        Boot();
        m_Level40 = dynamic_cast<Level40*>(Open(40));
        ASSERT_TRUE(m_Level40);
        SetSceneTaps({"ClickTrigger", "BlackMask"});
    }
    // Taps on until the line number reaches line (it is shown), at most a few dozen taps.
    void TapUntilLine(int line) {
        for (int tap = 0; tap < 60 && LevelBase::chatNumber < line; ++tap) {
            if (GameObject* area = TapArea()) Tap(*area);
            Wait(0.3);
        }
        ASSERT_EQ(LevelBase::chatNumber, line);
    }

    Ref<Level40> m_Level40;
};

TEST_F(Level40PlayTest, TheFriendsFallAsleepAndTheTapOnTheDarkWins) {
    Start();
    EXPECT_EQ(Global(AppConst::KeyBattery), "90");
    // Leo's first line grows at once in his bubble.
    Wait(0.3);
    EXPECT_EQ(m_Level40->Chat().currentRoleID, 8);
    EXPECT_FLOAT_EQ(m_Level40->chatBG[8]->LocalScale().x, 1.0f);
    TapUntilLine(1017);
    // The "Success" line: 2 s, the fade, both asleep; the dark scene takes the tap 4 s in.
    EXPECT_FALSE(Ended());
    EXPECT_FALSE(Tappable(m_Level40->blackMask->GetGameObject()));
    Wait(4.1);
    EXPECT_TRUE(m_Level40->role2Sleep->ActiveSelf());
    EXPECT_TRUE(m_Level40->role8Sleep->ActiveSelf());
    EXPECT_FALSE(m_Level40->role2Sit->ActiveSelf());
    EXPECT_FLOAT_EQ(m_Level40->chatBG[2]->LocalScale().x, 0.0f) << "the last bubble is gone";
    ASSERT_TRUE(TapScene("BlackMask"));
    ASSERT_TRUE(Ended());
    // The banner of a first win, then the result 4.5 s and 1 s later.
    Wait(5.2);
    EXPECT_EQ(ResultsShown(), 0u);
    EXPECT_EQ(ExpectOneResult(0.6), true);
    ExpectEndingSaved("L40", 0, 1);
    EXPECT_EQ(Global(AppConst::KeyBattery), "95");
    EXPECT_EQ(Global(AppConst::KeyLevelNow), "39") << "a hidden level unlocks nothing";
}

TEST_F(Level40PlayTest, EachCricketsNarrationHandsBackOneLine) {
    Start();
    TapUntilLine(1015);  // the second narration's last line
    for (int tap = 0; tap < 20 && LevelBase::chatNumber == 1015; ++tap) {
        if (GameObject* area = TapArea()) Tap(*area);
        Wait(0.3);
    }
    Wait(1.5);  // the panel fades and hands the line to the level
    EXPECT_EQ(LevelBase::chatNumber, 1016) << "one line on, not two";
    EXPECT_EQ(m_Level40->bottomAside->afterChat.Count(), 1u);
    EXPECT_FALSE(m_Level40->blackMask->RaycastTarget());
}

}  // namespace
}  // namespace tessaly::testing
