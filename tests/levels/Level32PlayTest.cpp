// Level 32 played through to each of its endings on the built packs: the street, the park,
// the shine, the centre narration at evening, the playground, and the flashback to the
// dormitory, which ends the level at the tap after its operation line.

#include "levels/Level32.h"
#include "tests/levels/LevelPlayFixture.h"

namespace tessaly::testing {
namespace {

class Level32PlayTest : public LevelPlayTest {
protected:
    Level32* Start() {
        Level32* level = LevelPlayTest::Start<Level32>(32);
        SetSceneTaps({"Dormitory/ClickTrigger"});
        return level;
    }
};

struct Route {
    const char* name;
    std::vector<int> choices;
    int ending;  // the achievement won; -1 for the failure without one
};

class Level32RouteTest : public Level32PlayTest, public ::testing::WithParamInterface<Route> {};

TEST_P(Level32RouteTest, EndsWithItsAchievementBatteryAndResult) {
    const Route& route = GetParam();
    ASSERT_NE(Start(), nullptr);
    ASSERT_TRUE(PlayTo(route.choices));
    ExpectChatEnding("L32", 32, route.ending);
}

INSTANTIATE_TEST_SUITE_P(Endings, Level32RouteTest,
                         ::testing::Values(Route{"LuckyCoin", {0}, 0},
                                           Route{"SwingChampion", {1}, 1},
                                           Route{"PuddleJumper", {2}, 2},
                                           Route{"Flashback", {3}, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

// The flashback, laid over the park opaque: its first tap grows Ned's bubble, the next shows Pip's
// line with its id, and the tap after that fails the level at once without achievement.
TEST_F(Level32PlayTest, TheFlashbackFailsTheLevelAfterItsOperationLine) {
    Ref<Level32> level = Start();
    ASSERT_TRUE(level);
    bool seen = false;
    auto special = [&] {
        Level32* l = level.Get();
        GameObject* overlay = l ? l->dormitoryBG.Get() : nullptr;
        if (seen || !overlay || !overlay->ActiveInHierarchy()) return false;
        Button* b = l->clickTrigger.Get();
        if (!b || !b->Enabled()) return false;
        seen = true;
        // The room itself is seen, not the park through it.
        Image* room = overlay->GetComponent<Image>();
        EXPECT_FLOAT_EQ(room ? room->GetColor().a : 0.0f, 1.0f);
        TapScene("Dormitory/ClickTrigger");
        Wait(0.3);
        EXPECT_EQ(l->Flashback().state.currentRoleID, 1);
        TapScene("Dormitory/ClickTrigger");
        Wait(0.3);
        EXPECT_EQ(l->Flashback().state.currentRoleID, 0);
        EXPECT_EQ(LevelBase::chatNumber, 1053);
        TapScene("Dormitory/ClickTrigger");
        return false;
    };
    ASSERT_TRUE(PlayTo({3}, special));
    EXPECT_TRUE(seen);
    ExpectChatEnding("L32", 32, -1);
}

}  // namespace
}  // namespace tessaly::testing
