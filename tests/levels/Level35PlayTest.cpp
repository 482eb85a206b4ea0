// Level 35 played through to each of its endings on the built packs: the fade to the
// amusement park, the scare in the dark, the centre narration opened twice and Gus leaving
// under a fade that still shows its black after the scare.

#include "levels/Level35.h"
#include "tests/levels/ChatRouteTest.h"

namespace tessaly::testing {
namespace {

class Level35PlayTest : public ChatLevelTest<Level35, 35> {};

class Level35RouteTest : public ChatRouteTest<Level35PlayTest> {};

TEST_P(Level35RouteTest, EndsWithItsAchievementBatteryAndResult) {
    ASSERT_TRUE(PlayRoute());
    // The ghost scared first opens the centre narration twice: ExpectChatEnding holds it to
    // one subscription, so its ending line runs once.
    ExpectChatRouteEnd();
}

INSTANTIATE_TEST_SUITE_P(Endings, Level35RouteTest,
                         ::testing::Values(ChatRoute{"LouderThanAGhost", {0}, 0},
                                           ChatRoute{"HauntedByGuilt", {1}, 1},
                                           ChatRoute{"BannedForLife", {2}, 2},
                                           ChatRoute{"CandyFloss", {3}, -1}),
                         RouteName());

// The scare takes the black away at its end; Gus's leave (1015) after it still fades through
// black, and the dialogue goes on at the line after.
TEST_F(Level35PlayTest, AFadeAfterTheScareStillShowsItsBlack) {
    Ref<Level35> level = Start();
    ASSERT_TRUE(level);
    ASSERT_TRUE(level->boomChat.Get()) << "the shout is in the template";
    bool scared = false;
    float darkest = 0;
    auto special = [&] {
        if (!level) return false;
        Image* mask = level->blackMask.Get();
        if (LevelBase::chatNumber == 1012) scared = true;
        if (scared && LevelBase::chatNumber == 1015 && mask && mask->GetGameObject()->ActiveInHierarchy())
            darkest = std::max(darkest, mask->GetColor().a);
        return false;
    };
    ASSERT_TRUE(PlayTo({0}, special));
    EXPECT_TRUE(scared);
    EXPECT_GT(darkest, 0.9f) << "Gus's leave fades through black";
    ExpectChatEnding("L35", 35, 0);
}

}  // namespace
}  // namespace tessaly::testing
