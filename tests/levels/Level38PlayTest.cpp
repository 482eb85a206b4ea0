// Level 38 played through to each of its endings on the built packs: Mr. Bramble on the phone,
// the hall, the ice cream shop and back, the leaves and the cut that takes Ms. Quill away.

#include "levelengine/PortraitIdioms.h"
#include "levels/Level38.h"
#include "tests/levels/LevelPlayFixture.h"

namespace tessaly::testing {
namespace {

class Level38PlayTest : public LevelPlayTest {
protected:
    Level38* Start() { return LevelPlayTest::Start<Level38>(38); }
};

struct Route {
    const char* name;
    std::vector<int> choices;
    int ending;  // the achievement won; -1 for the failure without one
};

class Level38RouteTest : public Level38PlayTest, public ::testing::WithParamInterface<Route> {};

TEST_P(Level38RouteTest, EndsWithItsAchievementBatteryAndResult) {
    const Route& route = GetParam();
    ASSERT_NE(Start(), nullptr);
    ASSERT_TRUE(PlayTo(route.choices));
    ExpectChatEnding("L38", 38, route.ending);
}

INSTANTIATE_TEST_SUITE_P(Endings, Level38RouteTest,
                         ::testing::Values(Route{"TheTastiestScience", {0}, 0},
                                           Route{"ARoundZero", {1}, 1}, Route{"PinkLava", {2}, 2},
                                           Route{"MiasVolcano", {3}, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

// Ms. Quill's portrait is there before the cut and gone after it; the shop shows for its lines
// and is gone again back in the hall.
TEST_F(Level38PlayTest, TheCutTakesMsQuillAndTheShopComesAndGoes) {
    Ref<Level38> level = Start();
    ASSERT_TRUE(level);
    bool before = false, after = false;
    auto special = [&] {
        if (!level) return false;
        const int n = LevelBase::chatNumber;
        Image* quill = FindPortrait(level->setPainting.Get(), PortraitSide::kRight, "Role12(Clone)");
        if (n == 1007 && quill) before = true;
        if (n == 1031) after = quill == nullptr;
        return false;
    };
    ASSERT_TRUE(PlayTo({2}, special));
    EXPECT_TRUE(before);
    EXPECT_TRUE(after);
    ExpectChatEnding("L38", 38, 2);
}

TEST_F(Level38PlayTest, TheShopShowsForItsLinesOnly) {
    Ref<Level38> level = Start();
    ASSERT_TRUE(level);
    bool shopShown = false, shopHiddenAfter = false;
    auto special = [&] {
        if (!level) return false;
        const int n = LevelBase::chatNumber;
        GameObject* shop = level->bg2.Get();
        if (n == 1011 && shop && shop->ActiveSelf()) shopShown = true;
        if (n == 1015) shopHiddenAfter = shop && !shop->ActiveSelf();
        return false;
    };
    ASSERT_TRUE(PlayTo({0}, special));
    EXPECT_TRUE(shopShown);
    EXPECT_TRUE(shopHiddenAfter);
}

}  // namespace
}  // namespace tessaly::testing
