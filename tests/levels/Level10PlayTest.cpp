// Level 10 played through to each of its endings on the built packs: the phone first, the
// portrait dialogue over the mall, the zone named in the lines after it is chosen, the skip of
// three lines and the bottom narration left out of the dialogue's record.

#include "framework/LanguageManager.h"
#include "levels/Level10.h"
#include "tests/levels/ChatRouteTest.h"

namespace tessaly::testing {
namespace {

class Level10PlayTest : public ChatLevelTest<Level10, 10> {
protected:
    static std::string Line(int number) {
        return LanguageManager::Instance()->GetLanguage("L10W" + std::to_string(number));
    }
    static std::string Bubble(Level10& level, int side) {
        SetPaintingChat* chat = level.setPainting.Get();
        return chat && chat->texts[static_cast<size_t>(side)] ? chat->texts[side]->GetText() : "";
    }
};

class Level10RouteTest : public ChatRouteTest<Level10PlayTest> {};

TEST_P(Level10RouteTest, EndsWithItsAchievementBatteryAndResult) {
    ASSERT_TRUE(PlayRoute());
    ExpectChatRouteEnd();
}

INSTANTIATE_TEST_SUITE_P(Endings, Level10RouteTest,
                         ::testing::Values(ChatRoute{"TheEscalatorToZone2fB", {4, 0}, 0},
                                           ChatRoute{"TheEscalatorToZone3fC", {8, 0}, 0},
                                           ChatRoute{"TheLift", {0, 1}, 1},
                                           ChatRoute{"UpTheDownEscalator", {8, 2}, 2},
                                           ChatRoute{"Waiting", {0, 3}, -1}),
                         RouteName());

// The chosen zone ends the lines after "ChangeChatTxt", with the suffix of the language, in
// the bubble and in the dialogue's record.
TEST_F(Level10PlayTest, TheChosenZoneEndsTheLinesThatNameIt) {
    Ref<Level10> level = Start();
    ASSERT_TRUE(level);
    bool told = false, met = false;
    auto special = [&] {
        if (!level) return false;
        if (!told && LevelBase::chatNumber == 1014) {
            told = true;
            EXPECT_EQ(level->areaName, "2fB.");
            EXPECT_EQ(Bubble(*level, 0), Line(1014) + "2fB.");
            EXPECT_EQ(level->setPainting->chatTxt, Line(1014) + "2fB.") << "and so its record";
        }
        if (!met && LevelBase::chatNumber == 1025) {
            met = true;
            EXPECT_EQ(Bubble(*level, 0), Line(1025) + "2fB.");
        }
        return false;
    };
    ASSERT_TRUE(PlayTo({4, 0}, special));
    EXPECT_TRUE(told && met);
}

// A zone choice comes twice (with its id, then without): only the first counts. An id that
// differs from a zone in any character does nothing.
TEST_F(Level10PlayTest, OnlyAZoneIdExactlyAsWrittenNamesTheZoneOnce) {
    Ref<Level10> level = Start();
    ASSERT_TRUE(level);
    Wait(0.3);
    LevelBase::chatNumber = 1013;
    for (const char* id : {"2fb", "2FB", "2f", "2fB ", " 2fB", "4fA", ""}) {
        level->AfterChoice(id);
        EXPECT_EQ(level->areaName, "") << "\"" << id << "\"";
        EXPECT_EQ(LevelBase::chatNumber, 1013) << "\"" << id << "\"";
    }
    level->AfterChoice("3fA");
    level->AfterChoice("");
    EXPECT_EQ(level->areaName, "3fA.");
    EXPECT_EQ(LevelBase::chatNumber, 1012);
}

// "ChangeChatTxt" before a zone was chosen shows its next line as it stands; "AddChatNumber3"
// shows nothing itself, the next tap the line four on; the bottom narration of the lift is
// not put into the dialogue's record when it hides.
TEST_F(Level10PlayTest, TheDialogueStepsOfTheMall) {
    Ref<Level10> level = Start();
    ASSERT_TRUE(level);
    bool skipped = false, unchanged = false, roof = false;
    auto special = [&] {
        if (!level || !level->setPainting || !TapArea()) return false;
        if (!skipped && LevelBase::chatNumber == 1007) {
            skipped = true;
            Tap(*TapArea());
            Wait(0.05);
            EXPECT_EQ(LevelBase::chatNumber, 1010);
            EXPECT_EQ(Bubble(*level, 1), Line(1007)) << "no line shown by the skip";
            Wait(0.1);
            if (GameObject* area = TapArea()) Tap(*area);
            EXPECT_EQ(LevelBase::chatNumber, 1011);
            return true;
        }
        if (!roof && LevelBase::chatNumber == 1033) {
            roof = true;  // the record was cleared at the black; the narration added nothing
            size_t entries = 0;
            GameObject* content = level->setPainting->chatContent->GetGameObject();
            for (size_t i = 0; i < content->ChildCount(); ++i)
                if (content->Child(i)->ActiveSelf()) ++entries;
            EXPECT_EQ(entries, 0u);
        }
        if (!unchanged && LevelBase::chatNumber == 1012) {
            unchanged = true;
            LevelBase::chatNumber = 1013;  // as if no zone had been chosen
            level->AfterChat();
            EXPECT_EQ(LevelBase::chatNumber, 1014);
            EXPECT_EQ(Bubble(*level, 0), Line(1014));
            EXPECT_EQ(level->areaName, "");
            return true;
        }
        return false;
    };
    ASSERT_TRUE(PlayTo({1}, special));  // the zone group was skipped: the lift
    EXPECT_TRUE(skipped && unchanged && roof);
    ExpectChatEnding("L10", 10, 1);
}

}  // namespace
}  // namespace tessaly::testing
