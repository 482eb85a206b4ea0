// Level 24 played through to each of its endings on the built packs.

#include "levelengine/ChoiceRows.h"
#include "levels/Level24.h"
#include "tests/levels/ChatRouteTest.h"

namespace tessaly::testing {
namespace {

class Level24PlayTest : public ChatLevelTest<Level24, 24> {
protected:
    Level24PlayTest() : ChatLevelTest({"ClickTrigger"}) {}
    static std::vector<std::string> Marks() {
        return {ChoiceRows::HintMark(Level24::kRunRow), ChoiceRows::HintMark(Level24::kLeanInRow),
                ChoiceRows::HintMark(Level24::kFashionRow)};
    }
};

struct Route {
    const char* name;
    std::vector<int> choices;
    int ending;                      // the achievement won; -1 for a failure without one
    std::vector<std::string> marks;  // of rows 31, 51 and 60 once the dinner began
};

class Level24RouteTest : public ChatRouteTest<Level24PlayTest, Route> {};

TEST_P(Level24RouteTest, EndsWithItsAchievementBatteryAndResult) {
    ASSERT_TRUE(PlayRoute());
    EXPECT_EQ(Marks(), GetParam().marks);
    ExpectRouteEnd();
}

const std::vector<std::string> kNoShower = {"0", "1", "1"};
INSTANTIATE_TEST_SUITE_P(
    Endings, Level24RouteTest,
    ::testing::Values(Route{"TooStinkyToEat", {1, 0, 0, 1}, 0, kNoShower},
                      Route{"RunHome", {1, 0, 1}, 1, kNoShower},
                      Route{"ThePlate", {1, 0, 0, 0}, 2, kNoShower},
                      Route{"Perfume", {1, 1}, -1, kNoShower},
                      Route{"ShowerAndVestEaten", {0, 0, 0, 0, 1}, -1, {"0", "0", "0"}},
                      Route{"ShowerAndShirtEaten", {0, 1, 0, 1}, -1, {"1", "0", "0"}},
                      Route{"ShowerAndShirtRunHome", {0, 2, 1}, 1, {"1", "0", "0"}}),
    RouteName());

// A new shirt skips the talk about the smell; the shower keeps the clothes panel from arming the
// floating button's choice hint.
TEST_F(Level24PlayTest, ANewShirtSkipsTheSmellAndTheShowerPanelArmsNoHint) {
    Level24* level = Start();
    ASSERT_NE(level, nullptr);
    bool checked = false;
    auto atClothes = [&] {
        if (!checked && level->choiceBG && !ChoiceButtons().empty()) {
            checked = true;
            EXPECT_FALSE(level->choiceBG->isChoice);
        }
        return false;
    };
    ASSERT_TRUE(PlayTo({0, 1, 0, 1}, atClothes));
    EXPECT_TRUE(checked);
    EXPECT_FALSE(level->isVest);
    EXPECT_TRUE(level->isTakeAShower);
    EXPECT_EQ(Info("L24C60"), "") << "the smell never came up";
}

// Without the shower the first dinner panel arms the hint; every later one does not.
TEST_F(Level24PlayTest, OnlyTheFirstPanelWithoutTheShowerArmsTheHint) {
    Level24* level = Start();
    ASSERT_NE(level, nullptr);
    std::vector<bool> arming;
    std::string lastGroup;
    auto panels = [&] {
        if (level->choiceBG && !ChoiceButtons().empty() && LevelBase::chatChoiceID != lastGroup) {
            lastGroup = LevelBase::chatChoiceID;
            arming.push_back(level->choiceBG->isChoice);
        }
        return false;
    };
    ASSERT_TRUE(PlayTo({1, 0, 0, 1}, panels));
    EXPECT_EQ(arming, (std::vector<bool>{true, false, false})) << "groups 60, 30 and 50";
}

// The marks a shower left are put back at the next start of the level in the same run.
TEST_F(Level24PlayTest, EveryStartResetsTheThreeMarks) {
    ASSERT_NE(Start(), nullptr);
    ASSERT_TRUE(PlayTo({0, 1, 0, 1}));
    EXPECT_EQ(Marks(), (std::vector<std::string>{"1", "0", "0"}));
    ASSERT_TRUE(ExpectOneResult().has_value());
    m_Game->CloseLevelNow();
    Wait(0.1);
    auto* again = dynamic_cast<Level24*>(Open(24));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(Marks(), (std::vector<std::string>{"0", "1", "1"}));
    EXPECT_FALSE(again->isTakeAShower);
}

}  // namespace
}  // namespace tessaly::testing
