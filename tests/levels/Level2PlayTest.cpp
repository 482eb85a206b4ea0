// Level 2 played through to each of its endings on the built packs: the portrait dialogue, the
// portraits moved by name, the narrations and the Ferris wheel's epilogue.

#include "levels/Level2.h"
#include "tests/levels/LevelPlayFixture.h"

namespace tessaly::testing {
namespace {

class Level2PlayTest : public LevelPlayTest {
protected:
    Level2* Start() {
        Level2* level = LevelPlayTest::Start<Level2>(2);
        SetSceneTaps({"Overlay/ClickTrigger"});  // the epilogue's tap area
        return level;
    }
};

struct Route {
    const char* name;
    std::vector<int> choices;
    int ending;   // the achievement won; -1 for the failure without one
    bool banner;  // the result waits for the banner (the epilogue shows it at once)
};

class Level2RouteTest : public Level2PlayTest, public ::testing::WithParamInterface<Route> {};

TEST_P(Level2RouteTest, EndsWithItsAchievementBatteryAndResult) {
    const Route& route = GetParam();
    ASSERT_NE(Start(), nullptr);
    EXPECT_EQ(Global(AppConst::KeyBattery), "90");
    ASSERT_TRUE(PlayTo(route.choices));
    ExpectChatEnding("L2", 2, route.ending, route.banner);
}

INSTANTIATE_TEST_SUITE_P(
    Endings, Level2RouteTest,
    ::testing::Values(Route{"CocoaAndTheFerrisWheel", {0, 0}, 0, false},
                      Route{"CandyFlossForPip", {0, 3}, 0, true},
                      // The advice's narration comes back to the same question.
                      Route{"AdviceThenCandyFloss", {2, 0, 3}, 0, true},
                      Route{"DotPicksTheCoaster", {0, 1}, 1, true},
                      Route{"SevenEspressos", {1}, 2, true},
                      Route{"BehindTheBalloons", {0, 2}, -1, true}),
    [](const auto& info) { return std::string(info.param.name); });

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
