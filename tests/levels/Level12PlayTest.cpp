// Level 12 played through to each of its endings on the built packs: the portrait dialogue,
// the one bubble on the black screen, the lights of the hall, the mosquito in the dark and the
// narrations opened again and again.

#include "engine/ui/Text.h"
#include "framework/LanguageManager.h"
#include "levelengine/PortraitIdioms.h"
#include "levels/Level12.h"
#include "tests/levels/ChatRouteTest.h"

namespace tessaly::testing {
namespace {

class Level12PlayTest : public ChatLevelTest<Level12, 12> {
protected:
    Level12PlayTest() : ChatLevelTest({"Overlay/BlackMask"}) {}  // the black-screen scene's bubble
    static float Grey(const Graphic* g) { return g ? g->GetColor().r : -1; }
    static std::string Text(const std::string& line) {
        return LanguageManager::Instance()->GetLanguage("L12W" + line);
    }
};

class Level12RouteTest : public ChatRouteTest<Level12PlayTest> {};

TEST_P(Level12RouteTest, EndsWithItsAchievementBatteryAndResult) {
    ASSERT_TRUE(PlayRoute());
    ExpectChatRouteEnd();
}

INSTANTIATE_TEST_SUITE_P(
    Endings, Level12RouteTest,
    ::testing::Values(ChatRoute{"WorthIt", {0, 0, 0}, 0}, ChatRoute{"AllAgain", {0, 0, 1}, 0},
                      // The centre narration opens four times: each of its lines comes once.
                      ChatRoute{"TheLlamaLecture", {0, 0, 2}, 1}, ChatRoute{"Spoiler", {0, 1}, 2},
                      ChatRoute{"ThePhone", {0, 2}, -1},
                      // The bottom narration opens from a choice, then from a line.
                      ChatRoute{"CrunchyPopcorn", {1}, -1}),
    RouteName());

TEST_F(Level12PlayTest, TheLightsDimTheHallAndMiaThenBringHerBackAtOnce) {
    Ref<Level12> level = Start();
    ASSERT_TRUE(level);
    bool dimmed = false, lit = false;
    auto special = [&] {
        if (!level) return false;
        Image* mia = PortraitImage(level->setPainting.Get(), PortraitSide::kRight, 7);
        if (!dimmed && LevelBase::chatNumber == 1017) {
            dimmed = true;
            EXPECT_LT(Grey(level->bg2.Get()), 1.0f) << "the hall darkens over 0.5 s";
            Wait(0.5);
            EXPECT_NEAR(Grey(level->bg2.Get()), 175 / 255.0f, 1e-3);
            EXPECT_NEAR(Grey(mia), 175 / 255.0f, 1e-3);
        }
        if (!lit && LevelBase::chatNumber == 1039) {
            lit = true;
            EXPECT_FLOAT_EQ(Grey(mia), 1.0f) << "Mia comes back at once";
            EXPECT_LT(Grey(level->bg2.Get()), 1.0f) << "the hall over 0.5 s";
            Wait(0.5);
            EXPECT_FLOAT_EQ(Grey(level->bg2.Get()), 1.0f);
        }
        return false;
    };
    ASSERT_TRUE(PlayTo({0, 0, 0}, special));
    EXPECT_TRUE(dimmed && lit);
}

TEST_F(Level12PlayTest, TheMosquitoReadsFourLinesAndTheDialogueShowsTheFifth) {
    Ref<Level12> level = Start();
    ASSERT_TRUE(level);
    bool seen = false;
    auto special = [&] {
        if (!level || seen || LevelBase::chatNumber != 1031 || TapArea() == nullptr) return false;
        seen = true;
        Tap(*level->setPainting->clickTrigger->GetGameObject());  // "AnimationStart"
        Wait(7.3);
        EXPECT_EQ(LevelBase::chatNumber, 1035);
        EXPECT_EQ(level->boomText[0]->GetText(), Text("1035"));
        EXPECT_EQ(level->boomText[1]->GetText(), Text("1034"));
        EXPECT_EQ(level->centerText->GetText(), Text("1033"));
        EXPECT_EQ(TapArea(), nullptr) << "no tap while the slap plays";
        Wait(2.5);
        EXPECT_EQ(LevelBase::chatNumber, 1036);
        EXPECT_EQ(level->setPainting->texts[1]->GetText(), Text("1036"));
        return true;
    };
    ASSERT_TRUE(PlayTo({0, 0, 0}, special));
    EXPECT_TRUE(seen);
}

// "BGDarken" before Mia has stood on the right: her portrait is not there and is left out.
TEST_F(Level12PlayTest, TheLightsGoDownBeforeMiaIsThere) {
    Ref<Level12> level = Start();  // line 1000: Leo on the left only
    ASSERT_TRUE(level);
    Wait(0.3);
    ASSERT_EQ(PortraitImage(level->setPainting.Get(), PortraitSide::kRight, 7), nullptr);
    LevelBase::chatNumber = 1016;
    level->AfterChat();
    Wait(0.6);
    EXPECT_NEAR(Grey(level->bg2.Get()), 175 / 255.0f, 1e-3);
    EXPECT_EQ(LevelBase::chatNumber, 1017) << "the dialogue went on";
    EXPECT_TRUE(Catches(level->setPainting->clickTrigger.Get()));
}

// "Aside3" opens the centre narration that "Aside1" made; on a path without "Aside1" it makes
// the narration (subscribed once) instead of reaching for one that is not there.
TEST_F(Level12PlayTest, Aside3WithoutAnEarlierAside1StillOpensTheNarration) {
    Ref<Level12> level = Start();
    ASSERT_TRUE(level);
    Wait(0.3);
    ASSERT_EQ(level->centerAside.Get(), nullptr);
    LevelBase::chatNumber = 1072;
    level->AfterChat();
    ASSERT_NE(level->centerAside.Get(), nullptr);
    EXPECT_EQ(LevelBase::chatNumber, 1073);
    ASSERT_TRUE(PlayTo({}));
    ExpectChatEnding("L12", 12, 0);
}

}  // namespace
}  // namespace tessaly::testing
