// Level 7 played through to each of its endings on the built packs: the portrait dialogue at
// the gate, the portraits leaving, the phone opened by a choice, its black-screen line, the
// muted chat and the newspaper of the next morning.

#include "levels/Level7.h"
#include "tests/levels/ChatRouteTest.h"

namespace tessaly::testing {
namespace {

class Level7PlayTest : public ChatLevelTest<Level7, 7> {};

class Level7RouteTest : public ChatRouteTest<Level7PlayTest> {};

TEST_P(Level7RouteTest, EndsWithItsAchievementBatteryAndResult) {
    ASSERT_TRUE(PlayRoute());
    ExpectChatRouteEnd();
}

INSTANTIATE_TEST_SUITE_P(
    Endings, Level7RouteTest,
    ::testing::Values(ChatRoute{"SamComesDown", {2, 0, 1}, 0}, ChatRoute{"NightInspector", {1}, 1},
                      ChatRoute{"MidnightSong", {2, 2}, 2}, ChatRoute{"ShoutForNed", {2, 1}, -1},
                      ChatRoute{"TheMutedChat", {2, 0, 0}, -1}, ChatRoute{"TheDrainpipe", {0}, -1}),
    RouteName());

// The choice "Phone" opens the phone on its chat at once, titled, on the goto line of row
// L7C20; the second call of the choice (without an id) opens nothing more.
TEST_F(Level7PlayTest, ThePhoneChoiceOpensTheChatOnceOnItsRow) {
    Ref<Level7> level = Start();
    ASSERT_TRUE(level);
    bool seen = false;
    auto special = [&] {
        if (!level || seen || !level->phone) return false;
        seen = true;
        Phone* phone = level->phone.Get();
        EXPECT_EQ(LevelBase::chatNumber, 1040);
        EXPECT_EQ(phone->roleName->GetText(), "Sam (Room 13)");
        EXPECT_FLOAT_EQ(phone->chatScreen->AnchoredPosition().x, 0);
        EXPECT_EQ(PhoneMessages().size(), 1u) << "one message to send, not two";
        EXPECT_FALSE(Catches(level->setPainting->clickTrigger.Get()));
        return false;
    };
    ASSERT_TRUE(PlayTo({2, 0, 1}, special));
    EXPECT_TRUE(seen);
    ExpectChatEnding("L7", 7, 0);
}

// "NewsPaper": two clockwise turns from upright, and the failure 3 s after the paper shows,
// 8 s after the line; the black mask stays.
TEST_F(Level7PlayTest, TheNewspaperSpinsTwiceAndTheFailureFollows) {
    Ref<Level7> level = Start();
    ASSERT_TRUE(level);
    bool seen = false;
    ASSERT_TRUE(PlayTo({0}, [&] {
        if (!level || seen || LevelBase::chatNumber != 1011 || !TapArea()) return false;
        seen = true;
        Tap(*TapArea());
        RectTransform* paper = level->newsPaper.Get();
        if (!paper) return true;
        Wait(4.9);
        EXPECT_FALSE(paper->GetGameObject()->ActiveSelf());
        EXPECT_EQ(level->midText->GetText(), "(The next morning...)");
        Wait(0.2);
        EXPECT_TRUE(paper->GetGameObject()->ActiveSelf());
        Wait(0.5);
        EXPECT_NEAR(paper->LocalEulerAngles().z, -720, 0.01) << "two clockwise turns, upright";
        EXPECT_NEAR(paper->LocalScale().x, 1, 1e-3);
        EXPECT_NEAR(level->blackMask->GetColor().a, 1, 1e-3) << "the black mask stays";
        EXPECT_EQ(ResultsShown(), 0u);
        Wait(2.0);
        EXPECT_EQ(ResultsShown(), 0u) << "the result 3 s after the paper shows";
        return true;
    }));
    EXPECT_TRUE(seen);
    ExpectChatEnding("L7", 7, -1);
}

// The phone's lines need the phone: a "DisableSendMsg" or "MidAside" reached without it (a
// play that never took the choice) skips it and goes on.
TEST_F(Level7PlayTest, ThePhoneLinesWithoutThePhoneSkipIt) {
    Ref<Level7> level = Start();
    ASSERT_TRUE(level);
    Wait(0.3);
    ASSERT_EQ(level->phone.Get(), nullptr);
    LevelBase::chatNumber = 1052;  // "MidAside"
    level->AfterChat();
    Wait(4.2);
    EXPECT_EQ(LevelBase::chatNumber, 1054) << "the dialogue goes on at the gate";
    EXPECT_NEAR(level->blackMask->GetColor().a, 0, 1e-3);
    LevelBase::chatNumber = 1060;  // "DisableSendMsg"
    level->AfterChat();
    EXPECT_EQ(ExpectOneResult(3), false);
}

}  // namespace
}  // namespace tessaly::testing
