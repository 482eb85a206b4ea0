// Level 11 played through to each of its endings on the built packs.

#include "levels/Level11.h"
#include "tests/levels/ChatRouteTest.h"

namespace tessaly::testing {
namespace {

class Level11PlayTest : public ChatLevelTest<Level11, 11> {
protected:
    Level11* Start(bool accept = true) {
        Level11* level = LevelPlayTest::Start<Level11>(11);
        SetSceneTaps(
            {accept ? "PopUps/AddFriend/Yes" : "PopUps/AddFriend/No", "PopUps/PhoneCall/Answer"});
        return level;
    }
    // Sends the phone's messages until the friend request is out.
    bool ToTheFriendRequest(Level11& level) {
        for (int i = 0; i < 20 && level.addFriend->LocalScale().x < 1; ++i) {
            if (!PhoneMessages().empty()) SendPhoneMessage();
            Wait(0.5);
        }
        return level.addFriend->LocalScale().x == 1;
    }
};

struct Route {
    const char* name;
    bool accept;  // the friend request
    std::vector<int> choices;
    int ending;  // the achievement won; -1 for a failure without one
};

class Level11RouteTest : public ChatRouteTest<Level11PlayTest, Route> {};

TEST_P(Level11RouteTest, EndsWithItsAchievementBatteryAndResult) {
    const Route& route = GetParam();
    Ref<Level11> level = Start(route.accept);
    ASSERT_TRUE(level);
    EXPECT_EQ(Global(AppConst::KeyBattery), "90");
    ASSERT_TRUE(PlayTo(route.choices));
    ExpectRouteEnd([&] {
        if (level && level->setPainting) {
            EXPECT_LE(level->setPainting->afterChat.Count(), 1u);
        }
    });
}

INSTANTIATE_TEST_SUITE_P(Endings, Level11RouteTest,
                         ::testing::Values(Route{"LunchForThree", true, {0}, 0},
                                           Route{"SqueakAttack", true, {1}, 1},
                                           Route{"FriendDeleted", true, {3}, 2},
                                           Route{"RudeToKevin", true, {2}, -1},
                                           Route{"ThreeRefusals", false, {}, -1}),
                         RouteName());

// Each refusal answers 100 lines further on, and the last refusal line answers any beyond it.
TEST_F(Level11PlayTest, RefusalsAnswerFromLinesAHundredApartUpToTheLast) {
    Ref<Level11> level = Start(false);
    ASSERT_TRUE(level);
    for (int times : {0, 1, 2, 3, 10})
        EXPECT_EQ(level->RefusalLine(times), 4000 + 100 * std::min(times, 2)) << times;
}

// While the request is out only its buttons take a tap, and a double press acts once: one
// timeline, the chat with Leo opening on its first message.
TEST_F(Level11PlayTest, TheFriendRequestTakesOnePressAndLocksTheRest) {
    Ref<Level11> level = Start();
    ASSERT_TRUE(level);
    EXPECT_EQ(level->phone->roleName->GetText(), "Unknown number");
    ASSERT_TRUE(ToTheFriendRequest(*level));
    EXPECT_TRUE(level->blackMask->RaycastTarget());
    EXPECT_TRUE(PhoneMessages().empty());
    level->Yes();
    level->Yes();
    level->No();
    Wait(2.5);
    EXPECT_EQ(LevelBase::chatNumber, 1012);
    EXPECT_EQ(level->noTimes, 0);
    EXPECT_EQ(level->phone->roleName->GetText(), "Leo");
    EXPECT_EQ(PhoneMessages().size(), 1u);
    EXPECT_FALSE(level->blackMask->RaycastTarget());
}

// The call answered twice: the portrait dialogue opens once, on the line after the call's,
// with one subscription.
TEST_F(Level11PlayTest, TheCallIsAnsweredOnce) {
    Ref<Level11> level = Start();
    ASSERT_TRUE(level);
    ASSERT_TRUE(ToTheFriendRequest(*level));
    ASSERT_TRUE(TapScene("PopUps/AddFriend/Yes", 2.5));
    for (int i = 0; i < 20 && level->phoneCall->LocalScale().x < 1; ++i) {
        if (!PhoneMessages().empty()) SendPhoneMessage();
        Wait(0.5);
    }
    ASSERT_EQ(level->phoneCall->LocalScale().x, 1);
    level->AnswerTheCall();
    level->AnswerTheCall();
    Wait(2);
    ASSERT_TRUE(level->setPainting);
    EXPECT_EQ(LevelBase::chatNumber, 1015);
    EXPECT_EQ(level->setPainting->afterChat.Count(), 1u);
}

// Unfriending with no centre narration ever opened: the hiding is skipped, the ending comes.
TEST_F(Level11PlayTest, UnfriendingWithoutTheNarrationStillEnds) {
    Ref<Level11> level = Start();
    ASSERT_TRUE(level);
    Wait(0.5);
    LevelBase::chatNumber = 1070;
    level->AfterChat();
    EXPECT_FALSE(level->centerAside);
    Wait(2.6);
    ExpectEndingSaved("L11", 2);
    EXPECT_EQ(ExpectOneResult(), false);
}

}  // namespace
}  // namespace tessaly::testing
