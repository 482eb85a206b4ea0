// Level 20 played through to each of its endings on the built packs.

#include "levelengine/PortraitIdioms.h"
#include "levels/Level20.h"
#include "tests/levels/ChatRouteTest.h"

namespace tessaly::testing {
namespace {

class Level20PlayTest : public ChatLevelTest<Level20, 20> {
protected:
    Level20PlayTest() : ChatLevelTest({"ClickTrigger"}) {}
};

class Level20RouteTest : public ChatRouteTest<Level20PlayTest> {};

TEST_P(Level20RouteTest, EndsWithItsAchievementBatteryAndResult) {
    ASSERT_TRUE(PlayRoute());
    ExpectRouteEnd();
}

INSTANTIATE_TEST_SUITE_P(Endings, Level20RouteTest,
                         ::testing::Values(ChatRoute{"PicnicKnight", {0, 0, 0}, 0},
                                           ChatRoute{"Homework", {2}, 1},
                                           ChatRoute{"SpoonAttack", {0, 1}, 2},
                                           ChatRoute{"AllTheSandwiches", {0, 0, 1}, 2},
                                           ChatRoute{"HeadsetOff", {0, 2}, -1},
                                           ChatRoute{"WithoutAsking", {1}, -1}),
                         RouteName());

// The call comes with its id and again without: only the first moves the chat and fills the
// call picture; the goto line shows once the kitchen fills half the screen.
TEST_F(Level20PlayTest, TheCallFillsHalfTheScreenAndShowsItsGotoLineOnce) {
    Level20* level = Start();
    ASSERT_NE(level, nullptr);
    auto atCall = [&] { return LevelBase::chatNumber == 1020; };
    bool reached = false;
    auto stop = [&] {
        if (!reached && atCall()) {
            reached = true;
            Wait(1.0);
            EXPECT_EQ(LevelBase::chatNumber, 1020);
            EXPECT_FLOAT_EQ(level->bg2->FillAmount(), 0.5f);
        }
        return false;
    };
    ASSERT_TRUE(PlayTo({0, 2}, stop));
    EXPECT_TRUE(reached);
    EXPECT_FLOAT_EQ(level->bg2->FillAmount(), 0.0f) << "the hang-up empties the call picture";
}

// Mum's portrait gone before the hang-up: the call picture still empties and the dialogue goes
// on to the game.
TEST_F(Level20PlayTest, TheHangUpGoesOnWithoutMumsPortrait) {
    Level20* level = Start();
    ASSERT_NE(level, nullptr);
    bool destroyed = false;
    auto removeMum = [&] {
        if (!destroyed && LevelBase::chatNumber == 1023 &&
            DestroyPortrait(level->setPainting.Get(), PortraitSide::kRight, Level20::kCaller)) {
            destroyed = true;
            Wait(0.1);
            return true;
        }
        return false;
    };
    ASSERT_TRUE(PlayTo({0, 0, 0}, removeMum));
    EXPECT_TRUE(destroyed);
    ExpectEndingSaved("L20", 0);
}

}  // namespace
}  // namespace tessaly::testing
