// Level 28 played through to each of its endings on the built packs: the street, the
// supermarket, the flashback to the dormitory with its own bubbles, the centre narration
// opened by a choice, and the ice-cream parlour.

#include "levels/Level28.h"
#include "tests/levels/ChatRouteTest.h"

namespace tessaly::testing {
namespace {

class Level28PlayTest : public ChatLevelTest<Level28, 28> {
protected:
    Level28PlayTest() : ChatLevelTest({"Dormitory/ClickTrigger"}) {}
};

class Level28RouteTest : public ChatRouteTest<Level28PlayTest> {};

TEST_P(Level28RouteTest, EndsWithItsAchievementBatteryAndResult) {
    ASSERT_TRUE(PlayRoute());
    ExpectChatRouteEnd();
}

INSTANTIATE_TEST_SUITE_P(Endings, Level28RouteTest,
                         ::testing::Values(ChatRoute{"TwoScoops", {0}, 0},
                                           ChatRoute{"MeltedAway", {1}, 1},
                                           ChatRoute{"LostInAisleNine", {2}, 2},
                                           ChatRoute{"GoHome", {3}, -1}),
                         RouteName());

// The flashback: the first tap grows Ned's bubble alone, the line with the id is shown by a
// tap and the next one closes the overlay; the dialogue goes on at the line after it.
TEST_F(Level28PlayTest, TheFlashbackShowsItsLinesThenHandsBack) {
    Ref<Level28> level = Start();
    ASSERT_TRUE(level);
    bool seen = false;
    auto special = [&] {
        Level28* l = level.Get();
        GameObject* overlay = l ? l->dormitoryBG.Get() : nullptr;
        if (seen || !overlay || !overlay->ActiveInHierarchy() || LevelBase::chatNumber != 1008)
            return false;
        Button* b = l->clickTrigger.Get();
        if (!b || !b->Enabled()) return false;
        seen = true;
        TapScene("Dormitory/ClickTrigger");
        Wait(0.6);
        EXPECT_EQ(l->Flashback().state.currentRoleID, 1);
        EXPECT_EQ(LevelBase::chatNumber, 1009);
        EXPECT_EQ(l->chatText[1].Get()->GetText(), "Something very, very cold...");
        EXPECT_EQ(l->chatBG[0].Get()->LocalScale().x, 0.0f);  // no bubble before: only Ned's grew
        TapScene("Dormitory/ClickTrigger");
        Wait(0.6);
        EXPECT_EQ(l->Flashback().state.currentRoleID, 0);
        TapScene("Dormitory/ClickTrigger");
        Wait(1.5);
        EXPECT_FALSE(overlay->ActiveSelf());
        EXPECT_FALSE(l->clickTrigger.Get()->Enabled());
        EXPECT_EQ(LevelBase::chatNumber, 1010);  // the dialogue goes on after the id's line
        return true;
    };
    ASSERT_TRUE(PlayTo({0}, special));
    EXPECT_TRUE(seen);
}

// A first overlay line that carries an id closes the overlay on the first tap, no bubble shown;
// the dialogue goes on at the line after it.
TEST_F(Level28PlayTest, AFirstOverlayLineWithAnIdClosesItAtOnce) {
    Ref<Level28> level = Start();
    ASSERT_TRUE(level);
    GameDataManager::GetData(DataFile::Chat, "L28W1008")[7] = "Back";
    GameDataManager::GetData(DataFile::Chat, "L28W1009")[7] = "";
    bool seen = false;
    auto special = [&] {
        Level28* l = level.Get();
        GameObject* overlay = l ? l->dormitoryBG.Get() : nullptr;
        Button* b = l ? l->clickTrigger.Get() : nullptr;
        if (seen || !overlay || !overlay->ActiveInHierarchy() || !b || !b->Enabled()) return false;
        seen = true;
        TapScene("Dormitory/ClickTrigger");
        Wait(1.5);
        EXPECT_FALSE(overlay->ActiveSelf());
        for (const Ref<RectTransform>& bubble : l->chatBG)
            EXPECT_EQ(bubble.Get()->LocalScale().x, 0.0f);
        EXPECT_EQ(LevelBase::chatNumber, 1009);
        return true;
    };
    ASSERT_TRUE(PlayTo({0}, special));
    EXPECT_TRUE(seen);
    ExpectChatEnding("L28", 28, 0);
}

// A centre panel opened by the chat's "Aside1" alone, with no choice "Aside1" before it,
// still hands its operation lines to the level (here an ending), exactly once.
TEST_F(Level28PlayTest, TheChatAsideReachesTheLevelWithoutTheChoice) {
    ASSERT_NE(Start(), nullptr);
    GameDataManager::GetData(DataFile::Chat, "L28W1005")[7] = "Aside1";
    GameDataManager::GetData(DataFile::Chat, "L28W1006")[7] = "Failed";
    ASSERT_TRUE(PlayTo({}));
    ExpectChatEnding("L28", 28, -1);
}

}  // namespace
}  // namespace tessaly::testing
