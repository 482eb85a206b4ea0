// Level 15 played through to each of its endings on the built packs.

#include "levels/Level15.h"
#include "tests/levels/LevelPlayFixture.h"

namespace tessaly::testing {
namespace {

class Level15PlayTest : public LevelPlayTest {
protected:
    Level15* Start() { return LevelPlayTest::Start<Level15>(15); }
};

struct Route {
    const char* name;
    std::vector<int> choices;
    int ending;  // the achievement won; -1 for the failure without one
};

class Level15RouteTest : public Level15PlayTest, public ::testing::WithParamInterface<Route> {};

TEST_P(Level15RouteTest, EndsWithItsAchievementBatteryAndResult) {
    const Route& route = GetParam();
    Ref<Level15> level = Start();
    ASSERT_TRUE(level);
    EXPECT_EQ(Global(AppConst::KeyBattery), "90");
    ASSERT_TRUE(PlayTo(route.choices));
    ExpectEndingSaved("L15", route.ending);
    const bool success = route.ending == 0;
    EXPECT_EQ(Global(AppConst::KeyBattery), success ? "95" : "90");
    // Leo's journey opens the narration twice: one subscription.
    if (CenterAside* centre = level ? level->centerAside.Get() : nullptr) {
        EXPECT_EQ(centre->afterChat.Count(), 1u);
    }
    EXPECT_EQ(ExpectOneResult(), success);
    EXPECT_EQ(Global(AppConst::KeyLevelNow), success ? "16" : "15");
}

INSTANTIATE_TEST_SUITE_P(Endings, Level15RouteTest,
                         ::testing::Values(Route{"SockPuppet", {0, 0}, 0},
                                           Route{"ThreeTrains", {2}, 1}, Route{"Potato", {1}, 2},
                                           Route{"BadSignal", {0, 1}, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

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
