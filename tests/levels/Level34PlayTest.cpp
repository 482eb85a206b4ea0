// Level 34 played through to each of its endings on the built packs: Leo's messages on the
// phone, the gallery, Leo keeled over by a price, Auntie Fern off for water, the move on to the
// sculpture hall and the choice cut.

#include "levelengine/PortraitIdioms.h"
#include "levels/Level34.h"
#include "tests/levels/ChatRouteTest.h"

namespace tessaly::testing {
namespace {

class Level34PlayTest : public ChatLevelTest<Level34, 34> {};

class Level34RouteTest : public ChatRouteTest<Level34PlayTest> {};

TEST_P(Level34RouteTest, EndsWithItsAchievementBatteryAndResult) {
    ASSERT_TRUE(PlayRoute());
    ExpectChatRouteEnd();
}

INSTANTIATE_TEST_SUITE_P(Endings, Level34RouteTest,
                         ::testing::Values(ChatRoute{"ASandwichInStone", {0}, 0},
                                           ChatRoute{"OneMillionCoins", {1}, 1},
                                           ChatRoute{"WeeOo", {3}, 2},
                                           ChatRoute{"SnackBar", {2}, -1}),
                         RouteName());

// The phone's "ChangeBGToExhibition" (1007) goes on at the next line; the dialogue's, on 1023,
// at 1029. Leo keels over to -90 degrees on the line after "Role8Down".
TEST_F(Level34PlayTest, TheExhibitionChangeJumpsFromLine1023AndLeoKeelsOver) {
    Ref<Level34> level = Start();
    ASSERT_TRUE(level);
    std::vector<int> seen;
    bool fell = false;
    auto special = [&] {
        if (!level) return false;
        const int n = LevelBase::chatNumber;
        if (seen.empty() || seen.back() != n) seen.push_back(n);
        if (!fell && n == 1015) {
            fell = true;
            Wait(2.1);
            Image* leo = PortraitImage(level->setPainting.Get(), PortraitSide::kLeft, 8);
            EXPECT_TRUE(leo);
            if (leo) {
                float z = leo->Transform().LocalEulerAngles().z;
                if (z > 180) z -= 360;
                EXPECT_NEAR(z, -90, 1.0);
            }
        }
        return false;
    };
    ASSERT_TRUE(PlayTo({0}, special));
    EXPECT_TRUE(fell);
    auto at = [&](int line) { return std::find(seen.begin(), seen.end(), line) != seen.end(); };
    EXPECT_TRUE(at(1008));
    EXPECT_TRUE(at(1023));
    EXPECT_TRUE(at(1029));
    for (int skipped = 1024; skipped <= 1028; ++skipped) EXPECT_FALSE(at(skipped)) << skipped;
    ExpectChatEnding("L34", 34, 0);
}

}  // namespace
}  // namespace tessaly::testing
