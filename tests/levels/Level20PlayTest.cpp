// Level 20 played through to each of its endings on the built packs.

#include "levelengine/PortraitIdioms.h"
#include "levels/Level20.h"
#include "tests/levels/LevelPlayFixture.h"

namespace tessaly::testing {
namespace {

class Level20PlayTest : public LevelPlayTest {
protected:
    Level20* Start() {
        Level20* level = LevelPlayTest::Start<Level20>(20);
        SetSceneTaps({"ClickTrigger"});
        return level;
    }
};

struct Route {
    const char* name;
    std::vector<int> choices;
    int ending;  // the achievement won; -1 for a failure without one
};

class Level20RouteTest : public Level20PlayTest, public ::testing::WithParamInterface<Route> {};

TEST_P(Level20RouteTest, EndsWithItsAchievementBatteryAndResult) {
    const Route& route = GetParam();
    ASSERT_NE(Start(), nullptr);
    EXPECT_EQ(Global(AppConst::KeyBattery), "90");
    ASSERT_TRUE(PlayTo(route.choices));
    ExpectEndingSaved("L20", route.ending);
    const bool success = route.ending == 0;
    EXPECT_EQ(ExpectOneResult(), success);
    EXPECT_EQ(Global(AppConst::KeyBattery), success ? "95" : "90");
    EXPECT_EQ(Global(AppConst::KeyLevelNow), success ? "21" : "20");
}

INSTANTIATE_TEST_SUITE_P(
    Endings, Level20RouteTest,
    ::testing::Values(Route{"PicnicKnight", {0, 0, 0}, 0}, Route{"Homework", {2}, 1},
                      Route{"SpoonAttack", {0, 1}, 2}, Route{"AllTheSandwiches", {0, 0, 1}, 2},
                      Route{"HeadsetOff", {0, 2}, -1}, Route{"WithoutAsking", {1}, -1}),
    [](const auto& info) { return std::string(info.param.name); });

// The call comes with its id and again without: only the first moves the chat and fills the
// call picture; the goto line shows once the kitchen fills half the screen.
TEST_F(Level20PlayTest, TheCallFillsHalfTheScreenAndShowsItsGotoLineOnce) {
    Level20* level = Start();
    ASSERT_NE(level, nullptr);
    auto atCall = [&] { return LevelBase::chatNumber == 1020; };
    bool reached = false;
    auto stop = [&] {
        if (!reached && atCall()) {
            reached = true;
            Wait(1.0);
            EXPECT_EQ(LevelBase::chatNumber, 1020);
            EXPECT_FLOAT_EQ(level->bg2->FillAmount(), 0.5f);
        }
        return false;
    };
    ASSERT_TRUE(PlayTo({0, 2}, stop));
    EXPECT_TRUE(reached);
    EXPECT_FLOAT_EQ(level->bg2->FillAmount(), 0.0f) << "the hang-up empties the call picture";
}

// Mum's portrait gone before the hang-up: the call picture still empties and the dialogue goes
// on to the game.
TEST_F(Level20PlayTest, TheHangUpGoesOnWithoutMumsPortrait) {
    Level20* level = Start();
    ASSERT_NE(level, nullptr);
    bool destroyed = false;
    auto removeMum = [&] {
        if (!destroyed && LevelBase::chatNumber == 1023 &&
            DestroyPortrait(level->setPainting.Get(), PortraitSide::kRight, Level20::kCaller)) {
            destroyed = true;
            Wait(0.1);
            return true;
        }
        return false;
    };
    ASSERT_TRUE(PlayTo({0, 0, 0}, removeMum));
    EXPECT_TRUE(destroyed);
    ExpectEndingSaved("L20", 0);
}

}  // namespace
}  // namespace tessaly::testing
