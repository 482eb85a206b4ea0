// Level 2 played through to each of its endings on the built packs: the portrait dialogue, the
// portraits moved by name, the narrations and the Ferris wheel's epilogue.

#include "levels/Level2.h"
#include "tests/levels/ChatRouteTest.h"

namespace tessaly::testing {
namespace {

class Level2PlayTest : public ChatLevelTest<Level2, 2> {
protected:
    Level2PlayTest() : ChatLevelTest({"Overlay/ClickTrigger"}) {}  // the epilogue's tap area
};

class Level2RouteTest : public ChatRouteTest<Level2PlayTest> {};

TEST_P(Level2RouteTest, EndsWithItsAchievementBatteryAndResult) {
    ASSERT_TRUE(PlayRoute());
    ExpectChatRouteEnd();
}

INSTANTIATE_TEST_SUITE_P(
    Endings, Level2RouteTest,
    ::testing::Values(ChatRoute{"CocoaAndTheFerrisWheel", {0, 0}, 0, false},
                      ChatRoute{"CandyFlossForPip", {0, 3}, 0, true},
                      // The advice's narration comes back to the same question.
                      ChatRoute{"AdviceThenCandyFloss", {2, 0, 3}, 0, true},
                      ChatRoute{"DotPicksTheCoaster", {0, 1}, 1, true},
                      ChatRoute{"SevenEspressos", {1}, 2, true},
                      ChatRoute{"BehindTheBalloons", {0, 2}, -1, true}),
    RouteName());

TEST_F(Level2PlayTest, TheEpilogueTakesATapOnlyBetweenItsStepsAndWinsOnTheEighth) {
    Ref<Level2> level = Start();
    ASSERT_TRUE(level);
    GameObject* area = Scene("Overlay/ClickTrigger");
    ASSERT_NE(area, nullptr);
    bool checked = false;
    int lastStep = -1;
    auto special = [&] {
        if (!level) return false;
        lastStep = level->index;
        if (level->index < 0 || checked) return false;
        checked = true;  // "ChangeBG3" took step 0 itself
        EXPECT_EQ(level->index, 0);
        for (const Ref<Text>& name : level->setPainting->roleName)
            EXPECT_FALSE(name && name->GetGameObject()->ActiveInHierarchy())
                << "no speaker's name over the epilogue";
        Wait(0.15);
        Tap(*area);
        EXPECT_EQ(level->index, 1);
        Tap(*area);  // while the second bubble grows
        Tap(*area);
        EXPECT_EQ(level->index, 1) << "a tap during a step's animation does nothing";
        return true;
    };
    ASSERT_TRUE(PlayTo({0, 0}, special));
    EXPECT_TRUE(checked);
    EXPECT_EQ(lastStep, Level2::kLastEpilogueStep - 1) << "the tap after step 6 ended the level";
    ExpectChatEnding("L2", 2, 0, false);
}

TEST_F(Level2PlayTest, PortraitMovesSkipPortraitsNotYetMadeAndTheDialogueGoesOn) {
    Ref<Level2> level = Start();  // line 1000: only Pip stands on the right
    ASSERT_TRUE(level);
    Wait(0.3);
    SetPaintingChat* chat = level->setPainting.Get();
    ASSERT_NE(chat, nullptr);
    const int line = LevelBase::chatNumber;

    level->Role4Appear();     // Dot is not there yet
    level->Role4DisAppear();  // nor here
    level->Role2Leave();      // nor is Auntie Fern: the next line shows at once
    Wait(0.2);
    EXPECT_EQ(LevelBase::chatNumber, line + 1);
    level->Role0Leave();  // Pip steps back and runs, without Dot; then the next line
    Wait(1.6);
    EXPECT_EQ(LevelBase::chatNumber, line + 2);
    EXPECT_TRUE(Catches(chat->clickTrigger.Get())) << "the player can tap on";
    EXPECT_FALSE(Ended());
}

}  // namespace
}  // namespace tessaly::testing
