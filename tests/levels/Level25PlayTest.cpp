// Level 25 played through to each of its endings on the built packs: Mr. Bramble's messages on
// the phone, the change to the garden (once, however often it is asked for), the night watch
// in the centre narration and the eight-line jump.

#include "levels/Level25.h"
#include "tests/levels/ChatRouteTest.h"

namespace tessaly::testing {
namespace {

class Level25PlayTest : public ChatLevelTest<Level25, 25> {};

class Level25RouteTest : public ChatRouteTest<Level25PlayTest> {};

TEST_P(Level25RouteTest, EndsWithItsAchievementBatteryAndResult) {
    ASSERT_TRUE(PlayRoute());
    ExpectChatRouteEnd();
}

INSTANTIATE_TEST_SUITE_P(Endings, Level25RouteTest,
                         ::testing::Values(ChatRoute{"PricklyThieves", {0}, 0},
                                           ChatRoute{"FamilyMatters", {1}, 1},
                                           ChatRoute{"AWarmThief", {2}, 2},
                                           ChatRoute{"ShopTomatoes", {3}, -1}),
                         RouteName());

// The phone's operation line ends the chat; a second call of the change (another operation
// line reaching the phone's handler) builds no second dialogue and moves no line on.
TEST_F(Level25PlayTest, TheChangeToTheGardenRunsOnceAndStartsOneLineOn) {
    Ref<Level25> level = Start();
    ASSERT_TRUE(level);
    ASSERT_TRUE(WaitUntil(
        [&] {
            if (GameObject* area = TapArea()) Tap(*area);  // Pip's message
            return level && level->changing;
        },
        20))
        << "the phone's operation line ends the chat";
    EXPECT_EQ(LevelBase::chatNumber, 1002);
    level->ChangeBG();
    ASSERT_TRUE(WaitUntil([&] { return level && level->setPainting.Get(); }, 5));
    Wait(3);
    EXPECT_EQ(LevelBase::chatNumber, 1003) << "the dialogue starts on the line after";
    EXPECT_EQ(level->setPainting->afterChat.Count(), 1u);
    EXPECT_TRUE(level->bg2.Get() && level->bg2->ActiveSelf());
    EXPECT_FALSE(level->bg1.Get() && level->bg1->ActiveSelf());
    ASSERT_TRUE(PlayTo({0}));
    ExpectChatEnding("L25", 25, 0);
}

}  // namespace
}  // namespace tessaly::testing
