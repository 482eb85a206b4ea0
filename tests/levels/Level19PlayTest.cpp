// Level 19 played on the built packs: the dormitory opening, the concert with its hint card,
// and the armrest game to each of its endings and failures.

#include <cmath>
#include <cstdlib>

#include "framework/LanguageManager.h"
#include "framework/UIRoot.h"
#include "levels/Level19.h"
#include "screens/SystemButton.h"
#include "screens/Window_Top.h"
#include "tests/levels/LevelPlayFixture.h"

namespace tessaly::testing {
namespace {

enum Press { L, R, M };

class Level19PlayTest : public LevelPlayTest {
protected:
    // The level open, the opening tapped through and the fade into the concert over.
    void StartAtConcert() {
        m_Level19 = Start<Level19>(19);
        ASSERT_TRUE(m_Level19);
        TapThroughOpening();
    }
    void EnterGame() { ASSERT_TRUE(TapScene("Enter")); }
    // Presses a button of the mini game and waits until the next press can come.
    void PressButton(Press p) {
        static const char* const kPaths[] = {"GameBG/Left", "GameBG/Right", "GameBG/Middle"};
        if (!TapScene(kPaths[p])) return;
        WaitUntil([this] { return Ended() || Tappable(Scene("GameBG/Left")); }, 3);
    }
    int Girl() const { return m_Level19->role0HandPosIndex; }
    int Boy() const { return m_Level19->role4HandPosIndex; }
    SystemButton* FloatingButton() const {
        return WindowManager::Instance()->GetWindow<SystemButton>(WindowName::SystemButton);
    }
    // The clock pointer's turn so far, in degrees of the dial (0 to 360).
    float ClockTurned() const {
        auto* top = WindowManager::Instance()->GetWindow<Window_Top>(WindowName::Window_Top);
        RectTransform* pointer = top ? top->m_PointerTrans.Get() : nullptr;
        if (!pointer) return -1;
        return std::fmod(720.0f - pointer->LocalEulerAngles().z, 360.0f);
    }

