// Level 9 played through on the built packs: the sprint lanes to each ending and to the timer,
// the barrel kept for a busy lane, pats that count only after the lime, a lane run that ends
// after the win, and the runners stopped for good when the level closes.

#include "engine/core/Random.h"
#include "levels/Level9.h"
#include "tests/levels/TimedLevelTest.h"

namespace tessaly::testing {
namespace {

class Level9PlayTest : public TimedLevelTest {
protected:
    // Level 9 open, its opening played and the title gone: the runners are out from 4 s.
    void Play() {
        Random::Seed(9);
        m_Level9 = Start<Level9>(9);
        ASSERT_TRUE(m_Level9);
        ASSERT_TRUE(PlayOpening([this] { return OpeningEnded(); }));
        At(4.2);
        ASSERT_TRUE(Bag());
    }
    bool Runs(int lane) const { return m_Level9->pIsRun[static_cast<size_t>(lane)]; }
    bool AnyRuns() const { return Runs(0) || Runs(1) || Runs(2); }
    // Waits until the lane's runner has just come back: the lane stays free for a second. (A
    // lane counts as busy until its first run is over.)
    void UntilLaneJustFreed(int lane) {
        ASSERT_TRUE(WaitUntil([&] { return Runs(lane); }, 5));
        ASSERT_TRUE(WaitUntil([&] { return !Runs(lane); }, 5));
    }
    // Waits until the lane's runner has just set off: it is out for a second from now.
    void UntilRunnerJustLeft(int lane) {
        UntilLaneJustFreed(lane);
        ASSERT_TRUE(WaitUntil([&] { return Runs(lane); }, 4));
    }

    void TakeTheBarrel() { EXPECT_TRUE(TapScene("Scene/BarrelPickup", 0.7)); }
    void FeedThePump() {
        TakeTheBarrel();
        EXPECT_TRUE(UseItem("L9Barrel", "Scene/Hopper"));
    }
    void PatDot() { EXPECT_TRUE(TapScene("Scene/PatDot", 1.6)); }
    void TakeTheSpoonFromDot() { EXPECT_TRUE(TapScene("Scene/DotWithSpoon/SpoonTarget", 0.7)); }
    void GiveTheSpoon() { EXPECT_TRUE(UseItem("L9Spoon", "Scene/Pip/SpoonForPip")); }

    Ref<Level9> m_Level9;
};

enum class Way { FogThenSpoon, SpoonWhileTheyRun, BarrelIntoALane, TimeRunsOut };

class Level9RouteTest : public Level9PlayTest, public ::testing::WithParamInterface<Route<Way>> {};

TEST_P(Level9RouteTest, EndsAsTheLanesAllow) {
    const Route<Way>& r = GetParam();
    SendAnalytics();
    Play();
    EXPECT_EQ(Global(AppConst::KeyBattery), "90");
    switch (r.way) {
        case Way::FogThenSpoon:
            FeedThePump();
            PatDot();  // Dot drops the spoon
            PatDot();  // the second stomp with lime inside: the fog
            EXPECT_EQ(Info("L9H3"), "True");
            EXPECT_TRUE(TapScene("Scene/Spoon", 0.7));
            ASSERT_TRUE(WaitUntil([this] { return !AnyRuns(); }, 2));
            GiveTheSpoon();
            break;
        case Way::SpoonWhileTheyRun:
            TakeTheSpoonFromDot();
            GiveTheSpoon();
            break;
        case Way::BarrelIntoALane:
            TakeTheBarrel();
            UntilLaneJustFreed(1);
            EXPECT_TRUE(UseItem("L9Barrel", "Scene/Lane1"));
            EXPECT_TRUE(Bag()->ItemNames().empty());
            break;
        case Way::TimeRunsOut:
            At(48.9);  // the timer turns for 45 s from 4 s
            EXPECT_FALSE(Ended());
            break;
    }
    ExpectRouteEnd(9, r.ending, r.resultIn);
    EXPECT_EQ(Milestones(10), r.ending == 0 ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Races, Level9RouteTest,
    ::testing::Values(Route<Way>{"fog then the spoon", Way::FogThenSpoon, 0, 7.2},
                      Route<Way>{"run over with the spoon", Way::SpoonWhileTheyRun, 1, 10.5},
                      Route<Way>{"the barrel comes back", Way::BarrelIntoALane, 2, 5.2},
                      Route<Way>{"the timer runs out", Way::TimeRunsOut, -1, 1.8}),
    CaseName<Route<Way>>);

TEST_F(Level9PlayTest, ABarrelForABusyLaneStaysInTheBag) {
    Play();
    TakeTheBarrel();
    ASSERT_TRUE(WaitUntil([this] { return Runs(2); }, 5));
    EXPECT_TRUE(UseItem("L9Barrel", "Scene/Lane2"));
    EXPECT_FALSE(Ended());
    EXPECT_EQ(Bag()->ItemNames(), std::vector<std::string>{"L9Barrel"});
}

TEST_F(Level9PlayTest, PatsCountOnlyOnceTheLimeIsIn) {
    Play();
    TakeTheSpoonFromDot();
    PatDot();
    PatDot();
    EXPECT_EQ(m_Level9->patNumber, 0);
    EXPECT_TRUE(m_Level9->canRun);
    EXPECT_TRUE(m_Level9->role4Pat->RaycastTarget()) << "Dot can be patted again";
    EXPECT_EQ(Played("effect_hit"), 2u);
    FeedThePump();
    PatDot();
    EXPECT_EQ(m_Level9->patNumber, 1);
    PatDot();
    EXPECT_FALSE(m_Level9->canRun);
    EXPECT_FALSE(m_Level9->role4Pat->RaycastTarget()) << "two pats after the lime are all";
}

TEST_F(Level9PlayTest, ALaneRunThatEndsAfterTheWinKnocksNobodyOver) {
    Play();
    TakeTheSpoonFromDot();
    FeedThePump();
    PatDot();
    ASSERT_TRUE(SelectItem("L9Spoon"));
    // The second pat lands as lane 0's runner sets off; its run ends after the spoon is given.
    UntilRunnerJustLeft(0);
    ASSERT_TRUE(TapScene("Scene/PatDot"));
    ASSERT_TRUE(WaitUntil([this] { return !m_Level9->canRun; }, 1));
    ASSERT_TRUE(TapScene("Scene/Pip/SpoonForPip"));
    ASSERT_TRUE(m_Level9->useSpoon);
    ASSERT_TRUE(Runs(0)) << "the spoon came too late for this test";
    EXPECT_EQ(ExpectOneResult(7.5), true);
    ExpectEndingSaved("L9", 0);
}

TEST_F(Level9PlayTest, LeftWhileARunnerIsOutItActsNoMore) {
    Play();
    TakeTheSpoonFromDot();
    ASSERT_TRUE(SelectItem("L9Spoon"));
    UntilRunnerJustLeft(0);
    const double runEnds = Since() + 1.0;
    // Lane 0's runner knocks Pip over when it arrives.
    ASSERT_TRUE(TapScene("Scene/Pip/SpoonForPip"));
    ASSERT_TRUE(m_Level9->useSpoon);
    ASSERT_FALSE(Ended());
    CloseJustBefore(runEnds);
    EXPECT_FALSE(Blocked()) << "the level list must take taps";
    Wait(8);
    EXPECT_EQ(ResultsShown(), 0u);
    ExpectEndingSaved("L9", -1);
}

}  // namespace
}  // namespace tessaly::testing
