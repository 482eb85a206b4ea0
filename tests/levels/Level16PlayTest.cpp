// Level 16 played through to each of its endings on the built packs.

#include "engine/render/Camera.h"
#include "levelengine/ChoiceRows.h"
#include "levels/Level16.h"
#include "tests/levels/ChatRouteTest.h"

namespace tessaly::testing {
namespace {

class Level16PlayTest : public ChatLevelTest<Level16, 16> {
protected:
    Level16PlayTest() : ChatLevelTest({"ClickTrigger"}) {}
};

class Level16RouteTest : public ChatRouteTest<Level16PlayTest> {};

TEST_P(Level16RouteTest, EndsWithItsAchievementBatteryAndResult) {
    ASSERT_TRUE(PlayRoute());
    ExpectRouteEnd();
}

INSTANTIATE_TEST_SUITE_P(Endings, Level16RouteTest,
                         ::testing::Values(ChatRoute{"GoldenFeather", {0, 1, 0, 0}, 0},
                                           ChatRoute{"FeederThenHug", {0, 0, 0}, 1},
                                           ChatRoute{"Impression", {1}, 2},
                                           ChatRoute{"WaitThenDance", {0, 1, 1}, 2},
                                           ChatRoute{"FeederThenDance", {0, 0, 1}, 2},
                                           ChatRoute{"Whistle", {0, 1, 0, 1}, 2},
                                           ChatRoute{"Shout", {0, 2}, -1},
                                           ChatRoute{"FeatherTickle", {2}, -1}),
                         RouteName());

// The first bubble leaves speaker and layer unknown: Mia's first line opens beside Pip's
// opening thought, which stays.
TEST_F(Level16PlayTest, TheOpeningThoughtStaysWhenMiaFirstSpeaks) {
    Level16* level = Start();
    ASSERT_NE(level, nullptr);
    RectTransform* thought = level->Chat().BubbleOf(1, 0);
    RectTransform* mia = level->Chat().BubbleOf(0, 7);
    ASSERT_TRUE(thought && mia);
    Wait(0.3);
    EXPECT_EQ(thought->LocalScale().x, 1.0f);
    ASSERT_TRUE(TapScene("ClickTrigger", 0.3));
    EXPECT_EQ(LevelBase::chatNumber, 1001);
    EXPECT_EQ(thought->LocalScale().x, 1.0f) << "another speaker on the other layer keeps it";
    EXPECT_EQ(mia->LocalScale().x, 1.0f);
    // Mia speaks again: her bubble pops from nothing back to full size.
    ASSERT_TRUE(TapScene("ClickTrigger", 0.05));
    EXPECT_LT(mia->LocalScale().x, 1.0f);
    Wait(0.3);
    EXPECT_EQ(mia->LocalScale().x, 1.0f);
}

// The feeder marks the hug wrong for the rest of the run and sends the hug to the swarm; every
// new start of the level marks it right again.
TEST_F(Level16PlayTest, TheFeederMarksTheHugWrongUntilTheLevelStartsAgain) {
    ASSERT_NE(Start(), nullptr);
    EXPECT_EQ(ChoiceRows::HintMark(Level16::kHugChoice), "1");
    ASSERT_TRUE(PlayTo({0, 0, 0}));
    EXPECT_EQ(ChoiceRows::HintMark(Level16::kHugChoice), "0");
    EXPECT_EQ(Info("L16C40"), "") << "the choices after the hug never came";
    ASSERT_TRUE(ExpectOneResult().has_value());

    m_Game->CloseLevelNow();
    Wait(0.1);
    auto* again = dynamic_cast<Level16*>(Open(16));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(ChoiceRows::HintMark(Level16::kHugChoice), "1");
    EXPECT_FALSE(again->isEnterTheFeeder);
}

// The slap shows the line after it at once and shakes the picture; the result comes 3 s later.
TEST_F(Level16PlayTest, TheSlapShowsTheNextLineAndTheResultComesThreeSecondsLater) {
    Level16* level = Start();
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(PlayTo({2}));
    Wait(0.1);
    EXPECT_EQ(LevelBase::chatNumber, 1037);
    EXPECT_TRUE(level->CameraMoved());
    EXPECT_FALSE(level->girlEyes->ActiveSelf());
    EXPECT_TRUE(level->girlSlap->ActiveSelf());
    EXPECT_EQ(level->girl->GetColor().a, 0.0f);
    Wait(2.5);
    EXPECT_EQ(ResultsShown(), 0u);
    EXPECT_EQ(ExpectOneResult(1.0), false);
}

// The shake belongs to the level: closed in the middle of it, the camera is back at its rest.
TEST_F(Level16PlayTest, TheCameraGoesBackWhenTheLevelClosesMidShake) {
    Level16* level = Start();
    ASSERT_NE(level, nullptr);
    Camera* camera = Camera::Main();
    ASSERT_NE(camera, nullptr) << "the UI root carries the scene camera";
    const Vector3 rest = camera->GetGameObject()->Transform().Position();
    ASSERT_TRUE(PlayTo({2}));
    Wait(0.5);
    ASSERT_TRUE(level->CameraMoved());
    m_Game->CloseLevelNow();
    Wait(0.5);
    const Vector3 now = camera->GetGameObject()->Transform().Position();
    EXPECT_EQ(now.x, rest.x);
    EXPECT_EQ(now.y, rest.y);
}

}  // namespace
}  // namespace tessaly::testing
