// Level 1 played through to each of its endings on the built packs: items from the scene, the
// recipe in the bag, the item used on a target, and the level timer.

#include "levels/Level1.h"
#include "screens/Window_Bag.h"
#include "screens/Window_Top.h"
#include "tests/levels/LevelPlayFixture.h"
#include "tests/support/LogCapture.h"

namespace tessaly::testing {
namespace {

class Level1PlayTest : public LevelPlayTest {
protected:
    void Start() {
        SaveBefore(AppConst::GameGlobalFile, AppConst::KeyLevelNow, "1");
        Boot();
        m_Level1 = dynamic_cast<Level1*>(Open(1));
        ASSERT_TRUE(m_Level1);
        m_Bag = WindowManager::Instance()->GetWindow<Window_Bag>(WindowName::Window_Bag);
        ASSERT_TRUE(m_Bag);
        Wait(1.0);  // the bag slides in
    }

    GameObject* Scene(const std::string& path) const {
        GameObject* go = m_Level1 ? m_Level1->GetGameObject()->Find(path) : nullptr;
        EXPECT_NE(go, nullptr) << path;
        return go;
    }
    void TapScene(const std::string& path) {
        if (GameObject* go = Scene(path)) Tap(*go);
        Wait(0.7);  // the item flies into the bag
    }
    // Selects the bag's slot holding the item, then taps the scene object with it.
    void Use(const std::string& item, const std::string& path) {
        GameObject* slot = nullptr;
        for (const Ref<BagItem>& ref : m_Bag->m_BusyItems)
            if (BagItem* b = ref.Get(); b && b->Info().m_ItemName == item)
                slot = b->GetGameObject();
        ASSERT_NE(slot, nullptr) << item << " is not in the bag";
        Tap(*slot);
        Wait(0.1);
        ASSERT_TRUE(m_Bag->IsSelect(item));
        if (GameObject* go = Scene(path)) Tap(*go);
        Wait(0.1);
    }
    void MakeSpoonWithIceCream() {
        TapScene("Table/Drawer");
        TapScene("Table/IceCream");
        EXPECT_EQ(m_Bag->ItemNames(), std::vector<std::string>{"L4SpoonWithIceCream"});
    }

    Ref<Level1> m_Level1;
    Ref<Window_Bag> m_Bag;
};

struct Ending {
    const char* name;
    int ending;
    double resultAfter;  // seconds from the item's use to the result screen
};

class Level1EndingTest : public Level1PlayTest, public ::testing::WithParamInterface<Ending> {};

TEST_P(Level1EndingTest, PlaysItsSceneThenShowsTheResult) {
    const Ending& e = GetParam();
    LogCapture log;
    Start();
    EXPECT_EQ(Global(AppConst::KeyBattery), "90");
    if (e.ending == 2) {
        TapScene("Table/Cup");
        Use("L4Straw", "Table/StrawTarget");
    } else {
        MakeSpoonWithIceCream();
        Use("L4SpoonWithIceCream", e.ending == 0 ? "DotTarget" : "PipTarget");
    }
    ASSERT_TRUE(Ended());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Info("L1A" + std::to_string(i)), i == e.ending ? "True" : "") << i;
    const bool success = e.ending == 0;
    EXPECT_EQ(Global(AppConst::KeyBattery), success ? "95" : "90");
    EXPECT_EQ(Global(AppConst::KeyLevelNow), success ? "2" : "1");
    EXPECT_TRUE(log.Has(LogKind::Info, "获得成就：" + std::to_string(e.ending)));

    Wait(e.resultAfter - 0.3);
    EXPECT_FALSE(log.Has(LogKind::Info, success ? "成功" : "失败"));
    EXPECT_EQ(ShownResult(), nullptr);
    Wait(0.5);
    EXPECT_TRUE(log.Has(LogKind::Info, success ? "成功" : "失败"));
    EXPECT_NE(ShownResult(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Endings, Level1EndingTest,
                         ::testing::Values(Ending{"FeedDot", 0, 8}, Ending{"EatItYourself", 1, 6},
                                           Ending{"StrawForDot", 2, 10}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Level1PlayTest, TheTimerRunningOutFailsWithoutAchievement) {
    LogCapture log;
    Start();  // 1.1 s of the 45 have gone by
    Wait(43.7);
    EXPECT_FALSE(Ended());
    Wait(0.4);
    EXPECT_TRUE(Ended());
    Wait(1.3);
    EXPECT_EQ(ShownResult(), nullptr);
    Wait(0.4);
    EXPECT_TRUE(log.Has(LogKind::Info, "失败"));
    EXPECT_NE(ShownResult(), nullptr);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Info("L1A" + std::to_string(i)), "") << i;
    EXPECT_FALSE(log.Has(LogKind::Info, "获得成就"));
}

TEST_F(Level1PlayTest, AWonEndingPlaysItsWholeSceneAgainWithoutReward) {
    SaveBefore(AppConst::GameInfoFile, "L1A2", "True");
    LogCapture log;
    Start();
    TapScene("Table/Cup");
    Use("L4Straw", "Table/StrawTarget");
    ASSERT_TRUE(Ended());
    Wait(6.5);
    EXPECT_TRUE(m_Level1->role0Down->ActiveSelf()) << "the table still flies";
    Wait(3.7);
    EXPECT_NE(ShownResult(), nullptr);
    EXPECT_FALSE(log.Has(LogKind::Info, "获得成就"));
    EXPECT_EQ(Global(AppConst::KeyBattery), "90");
}

TEST_F(Level1PlayTest, TheFirstEndingStandsWhenAnotherTargetIsUsedAfterIt) {
    LogCapture log;
    Start();
    MakeSpoonWithIceCream();
    Use("L4SpoonWithIceCream", "DotTarget");
    // The scene targets are behind the input block now; a call by name still changes nothing.
    m_Level1->Operation("SetL4Straw_");
    m_Level1->Operation("SetL4SpoonWithIceCream1_");
    EXPECT_EQ(Info("L1A1"), "");
    EXPECT_EQ(Info("L1A2"), "");
    Wait(9);
    size_t results = 0;
    for (const LogEntry& entry : log.Entries())
        if (entry.text == "成功" || entry.text == "失败") ++results;
    EXPECT_EQ(results, 1u);
}

TEST_F(Level1PlayTest, HeartsCycleUntilTheLevelIsClosed) {
    Start();
    MakeSpoonWithIceCream();
    Use("L4SpoonWithIceCream", "DotTarget");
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
