// Level 38 played through to each of its endings on the built packs: Mr. Bramble on the phone,
// the hall, the ice cream shop and back, the leaves and the cut that takes Ms. Quill away.

#include "levelengine/PortraitIdioms.h"
#include "levels/Level38.h"
#include "tests/levels/ChatRouteTest.h"

namespace tessaly::testing {
namespace {

class Level38PlayTest : public ChatLevelTest<Level38, 38> {};

class Level38RouteTest : public ChatRouteTest<Level38PlayTest> {};

TEST_P(Level38RouteTest, EndsWithItsAchievementBatteryAndResult) {
    ASSERT_TRUE(PlayRoute());
    ExpectChatRouteEnd();
}

INSTANTIATE_TEST_SUITE_P(Endings, Level38RouteTest,
                         ::testing::Values(ChatRoute{"TheTastiestScience", {0}, 0},
                                           ChatRoute{"ARoundZero", {1}, 1},
                                           ChatRoute{"PinkLava", {2}, 2},
                                           ChatRoute{"MiasVolcano", {3}, -1}),
                         RouteName());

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
