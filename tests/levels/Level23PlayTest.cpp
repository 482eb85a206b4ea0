// Level 23 played through to each of its endings on the built packs: the coffee shop, Leo's
// messages on the phone laid over it, the scene change that keeps the phone and the one that
// hands back, and Auntie Fern leaving with Ms. Quill's portrait taken away when it is there.

#include "levelengine/PortraitIdioms.h"
#include "levels/Level23.h"
#include "tests/levels/ChatRouteTest.h"

namespace tessaly::testing {
namespace {

class Level23PlayTest : public ChatLevelTest<Level23, 23> {
protected:
    static bool Shown(const Ref<GameObject>& go) { return go.Get() && go->ActiveSelf(); }
};

class Level23RouteTest : public ChatRouteTest<Level23PlayTest> {};

TEST_P(Level23RouteTest, EndsWithItsAchievementBatteryAndResult) {
    ASSERT_TRUE(PlayRoute());
    ExpectChatRouteEnd();
}

INSTANTIATE_TEST_SUITE_P(Endings, Level23RouteTest,
                         ::testing::Values(ChatRoute{"SpecialDelivery", {0}, 0},
                                           ChatRoute{"ThreeLayersDown", {1}, 1},
                                           ChatRoute{"WorstActor", {2}, 2},
                                           ChatRoute{"Runaway", {3}, -1}),
                         RouteName());

// "ChangeBG1" (1024) keeps the phone: the classroom is shown and the next line waits in the
// phone, back in place; "ChangeBG2" (1026) drops it and the dialogue shows 1027.
TEST_F(Level23PlayTest, TheFirstSceneChangeKeepsThePhoneAndTheSecondHandsBack) {
    Ref<Level23> level = Start();
    ASSERT_TRUE(level);
    bool kept = false, handedBack = false;
    auto special = [&] {
        if (!level) return false;
        Phone* phone = level->phone.Get();
        if (!kept && LevelBase::chatNumber == 1025 && !PhoneMessages().empty()) {
            kept = true;
            EXPECT_TRUE(Shown(level->bg2));
            EXPECT_FALSE(Shown(level->bg1));
            Wait(0.3);
            EXPECT_NEAR(phone->Transform().AnchoredPosition().y, 0, 1) << "the phone is back";
            EXPECT_FALSE(level->blackMask->RaycastTarget()) << "the taps are given back";
        }
        if (!handedBack && LevelBase::chatNumber == 1027) {
            handedBack = true;
            EXPECT_LT(phone->Transform().AnchoredPosition().y, -1000) << "the phone is down";
            EXPECT_TRUE(Shown(level->bg2));
        }
        return false;
    };
    ASSERT_TRUE(PlayTo({0}, special));
    EXPECT_TRUE(kept && handedBack);
    ExpectChatEnding("L23", 23, 0);
}

// Auntie Fern's leave takes Ms. Quill's portrait when it is there, and goes on without it.
class Level23FernLeaveTest : public Level23PlayTest, public ::testing::WithParamInterface<bool> {};

TEST_P(Level23FernLeaveTest, GoesOnWithOrWithoutMsQuillsPortrait) {
    const bool quillThere = GetParam();
    Ref<Level23> level = Start();
    ASSERT_TRUE(level);
    bool checked = false;
    auto special = [&] {
        if (checked || !level || LevelBase::chatNumber != 1031) return false;
        SetPaintingChat* chat = level->setPainting.Get();
        if (!quillThere) DestroyPortrait(chat, PortraitSide::kRight, "Role12(Clone)");
        Wait(0.1);
        EXPECT_EQ(FindPortrait(chat, PortraitSide::kRight, "Role12(Clone)") != nullptr,
                  quillThere);
        checked = true;
        return false;
    };
    ASSERT_TRUE(PlayTo({1}, special));
    EXPECT_TRUE(checked);
    EXPECT_EQ(FindPortrait(level->setPainting.Get(), PortraitSide::kRight, "Role12(Clone)"),
              nullptr);
    EXPECT_EQ(LevelBase::chatNumber, 1033);
    ExpectChatEnding("L23", 23, 1);
}

INSTANTIATE_TEST_SUITE_P(MsQuill, Level23FernLeaveTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Shown" : "GoneBefore"; });

}  // namespace
}  // namespace tessaly::testing
