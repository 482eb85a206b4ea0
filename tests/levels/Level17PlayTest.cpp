// Level 17 played through on the built packs: the race to each of its endings and its failures
// (the banana left hanging or thrown at a twin, the dummy, no help in time, the timer), the
// banana's window, and the race stopped for good when the level closes.

#include "levels/Level17.h"
#include "tests/levels/TimedLevelTest.h"

namespace tessaly::testing {
namespace {

class Level17PlayTest : public TimedLevelTest {
protected:
    // Level 17 open and its opening played: the race starts at 6 s.
    void Play() {
        m_Level17 = Start<Level17>(17);
        ASSERT_TRUE(m_Level17);
        ASSERT_TRUE(PlayOpening([this] { return OpeningEnded(); }));
    }
    void TakeTheBanana() {
        At(8);
        EXPECT_TRUE(TapScene("Props/Prop0/Banana", 0.7));
        EXPECT_TRUE(m_Level17->isGetBanana);
    }
    // The three signs take taps from 16 s, the final pair 4 s after Dot was called.
    void Sign(int n, double at) {
        At(at);
        EXPECT_TRUE(TapScene("Props/Prop" + std::to_string(n) + "/Icon"));
    }

    Ref<Level17> m_Level17;
};

enum class Way {
    Demon,
    Ned,
    Holy,
    LeaveTheBanana,
    BananaAtATwin,
    Dummy,
    NoHelpInTime,
    TimerAfterDot
};

class Level17RouteTest : public Level17PlayTest,
                         public ::testing::WithParamInterface<Route<Way>> {};

TEST_P(Level17RouteTest, EndsAsTheHelpersDecide) {
    const Route<Way>& r = GetParam();
    Play();
    EXPECT_EQ(Global(AppConst::KeyBattery), "90");
    if (r.way != Way::LeaveTheBanana) TakeTheBanana();
    switch (r.way) {
        case Way::Demon:
            Sign(3, 16.5);
            Sign(4, 20.6);
            break;
        case Way::Ned:
            Sign(1, 16.5);
            break;
        case Way::Holy:
            Sign(3, 16.5);
            Sign(5, 20.6);
            break;
        case Way::LeaveTheBanana:
            At(14.9);
            EXPECT_FALSE(Ended());
            At(15.1);
            break;
        case Way::BananaAtATwin:
            At(9);
            EXPECT_TRUE(UseItem("L17Banana", "Rival1/BananaTarget"));
            break;
        case Way::Dummy:
            Sign(2, 16.5);
            break;
        case Way::NoHelpInTime:
            At(17.9);
            EXPECT_FALSE(Ended());
            At(18.1);
            break;
        case Way::TimerAfterDot:
            Sign(3, 16.5);
            At(35.9);  // the timer turns for 30 s from 6 s
            EXPECT_FALSE(Ended());
            break;
    }
    ExpectRouteEnd(17, r.ending, r.resultIn);
}

INSTANTIATE_TEST_SUITE_P(
    Races, Level17RouteTest,
    ::testing::Values(Route<Way>{"Dot summons the demon", Way::Demon, 0, 11.3},
                      Route<Way>{"Ned drops on Pip", Way::Ned, 1, 5.3},
                      Route<Way>{"the satellite gilds Pip", Way::Holy, 2, 15.3},
                      Route<Way>{"Pip slips on the banana", Way::LeaveTheBanana, -1, 8.3},
                      Route<Way>{"the banana is a foul", Way::BananaAtATwin, -1, 6.3},
                      Route<Way>{"the dummy loses its head", Way::Dummy, -1, 8.3},
                      Route<Way>{"no help in time", Way::NoHelpInTime, -1, 5.3},
                      Route<Way>{"the timer runs out before the shortcut", Way::TimerAfterDot, -1,
                                 1.8}),
    CaseName<Route<Way>>);

TEST_F(Level17PlayTest, TheBananaHangsWithinReachFromSevenToFifteenSeconds) {
    Play();
    At(6.8);
    EXPECT_FALSE(Tappable(Scene("Props/Prop0/Banana")));
    At(7.2);
    EXPECT_TRUE(Tappable(Scene("Props/Prop0/Banana")));
    TakeTheBanana();
    EXPECT_EQ(Bag()->ItemNames(), std::vector<std::string>{"L17Banana"});
    At(15.1);
    EXPECT_TRUE(Bag()->ItemNames().empty()) << "the wrestler has it";
    EXPECT_TRUE(m_Level17->wrestler->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(Ended());
}

TEST_F(Level17PlayTest, LeftDuringTheRaceItActsNoMore) {
    Play();
    At(10);
    const float twin = m_Level17->player1Run->AnchoredPosition().x;
    CloseJustBefore(15);  // without the banana the race fails at 15 s
    EXPECT_FALSE(Blocked()) << "the level list must take taps";
    EXPECT_NE(twin, 0);
    Wait(10);
    EXPECT_EQ(ResultsShown(), 0u);
    EXPECT_FALSE(m_Level17);
}

}  // namespace
}  // namespace tessaly::testing
