// Level 13 played through on the built packs: the shout loop to each ending and to the timer,
// the taps that count only while the couple is apart, the test-paper targets opening after the
// second parting, a scene with fewer passers-by, Pip accused once, and the loop stopped for good
// when the level closes.

#include "engine/core/Random.h"
#include "levels/Level13.h"
#include "tests/levels/TimedLevelTest.h"

namespace tessaly::testing {
namespace {

// The puzzle starts 5 s after the opening's end (the black fade).
constexpr double kPuzzleStart = 5;

class Level13PlayTest : public TimedLevelTest {
protected:
    // Level 13 open and its opening played; the puzzle and the shouts start at kPuzzleStart.
    void Play() {
        Random::Seed(13);
        m_Level13 = Start<Level13>(13);
        ASSERT_TRUE(m_Level13);
        ASSERT_TRUE(PlayOpening([this] { return OpeningEnded(); }));
    }
    // Runs on to t seconds after the puzzle's start.
    void PuzzleAt(double t) { At(kPuzzleStart + t); }
    void PickUpThePaper() {
        PuzzleAt(1);
        EXPECT_TRUE(TapScene("Park/Paper", 0.7));
    }
    size_t AngryPassers() const {
        size_t n = 0;
        for (const Ref<GameObject>& p : m_Level13->passerBysAngry)
            if (p.Get() && p->ActiveSelf()) ++n;
        return n;
    }

    Ref<Level13> m_Level13;
};

enum class Way { PaperToTheAuntie, TapTheAuntie, PaperToDot, Wait };

class Level13RouteTest : public Level13PlayTest,
                         public ::testing::WithParamInterface<Route<Way>> {};

TEST_P(Level13RouteTest, EndsAsThePaperAndTheTapsDecide) {
    const Route<Way>& d = GetParam();
    Play();
    EXPECT_EQ(Global(AppConst::KeyBattery), "90");
    switch (d.way) {
        case Way::PaperToTheAuntie:
            PickUpThePaper();
            PuzzleAt(8);
            EXPECT_TRUE(UseItem("L13TestPaper", "Park/PaperToAuntie"));
            break;
        case Way::TapTheAuntie:
            PuzzleAt(3);
            EXPECT_TRUE(TapScene("Park/AuntieTap"));
            break;
        case Way::PaperToDot:
            PickUpThePaper();
            PuzzleAt(8);
            EXPECT_TRUE(UseItem("L13TestPaper", "Park/DotHand"));
            EXPECT_TRUE(Bag()->ItemNames().empty());
            break;
        case Way::Wait:
            PuzzleAt(44.9);  // the shouts are long over; the timer turns for 45 s
            EXPECT_FALSE(Ended());
            break;
    }
    EXPECT_TRUE(d.way == Way::Wait || Ended());
    if (d.way != Way::Wait) {
        // The paper's targets go with the puzzle: no hand stands over the ending.
        EXPECT_FALSE(m_Level13->setL13TestPaper->ActiveSelf());
        EXPECT_FALSE(m_Level13->setL13TestPaper2->RaycastTarget());
    }
    ExpectRouteEnd(13, d.ending, d.resultIn);
}

INSTANTIATE_TEST_SUITE_P(
    Dates, Level13RouteTest,
    ::testing::Values(Route<Way>{"the auntie sees the score", Way::PaperToTheAuntie, 0, 6.3},
                      Route<Way>{"Pip asks for quiet", Way::TapTheAuntie, 1, 6.3},
                      Route<Way>{"Dot tears the paper", Way::PaperToDot, 2, 11.3},
                      Route<Way>{"the timer runs out", Way::Wait, -1, 1.8}),
    CaseName<Route<Way>>);

TEST_F(Level13PlayTest, TapsCountOnlyWhileTheCoupleStandsApart) {
    Play();
    PuzzleAt(1);  // closing in
    EXPECT_TRUE(TapScene("Park/KidTap"));
    PuzzleAt(6);  // closing in again
    EXPECT_TRUE(TapScene("Park/AuntieTap"));
    EXPECT_FALSE(Ended());
    PuzzleAt(8);  // apart for good
    EXPECT_TRUE(TapScene("Park/KidTap"));
    EXPECT_TRUE(Ended());
    EXPECT_EQ(Info("L13A1"), "True");
}

TEST_F(Level13PlayTest, ThePaperTargetsOpenWhenTheSecondPartingEnds) {
    Play();
    PuzzleAt(7.5);
    EXPECT_FALSE(m_Level13->setL13TestPaper->ActiveSelf());
    EXPECT_FALSE(m_Level13->setL13TestPaper2->RaycastTarget());
    PuzzleAt(7.7);
    EXPECT_TRUE(m_Level13->setL13TestPaper->ActiveSelf());
    EXPECT_TRUE(m_Level13->setL13TestPaper2->RaycastTarget());
    // Three shouts turned 1, 2 and 4 passers-by angry: all seven.
    PuzzleAt(12.5);
    EXPECT_EQ(AngryPassers(), 7u);
    EXPECT_EQ(LevelBase::chatNumber, 1007);
}

TEST_F(Level13PlayTest, FewerPassersByThanTheShoutsAskForAreAllThatTurn) {
    Play();
    m_Level13->passerBysAngry.resize(2);
    m_Level13->passerBysAngry.shrink_to_fit();
    PuzzleAt(13);
    EXPECT_EQ(AngryPassers(), 2u);
    EXPECT_EQ(m_Level13->childChatNumber, 3);
}

TEST_F(Level13PlayTest, PipIsAccusedOnceWhenTheTapMeetsAPartingUnderWay) {
    Play();
    // Third cycle: the couple parts again at 11.7 s, though it stands apart already.
    PuzzleAt(11.8);
    EXPECT_TRUE(TapScene("Park/AuntieTap"));
    // The boy cries 1.1 s after Pip speaks; a second accusation when the parting ends, 0.7 s
    // after the tap, would make him cry again.
    PuzzleAt(15.5);
    EXPECT_EQ(Played("effect_childcry"), 1u);
    EXPECT_TRUE(m_Level13->daMaCurse->ActiveSelf());
    EXPECT_EQ(ExpectOneResult(2.5), false);
}

TEST_F(Level13PlayTest, LeftDuringTheShoutsItActsNoMore) {
    Play();
    PuzzleAt(2);
    const int line = LevelBase::chatNumber;
    CloseJustBefore(kPuzzleStart + 5.1 + 1.5);  // the second shout was due
    EXPECT_EQ(LevelBase::chatNumber, line);
    Wait(10);
    EXPECT_EQ(LevelBase::chatNumber, line);
    EXPECT_FALSE(m_Level13);
}

}  // namespace
}  // namespace tessaly::testing
