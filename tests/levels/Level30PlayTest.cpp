// Level 30 played on the built packs: the grove's opening with input blocked, the bamboo skin's
// scene, and the bamboo and the knife to each ending and the timer's failure.

#include "levels/Level30.h"
#include "tests/levels/LevelPlayFixture.h"

namespace tessaly::testing {
namespace {

constexpr double kOpening = 4.5;
constexpr double kSkinScene = 7.2;

class Level30PlayTest : public LevelPlayTest {
protected:
    void StartAfterOpening() {
        m_Level30 = Start<Level30>(30);
        ASSERT_TRUE(m_Level30);
        Wait(kOpening);
    }
    // The bamboo skin taken and used on Pip: his shout brings Dot and the snake comes down.
    void ShoutForDot() {
        ASSERT_TRUE(TapScene("Scene/Skin", 0.7));
        ASSERT_TRUE(UseItem("L30BambooSkin", "Scene/SkinTarget"));
        Wait(kSkinScene);
    }

    Ref<Level30> m_Level30;
};

struct Route {
    const char* name;
    bool shout;
    const char* finish;  // "bamboo", "knife" or "" for the timer
    int ending;
};

class Level30RouteTest : public Level30PlayTest, public ::testing::WithParamInterface<Route> {};

TEST_P(Level30RouteTest, EndsWithItsAchievementAndOneResult) {
    const Route& r = GetParam();
    StartAfterOpening();
    EXPECT_EQ(Global(AppConst::KeyBattery), "90");
    if (r.shout) ShoutForDot();
    const std::string finish = r.finish;
    if (finish == "bamboo") {
        ASSERT_TRUE(TapScene("Scene/Bamboo"));
    }
    if (finish == "knife") {
        ASSERT_TRUE(TapScene("Scene/Knife", 0.7));
        ASSERT_TRUE(UseItem("L30Knife", "Scene/KnifeTarget"));
    }
    if (finish.empty()) Wait(m_Level30->m_Time);
    ASSERT_TRUE(Ended());
    const bool success = r.ending == 0;
    EXPECT_EQ(ExpectOneResult(9), success);
    ExpectEndingSaved("L30", r.ending);
    EXPECT_EQ(Global(AppConst::KeyBattery), success ? "95" : "90");
    EXPECT_EQ(Global(AppConst::KeyLevelNow), success ? "31" : "30");
}

INSTANTIATE_TEST_SUITE_P(Routes, Level30RouteTest,
                         ::testing::Values(Route{"TheBambooSwatsTheSnake", true, "bamboo", 0},
                                           Route{"TheBambooTooEarly", false, "bamboo", 1},
                                           Route{"TheKnifeOnTheSnake", true, "knife", 2},
                                           Route{"TimeRunsOut", false, "", -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Level30PlayTest, TheOpeningAndTheSkinsSceneTakeNoTaps) {
    m_Level30 = Start<Level30>(30);
    ASSERT_TRUE(m_Level30);
    EXPECT_FALSE(Tappable(Scene("Scene/Bamboo"))) << "the mask blocks the opening";
    Wait(kOpening);
    EXPECT_TRUE(Tappable(Scene("Scene/Bamboo")));
    EXPECT_TRUE(Scene("Scene/Knife")->ActiveSelf());
    ASSERT_TRUE(TapScene("Scene/Knife", 0.7));
    // The knife's target takes nothing before the bamboo skin's scene is over.
    EXPECT_FALSE(m_Level30->setL30Knife->RaycastTarget());
    ASSERT_TRUE(TapScene("Scene/Skin", 0.7));
    ASSERT_TRUE(UseItem("L30BambooSkin", "Scene/SkinTarget"));
    Wait(kSkinScene - 0.5);
    EXPECT_FALSE(Tappable(Scene("Scene/Bamboo"))) << "the mask blocks the skin's scene";
    EXPECT_FALSE(m_Level30->isSuccess);
    Wait(0.6);
    EXPECT_TRUE(m_Level30->isSuccess);
    EXPECT_TRUE(m_Level30->setL30Knife->RaycastTarget());
    EXPECT_FALSE(Ended());
}

TEST_F(Level30PlayTest, TheWinScrollsTheSceneAwayWithTheClosingAnimation) {
    StartAfterOpening();
    ShoutForDot();
    ASSERT_TRUE(TapScene("Scene/Bamboo"));
    Wait(2.6);
    EXPECT_NE(Scene("Scene/CutAnimation(Clone)"), nullptr);
    Wait(2.0);
    EXPECT_FLOAT_EQ(m_Level30->bg1->AnchoredPosition().x, -1050);
    EXPECT_EQ(ExpectOneResult(4), true);
}

}  // namespace
}  // namespace tessaly::testing
