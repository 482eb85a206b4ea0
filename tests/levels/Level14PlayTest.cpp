// Level 14 played through to each of its endings on the built packs.

#include "levels/Level14.h"
#include "tests/levels/LevelPlayFixture.h"

namespace tessaly::testing {
namespace {

class Level14PlayTest : public LevelPlayTest {
protected:
    Level14* Start() { return LevelPlayTest::Start<Level14>(14); }
};

struct Route {
    const char* name;
    std::vector<int> choices;
    int ending;  // the achievement won; -1 for the failure without one
};

class Level14RouteTest : public Level14PlayTest, public ::testing::WithParamInterface<Route> {};

TEST_P(Level14RouteTest, EndsWithItsAchievementBatteryAndResult) {
    const Route& route = GetParam();
    Ref<Level14> level = Start();
    ASSERT_TRUE(level);
    EXPECT_EQ(Global(AppConst::KeyBattery), "90");
    ASSERT_TRUE(PlayTo(route.choices));
    ExpectEndingSaved("L14", route.ending);
    const bool success = route.ending == 0;
    EXPECT_EQ(Global(AppConst::KeyBattery), success ? "95" : "90");
    // The scales open the narration twice ("Aside1", then "Judge"): one subscription.
    if (CenterAside* centre = level ? level->centerAside.Get() : nullptr) {
        EXPECT_EQ(centre->afterChat.Count(), 1u);
    }
    EXPECT_EQ(ExpectOneResult(), success);
    EXPECT_EQ(Global(AppConst::KeyLevelNow), success ? "15" : "14");
}

INSTANTIATE_TEST_SUITE_P(Endings, Level14RouteTest,
                         ::testing::Values(Route{"TinyClass", {1}, 0}, Route{"GiantClass", {0}, 1},
                                           Route{"BikePump", {2}, 2}, Route{"GoHome", {3}, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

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
