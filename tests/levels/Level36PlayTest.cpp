// Level 36 played through on the built packs: the opening, the fade into the pond, each of the
// three endings and the timer; the chips with fewer fish than they call, the fish that escape
// the bang, and the swim loops.

#include "levels/Level36.h"
#include "screens/Window_Top.h"
#include "tests/levels/LevelPlayFixture.h"

namespace tessaly::testing {
namespace {

class Level36PlayTest : public LevelPlayTest {
protected:
    // The level open, its opening tapped through and the puzzle started.
    void Start() {
        m_Level36 = LevelPlayTest::Start<Level36>(36);
        ASSERT_TRUE(m_Level36);
        // The opening's lines, then the tap that ends it.
        for (int tap = 0; tap < 20 && !m_Level36->m_windowTop.Get(); ++tap) {
            if (GameObject* area = TapArea()) Tap(*area);
            Wait(0.7);
        }
        ASSERT_TRUE(m_Level36->m_windowTop.Get()) << "the opening did not end";
        // The fade and the puzzle's start: the mask holds every tap until 4 s.
        ASSERT_TRUE(WaitUntil([this] { return !m_Level36->blackMask->RaycastTarget(); }, 6));
        ASSERT_TRUE(Bag());
        Wait(0.2);
    }
    void Take(const std::string& path) { TapScene(path, 0.7); }
    void FeedDot() {
        Take("Backpack");
        UseItem("L36PotatoChips", "DotChips");
        Wait(0.7);  // the empty chip bag flies in
    }
    void BagThePhone() {
        Take("PocketTarget");
        EXPECT_EQ(Bag()->ItemNames(), std::vector<std::string>{"L36PhoneWithBag"});
    }

    Ref<Level36> m_Level36;
};

struct Route {
    const char* name;
    int ending;          // -1: the timer, without achievement
    double resultAfter;  // from the last act
};

class Level36RouteTest : public Level36PlayTest, public ::testing::WithParamInterface<Route> {};

TEST_P(Level36RouteTest, EndsInOneResult) {
    const Route& r = GetParam();
    Start();
    EXPECT_EQ(Global(AppConst::KeyBattery), "90");
    switch (r.ending) {
        case 0:
            FeedDot();
            BagThePhone();
            UseItem("L36PhoneWithBag", "PondBagged");
            break;
        case 1:
            Take("Barrel");
            UseItem("L36Fish", "DotFish");
            break;
        case 2:
            Take("PocketTarget");
            UseItem("L36Phone", "PondPhone");
            break;
        default:
            EXPECT_TRUE(WaitUntil([this] { return Ended(); }, 61));
    }
    ASSERT_TRUE(Ended());
    Wait(r.resultAfter - 0.3);
    EXPECT_EQ(ResultsShown(), 0u);
    EXPECT_EQ(ExpectOneResult(0.6), r.ending == 0);
    ExpectEndingSaved("L36", r.ending);
    EXPECT_EQ(Global(AppConst::KeyBattery), r.ending == 0 ? "95" : "90");
    EXPECT_EQ(Global(AppConst::KeyLevelNow), r.ending == 0 ? "37" : "36");
}

INSTANTIATE_TEST_SUITE_P(Routes, Level36RouteTest,
                         ::testing::Values(Route{"GoodVibrations", 0, 10},
                                           Route{"SlappedWithAFish", 1, 6},
                                           Route{"PhoneOverboard", 2, 5},
                                           Route{"TimeRunsOut", -1, 1.5}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Level36PlayTest, ChipsCallNoMoreFishThanAreLeft) {
    Start();
    // A pond down to two fish, then the chips twice: the first sends both, the second none.
    m_Level36->fishes.resize(2);
    m_Level36->fishesSeq.resize(2);
    m_Level36->Operation("SetL36PotatoChips");
    EXPECT_TRUE(m_Level36->fishes.empty());
    m_Level36->Operation("SetL36PotatoChips");
    EXPECT_TRUE(m_Level36->fishes.empty());
    EXPECT_TRUE(m_Level36->fishesSeq.empty());
    Wait(4);
    EXPECT_FALSE(Ended()) << "the chips end nothing";
}

TEST_F(Level36PlayTest, TheBangScattersOnlyTheFishStillListed) {
    Start();
    const std::vector<Ref<RectTransform>> all = m_Level36->fishes;
    FeedDot();
    ASSERT_EQ(m_Level36->fishes.size(), all.size() - Level36::kFishCalledByChips);
    std::vector<Ref<RectTransform>> called;
    for (const Ref<RectTransform>& fish : all)
        if (std::find(m_Level36->fishes.begin(), m_Level36->fishes.end(), fish) ==
            m_Level36->fishes.end())
            called.push_back(fish);
    // The bare phone in the pond (in play the chip bag has bagged it by now).
    m_Level36->Operation("SetL36Phone");
    Wait(5);  // the bang at 1.5 s, then each listed fish leaves the pond
    for (const Ref<RectTransform>& fish : m_Level36->fishes)
        EXPECT_GE(std::abs(fish->AnchoredPosition().x), 499.0f);
    // The three called by the chips still swim the left half.
    for (const Ref<RectTransform>& fish : called) {
        EXPECT_LE(fish->AnchoredPosition().x, 0.5f);
        EXPECT_GE(fish->AnchoredPosition().x, -450.5f);
    }
}

TEST_F(Level36PlayTest, AFishAtTheMarkEscapesLeftAndOneBeyondItRight) {
    Start();
    RectTransform& fish = *m_Level36->fishes[0];
    Tweens::Kill(&fish);
    m_Level36->fishesSeq[0].Kill();
    struct Case {
        float x;
        float endX;
        float yRotation;
        double within;
    };
    for (const Case& c : {Case{178.0f, -500, 0, 3.05}, Case{178.5f, 500, 180, 1.05}}) {
        SCOPED_TRACE(c.x);
        fish.SetAnchoredPosition({c.x, fish.AnchoredPosition().y});
        m_Level36->FishEscape(fish);
        EXPECT_FLOAT_EQ(fish.LocalEulerAngles().y, c.yRotation);
        Wait(c.within);
        EXPECT_FLOAT_EQ(fish.AnchoredPosition().x, c.endX);
    }
}

TEST_F(Level36PlayTest, ARightHalfSwimKeepsItsPace) {
    Start();
    RectTransform& fish = *m_Level36->fishes[0];
    Tweens::Kill(&fish);
    m_Level36->fishesSeq[0].Kill();
    fish.SetAnchoredPosition({450, fish.AnchoredPosition().y});
    m_Level36->FishMove(fish, 2.0f);
    // Each leg takes the fish's 2 s, cycle after cycle: at 0 just before 2 s, turned right
    // just after, at 450 just before 4 s, turned left just after.
    for (int cycle = 0; cycle < 2; ++cycle) {
        SCOPED_TRACE(cycle);
        Wait(1.95);
        EXPECT_NEAR(fish.AnchoredPosition().x, 0.0f, 1.0f);
        EXPECT_FLOAT_EQ(fish.LocalEulerAngles().y, 0.0f);
        Wait(0.1);
        EXPECT_FLOAT_EQ(fish.LocalEulerAngles().y, 180.0f);
        Wait(1.9);
        EXPECT_NEAR(fish.AnchoredPosition().x, 450.0f, 1.0f);
        Wait(0.05);
    }
}

}  // namespace
}  // namespace tessaly::testing
