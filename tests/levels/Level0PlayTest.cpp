// Level 0 played through to each of its endings on the built packs.

#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "framework/LanguageManager.h"
#include "levels/Level0.h"
#include "screens/Window_CW.h"
#include "tests/levels/ChatRouteTest.h"

namespace tessaly::testing {
namespace {

class Level0PlayTest : public ChatLevelTest<Level0, 0> {
protected:
    bool HasBanner() const {
        return m_Level && m_Level->GetGameObject()->Find("NewAchievementHint(Clone)") != nullptr;
    }
};

class Level0RouteTest : public ChatRouteTest<Level0PlayTest> {};

TEST_P(Level0RouteTest, EndsWithItsAchievementBatteryAndResult) {
    const ChatRoute& route = GetParam();
    ASSERT_TRUE(PlayRoute());
    ExpectEndingSaved("L0", route.ending);
    const bool success = route.ending == 0;
    EXPECT_EQ(Global(AppConst::KeyBattery), success ? "95" : "90");
    EXPECT_EQ(HasBanner(), route.ending >= 0);

    // A first win shows its banner for 4.5 s before the result; the plain failure at once.
    if (route.ending >= 0) {
        Wait(4.3);
        EXPECT_EQ(ResultsShown(), 0u);
    }
    EXPECT_EQ(ExpectOneResult(0.5, 5), success);
    EXPECT_EQ(Global(AppConst::KeyLevelNow), success ? "1" : "");
}

INSTANTIATE_TEST_SUITE_P(
    Endings, Level0RouteTest,
    ::testing::Values(ChatRoute{"SmallPrint", {1, 0, 0}, 0},
                      // The cat's narration and the ending's open the same centre panel,
                      // which keeps one subscription: the ending runs once.
                      ChatRoute{"CatThenSmallPrint", {1, 1, 0}, 0},
                      ChatRoute{"DuckMascot", {1, 0, 2}, 1}, ChatRoute{"Wink", {0}, 2},
                      ChatRoute{"BusTicket", {2}, -1}, ChatRoute{"Haggle", {1, 2}, -1},
                      ChatRoute{"Fence", {1, 0, 1}, -1}, ChatRoute{"CatThenFence", {1, 1, 1}, -1}),
    RouteName());

TEST_F(Level0PlayTest, AWonEndingShowsTheResultTwoSecondsLaterWithoutReward) {
    SaveBefore(AppConst::GameInfoFile, "L0A0", "True");
    SaveBefore(AppConst::GameGlobalFile, AppConst::KeyLevelNow, "3");
    ASSERT_NE(Start(), nullptr);
    ASSERT_TRUE(PlayTo({1, 0, 0}));
    Wait(1.8);
    EXPECT_EQ(ResultsShown(), 0u);
    EXPECT_EQ(ExpectOneResult(0.4), true);
    EXPECT_FALSE(HasBanner());
    EXPECT_EQ(Global(AppConst::KeyBattery), "90");
    EXPECT_EQ(Global(AppConst::KeyLevelNow), "3") << "an earlier level unlocks nothing";
    EXPECT_FALSE(m_Log.Has(LogKind::Info, "获得成就"));
}

// The network lost while an ending blocks input: the no-network dialog waits for the mask to go,
// then lies on top where its OK can be tapped, and play goes on.
TEST_F(Level0PlayTest, ANetworkLostDuringAnEndingAsksOnceInputIsFreeAndPlayGoesOn) {
    SaveBefore(AppConst::GameInfoFile, "L0A0", "True");
    SaveBefore(AppConst::GameGlobalFile, AppConst::KeyLevelNow, "3");
    ASSERT_NE(Start(), nullptr);
    ASSERT_TRUE(PlayTo({1, 0, 0}));
    Platform::SetNetworkReachable(false);
    auto* dialog = WindowManager::Instance()->GetWindow<Window_CW>(WindowName::Window_CW);
    auto dialogUp = [&] { return dialog && dialog->GetGameObject()->ActiveInHierarchy(); };
    int blockedFrames = 0;
    for (int i = 0; i < 600 && !ShownResult(); ++i) {
        if (Blocked()) {
            ++blockedFrames;
            ASSERT_FALSE(dialogUp()) << "opened under the loading mask";
            ASSERT_EQ(Time::TimeScale(), 1.0f) << "game time stopped under the mask";
        }
        m_World->Step(kFrame);
        dialog = WindowManager::Instance()->GetWindow<Window_CW>(WindowName::Window_CW);
    }
    EXPECT_GT(blockedFrames, 0) << "the ending blocked input for a while";
    ASSERT_NE(ShownResult(), nullptr) << "the ending came to its result";
    for (int i = 0; i < 15; ++i) m_World->Step(kFrame);  // the dialog pops open on real time
    dialog = WindowManager::Instance()->GetWindow<Window_CW>(WindowName::Window_CW);
    ASSERT_TRUE(dialogUp());
    GameObject* yes = dialog->GetGameObject()->Find("Root/Buttons/Yes");
    ASSERT_NE(yes, nullptr);
    EXPECT_TRUE(InFront(*yes)) << "nothing lies over the OK button";

    Platform::SetNetworkReachable(true);
    Tap(*yes);
    EXPECT_FALSE(dialogUp());
    EXPECT_EQ(Time::TimeScale(), 1.0f) << "play goes on";
}

TEST_F(Level0PlayTest, JudgeSkipsTheStoreOnceTheDuckEndingWasWon) {
    SaveBefore(AppConst::GameInfoFile, "L0A1", "True");
    ASSERT_NE(Start(), nullptr);
    // No swap at the store: the shopkeeper remembers the duck and gives the coupon.
    ASSERT_TRUE(PlayTo({1, 0}));
    EXPECT_EQ(Info("L0A0"), "True");
    EXPECT_EQ(Info("L0C20"), "") << "the store's choices were never shown";
}

TEST_F(Level0PlayTest, TheBubbleTapMovesTheFenceOntoTheBlackMaskAndEndsInRed) {
    Ref<Level0> level = Start();
    ASSERT_TRUE(level);
    bool tappedBubble = false;
    auto special = [&] {
        if (!level) return false;
        Image* mask = level->blackMask.Get();
        if (Catches(mask)) {
            Tap(*mask->GetGameObject());
            Wait(0.1);
            return true;
        }
        Image* bubble = level->bubble.Get();
        if (!tappedBubble && bubble && bubble->Transform().LocalScale().x > 0.99f &&
            TapArea() != nullptr) {
            tappedBubble = true;
            Tap(*bubble->GetGameObject());
            Wait(0.1);
            return true;
        }
        return false;
    };
    ASSERT_TRUE(PlayTo({1, 0, 1}, special));
    EXPECT_TRUE(tappedBubble);
    EXPECT_EQ(level->asideTxt->GetText(), LanguageManager::Instance()->GetLanguage("L0C1"));
    EXPECT_EQ(level->asideTxt->GetColor().r, 1.0f);
    ExpectEndingSaved("L0", -1);
}

}  // namespace
}  // namespace tessaly::testing
