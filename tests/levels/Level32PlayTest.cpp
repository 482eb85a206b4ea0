// Level 32 played through to each of its endings on the built packs: the street, the park,
// the shine, the centre narration at evening, the playground, and the flashback to the
// dormitory, which ends the level at the tap after its operation line.

#include "levels/Level32.h"
#include "tests/levels/ChatRouteTest.h"

namespace tessaly::testing {
namespace {

class Level32PlayTest : public ChatLevelTest<Level32, 32> {
protected:
    Level32PlayTest() : ChatLevelTest({"Dormitory/ClickTrigger"}) {}
};

class Level32RouteTest : public ChatRouteTest<Level32PlayTest> {};

TEST_P(Level32RouteTest, EndsWithItsAchievementBatteryAndResult) {
    ASSERT_TRUE(PlayRoute());
    ExpectChatRouteEnd();
}

INSTANTIATE_TEST_SUITE_P(Endings, Level32RouteTest,
                         ::testing::Values(ChatRoute{"LuckyCoin", {0}, 0},
                                           ChatRoute{"SwingChampion", {1}, 1},
                                           ChatRoute{"PuddleJumper", {2}, 2},
                                           ChatRoute{"Flashback", {3}, -1}),
                         RouteName());

// The flashback, laid over the park opaque: its first tap grows Ned's bubble, the next shows Pip's
// line with its id, and the tap after that fails the level at once without achievement.
TEST_F(Level32PlayTest, TheFlashbackFailsTheLevelAfterItsOperationLine) {
    Ref<Level32> level = Start();
    ASSERT_TRUE(level);
    bool seen = false;
    auto special = [&] {
        Level32* l = level.Get();
        GameObject* overlay = l ? l->dormitoryBG.Get() : nullptr;
        if (seen || !overlay || !overlay->ActiveInHierarchy()) return false;
        Button* b = l->clickTrigger.Get();
        if (!b || !b->Enabled()) return false;
        seen = true;
        // The room itself is seen, not the park through it.
        Image* room = overlay->GetComponent<Image>();
        EXPECT_FLOAT_EQ(room ? room->GetColor().a : 0.0f, 1.0f);
        TapScene("Dormitory/ClickTrigger");
        Wait(0.3);
        EXPECT_EQ(l->Flashback().state.currentRoleID, 1);
        TapScene("Dormitory/ClickTrigger");
        Wait(0.3);
        EXPECT_EQ(l->Flashback().state.currentRoleID, 0);
        EXPECT_EQ(LevelBase::chatNumber, 1053);
        TapScene("Dormitory/ClickTrigger");
        return false;
    };
    ASSERT_TRUE(PlayTo({3}, special));
    EXPECT_TRUE(seen);
    ExpectChatEnding("L32", 32, -1);
}

}  // namespace
}  // namespace tessaly::testing
