// Level 29 played through to each of its endings on the built packs: Leo's messages on the
// phone after the dormitory opening, the trail, the cut to the summit (and the cut at the
// summit, which only clears), the four-line jump.

#include "levels/Level29.h"
#include "tests/levels/ChatRouteTest.h"

namespace tessaly::testing {
namespace {

class Level29PlayTest : public ChatLevelTest<Level29, 29> {
protected:
    static bool Shown(const Ref<GameObject>& go) { return go.Get() && go->ActiveSelf(); }
};

class Level29RouteTest : public ChatRouteTest<Level29PlayTest> {};

TEST_P(Level29RouteTest, EndsWithItsAchievementBatteryAndResult) {
    ASSERT_TRUE(PlayRoute());
    ExpectChatRouteEnd();
}

INSTANTIATE_TEST_SUITE_P(Endings, Level29RouteTest,
                         ::testing::Values(ChatRoute{"OnTopOfTheWorld", {0}, 0},
                                           ChatRoute{"APoliteBear", {1}, 1},
                                           ChatRoute{"StillAtTheBottom", {2}, 2},
                                           ChatRoute{"GoHome", {3}, -1}),
                         RouteName());

// The first cut (1011, on the trail) goes on to the summit; the second (1013, at the summit)
// clears the dialogue and leaves the summit standing.
TEST_F(Level29PlayTest, ACutMovesOnToTheSummitOnlyFromTheTrail) {
    Ref<Level29> level = Start();
    ASSERT_TRUE(level);
    bool trail = false, summit = false, again = false;
    auto special = [&] {
        if (!level) return false;
        const int n = LevelBase::chatNumber;
        if (!trail && n == 1007) {
            trail = true;
            EXPECT_TRUE(Shown(level->bg2));
            EXPECT_FALSE(Shown(level->bg1));
        }
        if (!summit && n == 1012) {
            summit = true;
            EXPECT_TRUE(Shown(level->bg3));
            EXPECT_FALSE(Shown(level->bg2));
        }
        if (!again && n == 1014) {
            again = true;
            EXPECT_TRUE(Shown(level->bg3)) << "the summit stays after the second cut";
            EXPECT_FALSE(Shown(level->bg2));
        }
        return false;
    };
    ASSERT_TRUE(PlayTo({0}, special));
    EXPECT_TRUE(trail && summit && again);
    ExpectChatEnding("L29", 29, 0);
}

}  // namespace
}  // namespace tessaly::testing
