// Level 15 played through to each of its endings on the built packs.

#include "levels/Level15.h"
#include "tests/levels/ChatRouteTest.h"

namespace tessaly::testing {
namespace {

class Level15PlayTest : public ChatLevelTest<Level15, 15> {};

class Level15RouteTest : public ChatRouteTest<Level15PlayTest> {};

TEST_P(Level15RouteTest, EndsWithItsAchievementBatteryAndResult) {
    Ref<Level15> level;
    ASSERT_TRUE(PlayRoute(&level));
    ExpectRouteEnd([&] {
        // Leo's journey opens the narration twice: one subscription.
        if (CenterAside* centre = level ? level->centerAside.Get() : nullptr) {
            EXPECT_EQ(centre->afterChat.Count(), 1u);
        }
    });
}

INSTANTIATE_TEST_SUITE_P(Endings, Level15RouteTest,
                         ::testing::Values(ChatRoute{"SockPuppet", {0, 0}, 0},
                                           ChatRoute{"ThreeTrains", {2}, 1},
                                           ChatRoute{"Potato", {1}, 2},
                                           ChatRoute{"BadSignal", {0, 1}, -1}),
                         RouteName());

// The phone comes a second after the opening, on the chat with Leo over the bedroom, with the
// line after the opening's last as the message to send; the note stands between two messages.
TEST_F(Level15PlayTest, ThePhoneOpensOnLeoAndTheNoteComesBeforeTheNextMessage) {
    Ref<Level15> level = Start();
    ASSERT_TRUE(level);
    auto phoneUp = [&] { return level && level->phone && PhoneMessages().size() == 1; };
    for (int taps = 0; taps < 10 && !phoneUp(); ++taps) {
        if (GameObject* area = TapArea()) Tap(*area);
        Wait(0.7);
    }
    ASSERT_TRUE(phoneUp());
    EXPECT_EQ(LevelBase::chatNumber, 1004);
    EXPECT_TRUE(level->dormitory->GetGameObject()->ActiveSelf()) << "the bedroom stays under it";
    EXPECT_EQ(level->phone->roleName->GetText(), "Leo");

    ASSERT_TRUE(SendPhoneMessage());
    ASSERT_TRUE(WaitUntil([&] { return ChoiceButtons().size() == 3; }, 5));
    Tap(*ChoiceButtons()[0]);
    // Leo's two answers, then the note; its message a second later.
    ASSERT_TRUE(WaitUntil([&] { return LevelBase::chatNumber == 1013; }, 8));
    EXPECT_TRUE(PhoneMessages().empty());
    ASSERT_TRUE(WaitUntil([&] { return PhoneMessages().size() == 1; }, 1.2));
    EXPECT_EQ(LevelBase::chatNumber, 1014);
}

}  // namespace
}  // namespace tessaly::testing
