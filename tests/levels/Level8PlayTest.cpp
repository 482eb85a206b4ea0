// Level 8 played through to each of its endings on the built packs: the dorm opening, the
// portrait dialogue over four backgrounds, the costume that changes Ned's portrait and the
// lines it skips, the narrations and the joke that comes back to the pie.

#include <set>

#include "framework/LanguageManager.h"
#include "levelengine/PortraitIdioms.h"
#include "levels/Level8.h"
#include "tests/levels/ChatRouteTest.h"

namespace tessaly::testing {
namespace {

class Level8PlayTest : public ChatLevelTest<Level8, 8> {
protected:
    static std::string Picture(const Image* image) {
        return image && image->GetSprite() ? image->GetSprite()->Name() : "";
    }
};

class Level8RouteTest : public ChatRouteTest<Level8PlayTest> {};

TEST_P(Level8RouteTest, EndsWithItsAchievementBatteryAndResult) {
    ASSERT_TRUE(PlayRoute());
    ExpectChatRouteEnd();
}

INSTANTIATE_TEST_SUITE_P(Endings, Level8RouteTest,
                         ::testing::Values(ChatRoute{"TheVestAndThePie", {0, 0, 0}, 0},
                                           // The joke comes back to the pie at 1022.
                                           ChatRoute{"TheBeachSuitAndTheJoke", {1, 1, 0}, 0},
                                           ChatRoute{"ThePrizePie", {0, 2}, 1},
                                           ChatRoute{"TheTongs", {1, 0, 1}, 2},
                                           ChatRoute{"PipChooses", {2}, -1}),
                         RouteName());

// The costume changes Ned's portrait; "IsVest" shows the line after next only with the vest,
// and the beach suit's line skips the vest's line on the next tap, not by itself.
struct Costume {
    const char* name;
    int choice;
    const char* picture;
    bool vest;
};

class Level8CostumeTest : public Level8PlayTest, public ::testing::WithParamInterface<Costume> {};

TEST_P(Level8CostumeTest, TheCostumeChangesThePortraitAndTheLinesShown) {
    const Costume& costume = GetParam();
    Ref<Level8> level = Start();
    ASSERT_TRUE(level);
    std::set<std::string> shown;  // the bubble texts seen
    bool skipChecked = false;
    auto special = [&] {
        if (!level || !level->setPainting) return false;
        for (const Ref<Text>& text : level->setPainting->texts)
            if (text) shown.insert(text->GetText());
        if (LevelBase::chatNumber == 1010 && !skipChecked && TapArea()) {
            skipChecked = true;
            Tap(*TapArea());  // "AddChatNumber": the skip, no line yet
            Wait(0.05);
            EXPECT_EQ(LevelBase::chatNumber, 1011);
            EXPECT_FALSE(Catches(level->setPainting->clickTrigger.Get()));
            Wait(0.1);
            GameObject* area = TapArea();
            EXPECT_NE(area, nullptr);
            if (!area) return false;
            Tap(*area);
            EXPECT_EQ(LevelBase::chatNumber, 1012) << "the next tap shows the line after";
            return true;
        }
        return false;
    };
    ASSERT_TRUE(PlayTo({costume.choice, 0, 0}, special));
    EXPECT_EQ(level->isVest, costume.vest);
    EXPECT_EQ(Picture(PortraitImage(level->setPainting.Get(), PortraitSide::kLeft, 1)),
              costume.picture);
    auto saw = [&](int line) {
        return shown.count(LanguageManager::Instance()->GetLanguage("L8W" + std::to_string(line))) > 0;
    };
    EXPECT_EQ(saw(1011), costume.vest) << "the vest's line";
    EXPECT_EQ(saw(1010), !costume.vest) << "the beach suit's line";
    EXPECT_EQ(saw(1016), costume.vest);
    EXPECT_EQ(saw(1015), !costume.vest);
    EXPECT_EQ(saw(1033), costume.vest);
    EXPECT_EQ(saw(1032), !costume.vest);
    EXPECT_EQ(skipChecked, !costume.vest);
}

INSTANTIATE_TEST_SUITE_P(Costumes, Level8CostumeTest,
                         ::testing::Values(Costume{"Vest", 0, "Role1_Vest", true},
                                           Costume{"BeachSuit", 1, "Role1_BeachSuit", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The costume question stands on the top text while the choice is shown and fades after it.
TEST_F(Level8PlayTest, TheQuestionStandsOnTheTopTextUntilTheChoice) {
    Ref<Level8> level = Start();
    ASSERT_TRUE(level);
    bool seen = false;
    ASSERT_TRUE(PlayTo({0, 0, 0}, [&] {
        if (!level || seen || ChoiceButtons().empty()) return false;
        seen = true;
        Wait(1.0);
        EXPECT_EQ(level->topText->GetText(),
                  "What should Ned wear to meet Mr. Bramble?");
        EXPECT_NEAR(level->topText->GetColor().a, 1, 1e-3);
        Tap(*ChoiceButtons()[0]);
        Wait(1.1);
        EXPECT_NEAR(level->topText->GetColor().a, 0, 1e-3);
        EXPECT_EQ(LevelBase::chatNumber, 1008) << "the goto line shows";
        return true;
    }));
    EXPECT_TRUE(seen);
}

}  // namespace
}  // namespace tessaly::testing
