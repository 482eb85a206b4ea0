// Level 1 played through to each of its endings on the built packs: items from the scene, the
// recipe in the bag, the item used on a target, and the level timer.

#include "levels/Level1.h"
#include "screens/Window_Top.h"
#include "tests/levels/LevelPlayFixture.h"

namespace tessaly::testing {
namespace {

class Level1PlayTest : public LevelPlayTest {
protected:
    void Start() {
        m_Level1 = LevelPlayTest::Start<Level1>(1);
        ASSERT_TRUE(m_Level1);
        ASSERT_TRUE(Bag());
        Wait(1.0);  // the bag slides in
    }

    // A tap on a scene target that gives an item, which then flies into the bag.
    void Take(const std::string& path) { TapScene(path, 0.7); }
    void MakeSpoonWithIceCream() {
        Take("Table/Drawer");
        Take("Table/IceCream");
        EXPECT_EQ(Bag()->ItemNames(), std::vector<std::string>{"L4SpoonWithIceCream"});
    }

    Ref<Level1> m_Level1;
};

struct Ending {
    const char* name;
    int ending;
    double resultAfter;  // seconds from the item's use to the result screen
};

class Level1EndingTest : public Level1PlayTest, public ::testing::WithParamInterface<Ending> {};

TEST_P(Level1EndingTest, PlaysItsSceneThenShowsTheResult) {
    const Ending& e = GetParam();
    Start();
    EXPECT_EQ(Global(AppConst::KeyBattery), "90");
    if (e.ending == 2) {
        Take("Table/Cup");
        UseItem("L4Straw", "Table/StrawTarget");
    } else {
        MakeSpoonWithIceCream();
        UseItem("L4SpoonWithIceCream", e.ending == 0 ? "DotTarget" : "PipTarget");
    }
    ASSERT_TRUE(Ended());
    ExpectEndingSaved("L1", e.ending);
    const bool success = e.ending == 0;
    EXPECT_EQ(Global(AppConst::KeyBattery), success ? "95" : "90");
    EXPECT_EQ(Global(AppConst::KeyLevelNow), success ? "2" : "1");
    EXPECT_TRUE(m_Log.Has(LogKind::Info, "获得成就：" + std::to_string(e.ending)));

    Wait(e.resultAfter - 0.3);
    EXPECT_EQ(ResultsShown(), 0u);
    EXPECT_EQ(ShownResult(), nullptr);
    EXPECT_EQ(ExpectOneResult(0.5), success);
}

INSTANTIATE_TEST_SUITE_P(Endings, Level1EndingTest,
                         ::testing::Values(Ending{"FeedDot", 0, 8}, Ending{"EatItYourself", 1, 6},
                                           Ending{"StrawForDot", 2, 10}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Level1PlayTest, TheTimerRunningOutFailsWithoutAchievement) {
    Start();  // 1.1 s of the 45 have gone by
    auto timeOverSounded = [this] {
        for (const AudioRecord& r : m_Audio->Records())
            if (r.clip == "effect_timeOver") return true;
        return false;
    };
    Wait(43.7);
    EXPECT_FALSE(Ended());
    EXPECT_FALSE(timeOverSounded());
    Wait(0.4);
    EXPECT_TRUE(Ended());
    EXPECT_TRUE(timeOverSounded()) << "the timer ran out into TimeFinish";
    Wait(1.3);
    EXPECT_EQ(ShownResult(), nullptr);
    EXPECT_EQ(ExpectOneResult(0.4), false);
    ExpectEndingSaved("L1", -1);
    EXPECT_FALSE(m_Log.Has(LogKind::Info, "获得成就"));
}

TEST_F(Level1PlayTest, AWonEndingPlaysItsWholeSceneAgainWithoutReward) {
    SaveBefore(AppConst::GameInfoFile, "L1A2", "True");
    Start();
    Take("Table/Cup");
    UseItem("L4Straw", "Table/StrawTarget");
    ASSERT_TRUE(Ended());
    Wait(6.5);
    EXPECT_TRUE(m_Level1->role0Down->ActiveSelf()) << "the table still flies";
    Wait(3.7);
    EXPECT_NE(ShownResult(), nullptr);
    EXPECT_FALSE(m_Log.Has(LogKind::Info, "获得成就"));
    EXPECT_EQ(Global(AppConst::KeyBattery), "90");
}

TEST_F(Level1PlayTest, TheFirstEndingStandsWhenAnotherTargetIsUsedAfterIt) {
    Start();
    MakeSpoonWithIceCream();
    UseItem("L4SpoonWithIceCream", "DotTarget");
    // The scene targets are behind the input block now; a call by name still changes nothing.
    m_Level1->Operation("SetL4Straw_");
    m_Level1->Operation("SetL4SpoonWithIceCream1_");
    EXPECT_EQ(Info("L1A1"), "");
    EXPECT_EQ(Info("L1A2"), "");
    EXPECT_EQ(ExpectOneResult(), true);
}

TEST_F(Level1PlayTest, HeartsCycleUntilTheLevelIsClosed) {
    Start();
    MakeSpoonWithIceCream();
    UseItem("L4SpoonWithIceCream", "DotTarget");
    ASSERT_EQ(m_Level1->love.size(), 25u);
    Wait(6.75);
    // The first queue launches a heart every 0.5 s that rises for 1 s: two are in flight.
    int flying = 0;
    for (int i = 0; i < 5; ++i)
        if (m_Level1->love[static_cast<size_t>(i)]->GetGameObject()->ActiveSelf()) ++flying;
    EXPECT_EQ(flying, 2);
    EXPECT_EQ(m_Level1->loveQue1.size() + static_cast<size_t>(flying), 5u);
    // Leaving the level stops every loop: nothing touches the destroyed hearts.
    m_Game->BackMain();
    Wait(3);
    EXPECT_FALSE(m_Level1);
}

}  // namespace
}  // namespace tessaly::testing
