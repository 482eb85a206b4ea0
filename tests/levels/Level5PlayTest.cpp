// Level 5 played through to each of its endings on the built packs.

#include <algorithm>
#include <set>

#include "framework/GameDataManager.h"
#include "framework/LanguageManager.h"
#include "levelengine/ChoiceRows.h"
#include "levels/Level5.h"
#include "tests/levels/ChatRouteTest.h"

namespace tessaly::testing {
namespace {

// The choices by group, as the player meets them.
namespace Pick {
// The values are positions that restart at 0 in each group, so kDownload, kSmash and kYes are all
// 0. A route can only be read in order: the last 2 in {0, 0, 0, 0, 0, 0, 2} is kAttack because six
// choices come before it.
constexpr int kDownload = 0, kNeedSleep = 1;                                // on the phone
constexpr int kSmash = 0, kDrink = 1, kSkip = 2;                            // the free box
constexpr int kTakeMap = 0, kPhoneDown = 1;                                 // the map
constexpr int kCave = 0, kBed = 1;                                          // the way to the cave
// kScroll and kRunAway end nothing: the route TheShopAndARunFirst takes each of them and then
// needs kCave again to get back to this group.
constexpr int kPoke = 0, kHide = 1, kScroll = 2, kRunAway = 3, kClose = 4;  // in the cave
// One kNo is forgiven, because the question comes again and kYes still leads to the win. A second
// kNo ends the level with achievement 1.
constexpr int kYes = 0, kNo = 1;                                            // asking first
constexpr int kPolite = 0, kJimmy = 1, kAttack = 2;                         // the bear's question
constexpr int kStep = 0, kBonk = 1;                                         // the Planner's trap
}  // namespace Pick

class Level5PlayTest : public ChatLevelTest<Level5, 5> {
protected:
    Level5PlayTest() : ChatLevelTest({"BlackMask", "SystemAside", "ClickTrigger"}) {}
    // Gives 0 both for a null area and for one without a Button, so an expected count of 1 also
    // proves that the button exists. A handler subscribed twice shows up as 2.
    static size_t Listeners(const Image* area) {
        const auto* button = area ? area->GetComponent<Button>() : nullptr;
        return button ? button->onClick.Count() : 0;
    }
};

class Level5RouteTest : public ChatRouteTest<Level5PlayTest> {};

TEST_P(Level5RouteTest, EndsWithItsAchievementBatteryAndResult) {
    const ChatRoute& route = GetParam();
    ASSERT_NE(Start(), nullptr);
    // Read before the play begins, because the battery check below is given the time from which
    // the play ran.
    const double start = m_World->RealTime();
    ASSERT_TRUE(PlayTo(route.choices));
    ExpectEndingSaved("L5", route.ending);
    // Ending 0 is the only win. Endings 1 and 2 save an achievement but still count as failures,
    // as -1 does, so the current level stays at "5" for all three.
    const bool success = route.ending == 0;
    ExpectBatteryAfter(success, start);
    EXPECT_EQ(ExpectOneResult(), success);
    EXPECT_EQ(Global(AppConst::KeyLevelNow), success ? "6" : "5");
}

using namespace Pick;
// The three winning routes all finish with kPolite, kBonk. Changing that last kBonk to kStep gives
// TheTrap, a failure without an achievement.
INSTANTIATE_TEST_SUITE_P(
    Endings, Level5RouteTest,
    ::testing::Values(
        ChatRoute{"PoliteToTheBear",
                  {kDownload, kSmash, kTakeMap, kCave, kPoke, kYes, kPolite, kBonk},
                  0},
        ChatRoute{"APotionAndAskingTwice",
                  {kDownload, kDrink, kTakeMap, kCave, kPoke, kNo, kYes, kPolite, kBonk},
                  0},
        ChatRoute{"TheShopAndARunFirst",
                  {kDownload, kSmash, kTakeMap, kCave, kScroll, kCave, kRunAway, kCave, kPoke, kYes,
                   kPolite, kBonk},
                  0},
        ChatRoute{"SkippingTheTutorial", {kDownload, kSkip}, 1},
        ChatRoute{"NoTwice", {kDownload, kSmash, kTakeMap, kCave, kPoke, kNo, kNo}, 1},
        ChatRoute{"CountingSheep", {kNeedSleep}, 2},
        ChatRoute{"PhoneDown", {kDownload, kSmash, kPhoneDown}, -1},
        ChatRoute{"BedInsteadOfTheCave", {kDownload, kSmash, kTakeMap, kBed}, -1},
        ChatRoute{"Jimmy", {kDownload, kSmash, kTakeMap, kCave, kPoke, kYes, kJimmy}, -1},
        ChatRoute{"ClosingTheGame", {kDownload, kSmash, kTakeMap, kCave, kClose}, -1},
        ChatRoute{
            "AttackingTheBear", {kDownload, kSmash, kTakeMap, kCave, kPoke, kYes, kAttack}, -1},
        ChatRoute{"HidingBehindARock", {kDownload, kSmash, kTakeMap, kCave, kHide}, -1},
        ChatRoute{
            "TheTrap", {kDownload, kSmash, kTakeMap, kCave, kPoke, kYes, kPolite, kStep}, -1}),
    RouteName());

TEST_F(Level5PlayTest, EnteringTheGameTwiceStillStepsOneLineATap) {
    Level5* level = Start();
    ASSERT_NE(level, nullptr);
    RunOperation(*level, 1009);  // "Tell me if you meet the Planner.": into the game
    Wait(0.5);
    // The repeat comes half a second after the first run, then 3.5 s pass before the listeners are
    // counted, so both runs have had time to subscribe.
    RunOperation(*level, 1009);
    Wait(3.5);
    EXPECT_EQ(Listeners(level->clickTrigger.Get()), 1u);
    // The system's first line; the bubble chat's tap, once it has it, steps one line.
    LevelBase::chatNumber = 1015;
    // The area is switched on by hand and its button pressed directly, with the chat number set
    // just before, so the step from 1015 to 1016 comes from this press alone.
    level->clickTrigger->SetRaycastTarget(true);
    level->clickTrigger->GetComponent<Button>()->Press();
    EXPECT_EQ(LevelBase::chatNumber, 1016);
}

TEST_F(Level5PlayTest, PuttingThePhoneAwayTwiceKeepsOneListenerOnTheMask) {
    Level5* level = Start();
    ASSERT_NE(level, nullptr);
    RunOperation(*level, 1202);  // "Night night, quitter.": the mask's narration
    Wait(0.5);
    RunOperation(*level, 1202);
    Wait(3.2);
    EXPECT_EQ(Listeners(level->blackMask.Get()), 1u);
}

TEST_F(Level5PlayTest, TheSheepOnTheMaskStepOneLineATapAndStopAtBlack) {
    Level5* level = Start();
    ASSERT_NE(level, nullptr);
    RunOperation(*level, 1202);
    Wait(3.2);
    // Fixes the starting line: the loop expects 1204 after the first tap and 1208 after the fifth.
    ASSERT_EQ(LevelBase::chatNumber, 1203);
    float darkest = 0;
    for (int line = 1204; line <= 1208; ++line) {
        ASSERT_TRUE(WaitUntil([&] { return Tappable(level->blackMask->GetGameObject()); }, 2));
        Tap(*level->blackMask->GetGameObject());
        // The alpha is sampled sixty times over the second after each tap, not once at its end, so
        // a fade that overshoots and settles back is still caught in the maximum.
        for (int i = 0; i < 60; ++i) {
            Wait(1.0 / 60);
            darkest = std::max(darkest, level->blackMask->GetColor().a);
        }
        EXPECT_EQ(LevelBase::chatNumber, line) << "one line a tap";
    }
    EXPECT_FLOAT_EQ(darkest, 1.0f) << "black after four taps, and no darker on the fifth";
    EXPECT_EQ(ExpectOneResult(), false);
    ExpectEndingSaved("L5", 2);
}

TEST_F(Level5PlayTest, SayingJimmyTwiceSubscribesTheNarrationOnce) {
    Level5* level = Start();
    ASSERT_NE(level, nullptr);
    TakeChoice(*level, "Jimmy", 1170);
    Wait(2.5);
    TakeChoice(*level, "Jimmy", 1170);
    Wait(2.5);
    ASSERT_TRUE(level->centerAside);
    // The narration's handler must be there once although the choice was taken twice, 2.5 s apart;
    // a second subscription would make this 2.
    EXPECT_EQ(level->centerAside->afterChat.Count(), 1u);
}

// "QuitGame" closes the centre narration without moving a dialogue on: the level shows its own
// line in the portrait dialogue, and only that one.
TEST_F(Level5PlayTest, QuittingAfterJimmyShowsNedsOneLine) {
    using namespace Pick;
    Level5* level = Start();
    ASSERT_NE(level, nullptr);
    std::set<int> lines;  // the chat numbers while the portrait dialogue is up
    std::string shown;
    // The callback only watches: it returns false each time, so PlayTo goes on making the route's
    // choices itself.
    ASSERT_TRUE(PlayTo({kDownload, kSmash, kTakeMap, kCave, kPoke, kYes, kJimmy}, [&] {
        if (SetPaintingChat* chat = level->setPainting.Get()) {
            lines.insert(LevelBase::chatNumber);
            shown = chat->texts[1]->GetText();
        }
        return false;
    }));
    // Comparing the whole set fails in both directions: it is empty if the portrait dialogue never
    // came up, and has a second number if another line passed through it.
    EXPECT_EQ(lines, std::set<int>{1174});
    EXPECT_EQ(shown, LanguageManager::Instance()->GetLanguage("L5W1174"));
    EXPECT_EQ(ExpectOneResult(), false);
}

TEST_F(Level5PlayTest, AnIdTheBubblesDoNotKnowGivesTheTapBack) {
    Level5* level = Start();
    ASSERT_NE(level, nullptr);
    // A line the data never holds: a bubble whose id no timeline answers.
    DataTable& chat = GameDataManager::m_Dataes[DataFile::Chat];
    chat["L5W9001"] = DataRow{"L5W9001", "L5W1064", "Role0", "", "0", "", "0", "Bogus"};
    // One step from 9000 reaches 9001, the row added above.
    LevelBase::chatNumber = 9000;
    level->ClickTrigger();
    Wait(0.5);
    // An EXPECT rather than an ASSERT, so that a failure still reaches the erase below. The chat
    // table is static, and a row left behind would be seen by later tests.
    EXPECT_TRUE(level->clickTrigger->RaycastTarget());
    chat.erase("L5W9001");
}

// A choice's timeline runs with the bubbles' tap area off: a tap meanwhile skips no line.
TEST_F(Level5PlayTest, NoTapGoesPastTheWayIntoTheCave) {
    Level5* level = Start();
    ASSERT_NE(level, nullptr);
    RunOperation(*level, 1009);
    Wait(3.5);
    // Switched on by hand first, so that the choice's own timeline has to be what turns the area
    // off.
    level->clickTrigger->SetRaycastTarget(true);
    TakeChoice(*level, "EnterCave", 1050);
    int tapped = 0;
    for (int i = 0; i < 10; ++i) {
        Wait(0.3);
        // Presses only when the area would really catch a tap, so the count is the number of taps
        // that got through. The ten polls cover 3 s, and the cave's line is checked 0.7 s later.
        if (Catches(level->clickTrigger.Get())) {
            level->clickTrigger->GetComponent<Button>()->Press();
            ++tapped;
        }
    }
    EXPECT_EQ(tapped, 0);
    Wait(0.7);
    EXPECT_EQ(LevelBase::chatNumber, 1050) << "the cave's first line, in the system aside";
    EXPECT_TRUE(Tappable(level->systemAside->GetGameObject()));
}

TEST_F(Level5PlayTest, PlayingAgainMakesNoRightAgain) {
    using namespace Pick;
    Level5* level = Start();
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(PlayTo({kDownload, kSmash, kTakeMap, kCave, kPoke, kNo, kNo}));
    // The mark is still "0" after the failed play and reads "1" once the level is started again,
    // so it outlives a single play.
    EXPECT_EQ(ChoiceRows::HintMark(Level5::kNoRow), "0");
    EXPECT_EQ(ExpectOneResult(), false);
    ASSERT_NE(LevelPlayTest::Start<Level5>(5), nullptr);
    EXPECT_EQ(ChoiceRows::HintMark(Level5::kNoRow), "1");
}

}  // namespace
}  // namespace tessaly::testing
