// Level 4 played through on the built packs: the walk to each of its endings (the timer's end
// wins), the walk started once, a short timer that wins before the dummy falls, the monster's
// pause, the walk home ending at the house on a wide screen, and the walk stopped for good when
// the level closes.

#include "levels/Level4.h"
#include "screens/Window_Top.h"
#include "tests/levels/TimedLevelTest.h"

namespace tessaly::testing {
namespace {

class Level4PlayTest : public TimedLevelTest {
protected:
    // Level 4 open and its opening played: the walk begins at At(0).
    void Walk() {
        m_Level4 = Start<Level4>(4);
        ASSERT_TRUE(m_Level4);
        ASSERT_TRUE(PlayOpening([this] { return m_Level4->seqMain.IsAlive(); }));
    }
    void CloseTheWindow(double at) {
        At(at);
        EXPECT_TRUE(TapScene("Street/Window/Opened"));
    }
    void OpenTheUmbrella(double at) {
        At(at);
        EXPECT_TRUE(TapScene("Street/Window/GetUmbrella", 0.7));
        EXPECT_TRUE(UseItem("L4Umbrella", "Pip/UmbrellaTarget"));
    }
    float PointerTurn() const {
        auto* top = WindowManager::Instance()->GetWindow<Window_Top>(WindowName::Window_Top);
        return top && top->m_PointerTrans.Get() ? top->m_PointerTrans->LocalEulerAngles().z : 0;
    }

    Ref<Level4> m_Level4;
};

// What Pip does on the walk.
enum class Way { CloseAndUmbrella, Nothing, CloseOnly };

class Level4RouteTest : public Level4PlayTest, public ::testing::WithParamInterface<Route<Way>> {};

TEST_P(Level4RouteTest, EndsAsTheWindowAndTheUmbrellaDecide) {
    const Route<Way>& r = GetParam();
    SendAnalytics();
    Walk();
    EXPECT_EQ(Global(AppConst::KeyBattery), "90");
    if (r.way != Way::Nothing) CloseTheWindow(7);
    if (r.way == Way::CloseAndUmbrella) OpenTheUmbrella(9);
    // Times count from the walk's start here: the result comes no earlier than resultIn.
    At(r.resultIn - 0.3);
    EXPECT_EQ(ResultsShown(), 0u);
    ExpectRouteEnd(4, r.ending, 0.6);
    EXPECT_EQ(Milestones(5), r.ending == 0 ? 1u : 0u);
}

// The timer ends at 31 s (6 s + 25 s). Without the umbrella the dummy falls at 26 s, or at
// 28 s when the monster came; the ending begins 1.5 s after the fall.
INSTANTIATE_TEST_SUITE_P(
    Walks, Level4RouteTest,
    ::testing::Values(Route<Way>{"home with the umbrella", Way::CloseAndUmbrella, 0, 37},
                      Route<Way>{"frightened into the wall", Way::Nothing, 1, 35.5},
                      Route<Way>{"thrown at the dummy", Way::CloseOnly, 2, 33}),
    CaseName<Route<Way>>);

TEST_F(Level4PlayTest, AWinWonBeforeSendsItsMilestoneAgainWithoutReward) {
    SaveBefore(AppConst::GameInfoFile, "L4A0", "True");
    SendAnalytics();
    Walk();
    CloseTheWindow(7);
    OpenTheUmbrella(9);
    At(36.9);
    EXPECT_EQ(ExpectOneResult(0.5), true);
    EXPECT_EQ(Milestones(5), 1u);
    EXPECT_EQ(Global(AppConst::KeyBattery), "90");
    EXPECT_FALSE(m_Log.Has(LogKind::Info, "获得成就"));
}

TEST_F(Level4PlayTest, TheWalkStartsOnceWhateverRaisesTheOpeningsEventAgain) {
    Walk();
    At(2);
    // Every tap after the opening's operation line raises the event again.
    m_Level4->setPainting->afterChat.Invoke();
    At(6.5);
    // A second walk would have brought Pip in from the left again at 6 s.
    EXPECT_FLOAT_EQ(m_Level4->role0->AnchoredPosition().x, 80);
    EXPECT_FALSE(m_Level4->blackMask->RaycastTarget());
}

TEST_F(Level4PlayTest, AShortTimerWinsAndTheLaterFallIsRefused) {
    Walk();
    At(1);
    // The timer runs from 6 s to 25 s: the win comes a second before the fall, whose failure
    // would award its achievement at 29.5 s, before the win's result at 31 s.
    m_Level4->m_Time = 19;
    CloseTheWindow(7);
    At(25.5);
    EXPECT_TRUE(Ended());
    At(29.8);
    EXPECT_EQ(m_Level4->dummy->FillAmount(), 0.0f) << "nothing falls after the win";
    At(30.7);
    EXPECT_EQ(ExpectOneResult(0.6), true);
    ExpectEndingSaved("L4", 0);
}

TEST_F(Level4PlayTest, TheMonsterHoldsTheTimerAndTheStreetForThreeSeconds) {
    Walk();
    At(15.2);
    const float turn = PointerTurn();
    const float street = m_Level4->bg2->AnchoredPosition().x;
    At(17.8);
    EXPECT_FLOAT_EQ(PointerTurn(), turn);
    EXPECT_FLOAT_EQ(m_Level4->bg2->AnchoredPosition().x, street);
    At(18.5);
    EXPECT_NE(PointerTurn(), turn);
    EXPECT_LT(m_Level4->bg2->AnchoredPosition().x, street);
    EXPECT_EQ(Played("effect_xiadao"), 1u);
}

// On a wide screen the street is stretched to it, and the walk home still ends with the house
// in the middle of the screen and the pair gone off its right edge.
TEST_F(Level4PlayTest, OnAWideScreenTheWalkHomeEndsAtTheHouse) {
    Screen::Set(1280, 720, 96);
    Walk();
    CloseTheWindow(7);
    OpenTheUmbrella(9);
    At(36.5);
    GameObject* house = m_Level4->GetGameObject()->Find("Street/House");
    ASSERT_NE(house, nullptr);
    EXPECT_NEAR(RectTransformUtility::ScreenCenterOf(house->Transform()).x, 640, 2);
    for (const char* walker : {"Pip", "Dot"}) {  // home, off the screen
        GameObject* go = m_Level4->GetGameObject()->Find(walker);
        ASSERT_NE(go, nullptr);
        EXPECT_GE(RectTransformUtility::ScreenCenterOf(go->Transform()).x, 1280) << walker;
    }
    EXPECT_EQ(ResultsShown(), 0u);
}

TEST_F(Level4PlayTest, LeftDuringTheWalkItActsNoMore) {
    Walk();
    CloseJustBefore(15);  // the monster was due
    EXPECT_EQ(Played("effect_xiadao"), 0u);
    Wait(15);  // past the fall
    EXPECT_EQ(Played("effect_xiadao"), 0u);
    EXPECT_FALSE(m_Level4);
    EXPECT_EQ(ResultsShown(), 0u);
}

}  // namespace
}  // namespace tessaly::testing