    Ref<Level19> m_Level19;
};

struct Route {
    const char* name;
    std::vector<Press> presses;
    int ending;  // -1: a failure without achievement
};

class Level19RouteTest : public Level19PlayTest, public ::testing::WithParamInterface<Route> {};

TEST_P(Level19RouteTest, EndsWithItsAchievementAndOneResult) {
    const Route& r = GetParam();
    StartAtConcert();
    EnterGame();
    EXPECT_EQ(Global(AppConst::KeyBattery), "90");
    for (Press p : r.presses) PressButton(p);
    ASSERT_TRUE(Ended());
    const bool success = r.ending == 0;
    EXPECT_EQ(ExpectOneResult(), success);
    ExpectEndingSaved("L19", r.ending);
    EXPECT_EQ(Global(AppConst::KeyBattery), success ? "95" : "90");
    EXPECT_EQ(Global(AppConst::KeyLevelNow), success ? "20" : "19");
}

INSTANTIATE_TEST_SUITE_P(Routes, Level19RouteTest,
                         ::testing::Values(Route{"HandsJoined", {L, R, L, R, L, R, R}, 0},
                                           Route{"ChasedOffTheArmrest", {R, R, R}, 1},
                                           Route{"HighFiveLandsAsASlap", {L, R, L, R, L, R, M}, 2},
                                           Route{"ThirdLeftInARow", {L, L, L}, -1},
                                           Route{"LeftFromTheFirstPlace", {L, L, R, L, L}, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Level19PlayTest, TheHandsMoveByTheirTableOfPlaces) {
    StartAtConcert();
    EnterGame();
    struct Step {
        Press press;
        int girl, boy;
        bool middleShown;
    };
    // A move right after a move left takes only Pip's hand; the middle button shows only
    // while the hands touch.
    for (const Step& s : {Step{L, 1, 5, false}, Step{R, 2, 5, false}, Step{L, 1, 4, false},
                          Step{R, 2, 4, false}, Step{L, 1, 3, false}, Step{R, 2, 3, true}}) {
        PressButton(s.press);
        EXPECT_EQ(Girl(), s.girl);
        EXPECT_EQ(Boy(), s.boy);
        EXPECT_EQ(m_Level19->btn_Middle->ActiveSelf(), s.middleShown);
    }
    EXPECT_FALSE(Ended());
}

TEST_F(Level19PlayTest, ThePressesWaitForTheMoveBeforeThem) {
    StartAtConcert();
    EnterGame();
    ASSERT_TRUE(TapScene("GameBG/Left"));
    // Every button is hidden while a move runs, so a second press cannot overlap it.
    EXPECT_FALSE(m_Level19->btn_Left->ActiveSelf());
    EXPECT_FALSE(m_Level19->btn_Right->ActiveSelf());
    m_Level19->MoveLeft();  // a press that slips through anyway only plays its own move
    Wait(2);
    EXPECT_EQ(Girl(), 0);
    EXPECT_FALSE(Ended());
}

TEST_F(Level19PlayTest, TheStartControlActsOnce) {
    StartAtConcert();
    EnterGame();
    EXPECT_FALSE(m_Level19->btn_Enter->ActiveSelf());
    // A second start later on (a message by name, a tap that slipped through) restarts
    // nothing: the top bar does not slide in again, the clock is not set back, and the level
    // runs out once, when the first turn of the clock is over.
    auto* top = WindowManager::Instance()->GetWindow<Window_Top>(WindowName::Window_Top);
    ASSERT_TRUE(top && top->m_UITopTrans.Get());
    const double time = m_Level19->m_Time;
    Wait(10);
    const float barY = top->m_UITopTrans->AnchoredPosition().y;
    const float turned = ClockTurned();
    m_Level19->ClickEnterGame();
    Wait(0.1);
    EXPECT_FLOAT_EQ(top->m_UITopTrans->AnchoredPosition().y, barY);
    EXPECT_GE(ClockTurned(), turned);
    Wait(time - 10 - 0.4);
    EXPECT_FALSE(Ended());
    EXPECT_GT(ClockTurned(), 350.0f);
    Wait(0.5);
    EXPECT_TRUE(Ended());
    EXPECT_EQ(ExpectOneResult(), false);
    ExpectEndingSaved("L19", -1);
}

TEST_F(Level19PlayTest, TheHintCardIsTheFloatingButtonsHintAtTheConcertOnly) {
    SaveBefore(AppConst::GameGlobalFile, AppConst::KeyTipHint, "True");
    // A first play reaches the concert (the hook is armed) and goes back to the list unused.
    StartAtConcert();
    SystemButton* button = FloatingButton();
    ASSERT_TRUE(button);
    EXPECT_TRUE(button->isShow);
    m_Game->BackMain();
    Wait(0.5);
    // The next play's opening: help has nothing to give yet.
    m_Level19 = dynamic_cast<Level19*>(Open(19));
    ASSERT_TRUE(m_Level19);
    Wait(1.0);
    UIRoot::Instance()->m_FloatText->SetText("");
    button->Btn_Help();
    EXPECT_EQ(UIRoot::Instance()->m_FloatText->GetText(),
              LanguageManager::Instance()->GetLanguage(LanguageID::TxtLackHint));
    EXPECT_FALSE(m_Level19->hint->ActiveSelf());
    const int battery = std::atoi(Global(AppConst::KeyBattery).c_str());
    // At the concert help buys the level's hint (key L19Choice1) and shows the card, once.
    TapThroughOpening();
    EXPECT_TRUE(button->isShow);
    button->Btn_Help();
    EXPECT_TRUE(m_Level19->hint->ActiveSelf());
    EXPECT_EQ(Info("L19Choice1"), "True");
    EXPECT_EQ(Global(AppConst::KeyBattery), std::to_string(battery - 25));
    EXPECT_FALSE(button->isShow);
    // The start control hides the card again.
    EnterGame();
    EXPECT_FALSE(m_Level19->hint->ActiveSelf());
}

TEST_F(Level19PlayTest, TheHeartsCycleWithFewerHeartsThanTheQueuesWant) {
    StartAtConcert();
    EnterGame();
    // Three hearts only: queue 1 gets them all, the others none.
    for (size_t i = 3; i < m_Level19->love.size(); ++i)
        GameObject::Destroy(m_Level19->love[i]->GetGameObject());
    m_Level19->love.resize(3);
    for (Press p : {L, R, L, R, L, R, R}) PressButton(p);
    ASSERT_TRUE(Ended());
    Wait(3.0);
    EXPECT_TRUE(m_Level19->loveQue2.empty() && m_Level19->loveQue5.empty());
    int flying = 0;
    for (const Ref<Image>& heart : m_Level19->love)
        if (heart->GetGameObject()->ActiveSelf()) ++flying;
    EXPECT_GE(flying, 1);
    EXPECT_EQ(m_Level19->loveQue1.size() + static_cast<size_t>(flying), 3u);
    EXPECT_EQ(ExpectOneResult(), true);
}

}  // namespace
}  // namespace tessaly::testing
