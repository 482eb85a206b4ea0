// Level 41, the hidden puzzle, played through on the built packs: its one ending through the
// crowd, the stall and the crate, its three plain failures, the firecrackers once the crowd has
// gone, and the top bar it leaves as it found it.

#include "levels/Level41.h"
#include "screens/Window_Top.h"
#include "tests/levels/LevelPlayFixture.h"

namespace tessaly::testing {
namespace {

class Level41PlayTest : public LevelPlayTest {
protected:
    // A saved game with the hidden level open (its group complete), booted, the level opened.
    void Start() {
        SaveBefore(AppConst::GameGlobalFile, AppConst::KeyLevelNow, "39");
        SaveBefore(AppConst::GameGlobalFile, "L41", "True");
        GameDataManager::Reset();
        Boot();
        m_Level41 = dynamic_cast<Level41*>(Open(41));
        ASSERT_TRUE(m_Level41);
        Wait(1.0);  // the bag and the top bar slide in
        ASSERT_EQ(Bag()->ItemNames(), std::vector<std::string>{"L41Money"});
    }
    // Pip's money at the stall: the firecrackers and the megaphone fly into the bag.
    void Shop() {
        UseItem("L41Money", "Stall");
        Wait(0.7);
        EXPECT_EQ(Bag()->ItemNames(), (std::vector<std::string>{"L41Firecrackers", "L41Horn"}));
    }
    // Pip's shout: the crowd runs down the street; the crate takes taps 4.9 s later.
    void ClearTheStreet() {
        UseItem("L41Horn", "PipTarget");
        Wait(4.9);
        EXPECT_FALSE(m_Level41->isFailed);
    }
    Window_Top* Top() const {
        return WindowManager::Instance()->GetWindow<Window_Top>(WindowName::Window_Top);
    }
    bool BackgroundShown(size_t i) const {
        Window_Top* top = Top();
        return top && i < top->achievementBGs.size() && top->achievementBGs[i]->Enabled();
    }

    Ref<Level41> m_Level41;
};

struct Route {
    const char* name;
    int ending;          // -1: a failure without achievement
    double resultAfter;  // seconds from the last act to the result screen
};

class Level41RouteTest : public Level41PlayTest, public ::testing::WithParamInterface<Route> {};

TEST_P(Level41RouteTest, EndsInOneResult) {
    const Route& r = GetParam();
    Start();
    EXPECT_EQ(Global(AppConst::KeyBattery), "90");
    const std::string name = r.name;
    if (name == "FrontRowSeats") {
        Shop();
        ClearTheStreet();
        TapScene("Crate", 0.7);
        UseItem("L41Fireworks", "DotFireworks");
        // The final scene, then its tap. The timer is stopped: waiting longer than it would
        // have run changes nothing.
        Wait(60);
        EXPECT_EQ(ResultsShown(), 0u);
        EXPECT_TRUE(m_Level41->finalBG->ActiveSelf());
        EXPECT_FALSE(Blocked()) << "the level lifts the input block for the final tap";
        TapScene("FinalBG/Tap");
    } else if (name == "FirecrackersAtTheCrowd") {
        Shop();
        UseItem("L41Firecrackers", "StreetTarget");
    } else if (name == "DotShouts") {
        Shop();
        UseItem("L41Horn", "DotHorn");
    } else {
        EXPECT_TRUE(WaitUntil([this] { return Ended(); }, 61));  // the level timer runs out
    }
    ASSERT_TRUE(Ended());
    if (r.resultAfter > 0.3) {
        Wait(r.resultAfter - 0.3);
        EXPECT_EQ(ResultsShown(), 0u);
    }
    EXPECT_EQ(ExpectOneResult(0.6), r.ending == 0);
    ExpectEndingSaved("L41", r.ending, 1);
    EXPECT_EQ(Global(AppConst::KeyBattery), r.ending == 0 ? "95" : "90");
    EXPECT_EQ(Global(AppConst::KeyLevelNow), "39") << "a hidden level unlocks nothing";
}

INSTANTIATE_TEST_SUITE_P(Routes, Level41RouteTest,
                         ::testing::Values(Route{"FrontRowSeats", 0, 0},
                                           Route{"FirecrackersAtTheCrowd", -1, 11},
                                           Route{"DotShouts", -1, 7},
                                           Route{"TimeRunsOut", -1, 1.5}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Level41PlayTest, FirecrackersOnceTheCrowdHasGoneOnlyPop) {
    Start();
    Shop();
    ClearTheStreet();
    UseItem("L41Firecrackers", "StreetTarget");
    EXPECT_TRUE(m_Level41->blackMask->RaycastTarget());
    Wait(3.5);
    EXPECT_FALSE(m_Level41->blackMask->RaycastTarget()) << "the street is free again";
    EXPECT_FALSE(Ended());
    EXPECT_FALSE(m_Level41->blackRole0->ActiveSelf());
    TapScene("Crate", 0.7);
    EXPECT_EQ(Bag()->ItemNames(), std::vector<std::string>{"L41Fireworks"});
}

TEST_F(Level41PlayTest, TheCrateTakesNoTapWhileTheCrowdStands) {
    Start();
    Shop();
    EXPECT_FALSE(Tappable(Scene("Crate")));
    UseItem("L41Horn", "PipTarget");
    Wait(4.6);
    EXPECT_FALSE(Tappable(Scene("Crate"))) << "the mask holds every tap until 4.9 s";
    EXPECT_FALSE(Tappable(Scene("Stall")));
    Wait(0.3);
    EXPECT_TRUE(Tappable(Scene("Crate")));
}

TEST_F(Level41PlayTest, TheTopBarGetsItsEndingBackgroundsBackWhenTheLevelCloses) {
    Start();
    ASSERT_TRUE(Top());
    ASSERT_GE(Top()->achievementBGs.size(), 3u);
    EXPECT_TRUE(BackgroundShown(0));
    EXPECT_FALSE(BackgroundShown(1));
    EXPECT_FALSE(BackgroundShown(2));
    m_Game->BackMain();
    Wait(0.5);
    // The next puzzle level of the run shows all three.
    m_Level = m_Game->OpenLevel(1);
    Wait(1.0);
    for (size_t i = 0; i < 3; ++i) EXPECT_TRUE(BackgroundShown(i)) << i;
}

}  // namespace
}  // namespace tessaly::testing
