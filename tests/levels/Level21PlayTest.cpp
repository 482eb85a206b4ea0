// Level 21 played through to each of its endings on the built packs.

#include "levels/Level21.h"
#include "tests/levels/ChatRouteTest.h"

namespace tessaly::testing {
namespace {

class Level21PlayTest : public ChatLevelTest<Level21, 21> {
protected:
    Level21PlayTest() : ChatLevelTest({"ClickTrigger"}) {}
    // Plays until the chat stands on line n with its tap area free.
    bool PlayToLine(int n) {
        for (int i = 0; i < 200; ++i) {
            if (LevelBase::chatNumber == n && TapArea()) return true;
            if (GameObject* area = TapArea()) {
                Tap(*area);
                Wait(0.1);
            } else {
                Wait(0.1);
            }
        }
        return false;
    }
};

class Level21RouteTest : public ChatRouteTest<Level21PlayTest> {};

TEST_P(Level21RouteTest, EndsWithItsAchievementBatteryAndResult) {
    ASSERT_TRUE(PlayRoute());
    ExpectRouteEnd();
}

INSTANTIATE_TEST_SUITE_P(Endings, Level21RouteTest,
                         ::testing::Values(ChatRoute{"CalmFace", {0, 0}, 0},
                                           ChatRoute{"Scream", {1}, 1},
                                           ChatRoute{"ScreamAndRun", {0, 1}, 1},
                                           ChatRoute{"UnderTheSofa", {2}, 2},
                                           ChatRoute{"Cartoons", {3}, -1}),
                         RouteName());

// The opening's last bubble leaves speaker and layer unknown: Mia's first line opens beside
// Pip's thought, which stays.
TEST_F(Level21PlayTest, TheFirstThoughtStaysWhenMiaFirstSpeaks) {
    Level21* level = Start();
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(PlayToLine(1004));
    Wait(0.3);
    RectTransform* thought = level->Chat().BubbleOf(1, 0);
    ASSERT_NE(thought, nullptr);
    EXPECT_EQ(thought->LocalScale().x, 1.0f);
    ASSERT_TRUE(TapScene("ClickTrigger", 0.3));
    EXPECT_EQ(LevelBase::chatNumber, 1005);
    EXPECT_EQ(thought->LocalScale().x, 1.0f);
}

// Ned's walk for popcorn takes the tap away; the line after his return comes 4.1 s after the
// tap, once.
TEST_F(Level21PlayTest, NedWalksOutAndBackBeforeTheNextLine) {
    Level21* level = Start();
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(PlayToLine(1008));
    ASSERT_TRUE(TapScene("ClickTrigger", 0.05));
    EXPECT_FALSE(Catches(level->clickTrigger.Get())) << "no tap during the walk";
    Wait(2.0);
    EXPECT_LT(level->role1->AnchoredPosition().x, -700.0f);
    EXPECT_EQ(LevelBase::chatNumber, 1008);
    Wait(2.2);
    EXPECT_EQ(LevelBase::chatNumber, 1009);
    EXPECT_EQ(level->role1->AnchoredPosition().x, 0.0f);
}

// The film's narration opened twice keeps one subscription: each of its lines reaches the level
// once.
TEST_F(Level21PlayTest, TheBottomNarrationOpenedTwiceHandsEachLineOnce) {
    Level21* level = Start();
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(PlayToLine(1010));
    for (int i = 0; i < 2; ++i) {
        LevelBase::chatNumber = 1010;
        level->AfterChat();
        Wait(0.2);
    }
    ASSERT_NE(level->bottomAside.Get(), nullptr);
    EXPECT_EQ(level->bottomAside->afterChat.Count(), 1u);
    ASSERT_TRUE(PlayTo({0, 0}));
    ExpectEndingSaved("L21", 0);
}

}  // namespace
}  // namespace tessaly::testing
