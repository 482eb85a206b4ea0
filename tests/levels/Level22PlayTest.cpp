// Level 22 played through to each of its endings on the built packs: the midnight kitchen,
// the bottom narration faded by "Hide" and opened again, Gus keeled over and back from his
// spoons.

#include "engine/ui/Text.h"
#include "framework/LanguageManager.h"
#include "levelengine/PortraitIdioms.h"
#include "levels/Level22.h"
#include "tests/levels/ChatRouteTest.h"

namespace tessaly::testing {
namespace {

class Level22PlayTest : public ChatLevelTest<Level22, 22> {
protected:
    static std::string Line(int n) {
        return LanguageManager::Instance()->GetLanguage("L22W" + std::to_string(n));
    }
};

class Level22RouteTest : public ChatRouteTest<Level22PlayTest> {};

TEST_P(Level22RouteTest, EndsWithItsAchievementBatteryAndResult) {
    ASSERT_TRUE(PlayRoute());
    // Both narrations open twice on the way ("Aside2", "Hide", "Aside2Again"; "Aside1" and
    // "Role3DownAndAside1"): ExpectChatEnding holds each to one subscription.
    ExpectChatRouteEnd();
}

INSTANTIATE_TEST_SUITE_P(Endings, Level22RouteTest,
                         ::testing::Values(ChatRoute{"ThreeSpoons", {0}, 0},
                                           ChatRoute{"SlipperyNight", {1}, 1},
                                           ChatRoute{"FrozenGhosts", {2}, 2},
                                           ChatRoute{"BackToBed", {3}, -1}),
                         RouteName());

// "AddChatNumber3" on 1031 skips the runners' three lines: the bottom narration opens on 1035.
TEST_F(Level22PlayTest, TheFridgeJumpOpensTheBottomNarrationOnTheFourthLineAfter) {
    Ref<Level22> level = Start();
    ASSERT_TRUE(level);
    bool seen = false;
    auto special = [&] {
        BottomAside* panel = level ? level->bottomAside.Get() : nullptr;
        if (seen || LevelBase::chatNumber < 1031 || !panel ||
            !panel->GetGameObject()->ActiveInHierarchy())
            return false;
        seen = true;
        EXPECT_EQ(LevelBase::chatNumber, 1035);
        EXPECT_EQ(panel->asideText->GetText(), Line(1035));
        return false;
    };
    ASSERT_TRUE(PlayTo({2}, special));
    EXPECT_TRUE(seen);
}

// Gus keels over by a further -60 degrees and the taps are held 2 s, then given back.
TEST_F(Level22PlayTest, GusKeelsOverAndTheTapsComeBackTwoSecondsLater) {
    Ref<Level22> level = Start();
    ASSERT_TRUE(level);
    bool fell = false;
    auto special = [&] {
        if (fell || !level || LevelBase::chatNumber != 1022) return false;
        fell = true;
        Image* mask = level->blackMask.Get();
        EXPECT_TRUE(mask && mask->RaycastTarget()) << "taps are held while he falls";
        Wait(2.2);
        EXPECT_FALSE(mask && mask->RaycastTarget());
        Image* gus = FindPortrait(level->setPainting.Get(), PortraitSide::kLeft, "Role3(Clone)");
        EXPECT_TRUE(gus);
        if (gus) {
            float z = gus->Transform().LocalEulerAngles().z;
            if (z > 180) z -= 360;
            EXPECT_NEAR(z, -60, 1.0);
        }
        return false;
    };
    ASSERT_TRUE(PlayTo({1}, special));
    EXPECT_TRUE(fell);
}

}  // namespace
}  // namespace tessaly::testing
