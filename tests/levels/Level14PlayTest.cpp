// Level 14 played through to each of its endings on the built packs.

#include "levels/Level14.h"
#include "tests/levels/ChatRouteTest.h"

namespace tessaly::testing {
namespace {

class Level14PlayTest : public ChatLevelTest<Level14, 14> {};

class Level14RouteTest : public ChatRouteTest<Level14PlayTest> {};

TEST_P(Level14RouteTest, EndsWithItsAchievementBatteryAndResult) {
    Ref<Level14> level;
    ASSERT_TRUE(PlayRoute(&level));
    ExpectRouteEnd([&] {
        // The scales open the narration twice ("Aside1", then "Judge"): one subscription.
        if (CenterAside* centre = level ? level->centerAside.Get() : nullptr) {
            EXPECT_EQ(centre->afterChat.Count(), 1u);
        }
    });
}

INSTANTIATE_TEST_SUITE_P(Endings, Level14RouteTest,
                         ::testing::Values(ChatRoute{"TinyClass", {1}, 0},
                                           ChatRoute{"GiantClass", {0}, 1},
                                           ChatRoute{"BikePump", {2}, 2},
                                           ChatRoute{"GoHome", {3}, -1}),
                         RouteName());

// The tiny class's "Small" lives with the level object: the next play judges big again.
TEST_F(Level14PlayTest, ARestartedLevelJudgesAPumpkinBigAgain) {
    Ref<Level14> level = Start();
    ASSERT_TRUE(level);
    ASSERT_TRUE(PlayTo({1}));
    EXPECT_FALSE(level->isBig);
    ASSERT_EQ(ExpectOneResult(), true);

    // The result screen's restart: a new level object.
    GameObject* restart = ShownResult()->GetGameObject()->Find("Buttons/Restart");
    ASSERT_TRUE(WaitUntil([&] { return Tappable(restart); }, 3));
    Tap(*restart);
    Wait(0.5);
    Ref<Level14> again = dynamic_cast<Level14*>(m_Game->m_LevelNow.Get());
    ASSERT_TRUE(again);
    ASSERT_NE(again.Get(), level.Get());
    m_Level = again.Get();
    EXPECT_TRUE(again->isBig);
    ASSERT_TRUE(PlayTo({0}));
    EXPECT_EQ(Info("L14A1"), "True") << "judged from the next line, as a big pumpkin";
}

}  // namespace
}  // namespace tessaly::testing
