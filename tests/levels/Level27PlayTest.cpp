// Level 27 played through to each of its endings on the built packs: Grandpa Hob's arrival in
// the bottom narration, the choice cut to a week later, the two-line jump.

#include "levels/Level27.h"
#include "tests/levels/ChatRouteTest.h"

namespace tessaly::testing {
namespace {

class Level27PlayTest : public ChatLevelTest<Level27, 27> {};

class Level27RouteTest : public ChatRouteTest<Level27PlayTest> {};

TEST_P(Level27RouteTest, EndsWithItsAchievementBatteryAndResult) {
    ASSERT_TRUE(PlayRoute());
    ExpectChatRouteEnd();
}

INSTANTIATE_TEST_SUITE_P(Endings, Level27RouteTest,
                         ::testing::Values(ChatRoute{"AManOfTaste", {0}, 0},
                                           ChatRoute{"UnderTheBed", {1}, 1},
                                           ChatRoute{"TummySomersaults", {2}, 2},
                                           ChatRoute{"EelPie", {3}, 2}),
                         RouteName());

// The choice "Cut" reaches AfterChoice with its id and then without: one cut, whose goto line
// shows once, 3 s on, and the next tap moves one line.
TEST_F(Level27PlayTest, TheCutChoiceCutsOnceToItsGotoLine) {
    Ref<Level27> level = Start();
    ASSERT_TRUE(level);
    bool cut = false;
    auto special = [&] {
        if (cut || !level || LevelBase::chatNumber != 1020) return false;
        cut = true;
        level->AfterChoice("");  // a further call without id changes nothing
        Wait(3.2);
        EXPECT_EQ(LevelBase::chatNumber, 1020) << "the goto line shows once";
        return false;
    };
    ASSERT_TRUE(PlayTo({1}, special));
    EXPECT_TRUE(cut);
    EXPECT_EQ(LevelBase::chatNumber, 1022);
}

}  // namespace
}  // namespace tessaly::testing
