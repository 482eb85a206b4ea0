// Level 18 played through to each of its endings on the built packs.

#include "levelengine/PortraitIdioms.h"
#include "levels/Level18.h"
#include "tests/levels/ChatRouteTest.h"

namespace tessaly::testing {
namespace {

class Level18PlayTest : public ChatLevelTest<Level18, 18> {
protected:
    // Ms. Quill's portrait on the right, while the portrait dialogue has one.
    static Image* Teacher(const Level18& level) {
        return PortraitImage(level.setPainting.Get(), 1, Level18::kTeacher);
    }
    // Taps on through the opening and the classroom to the first choice, and takes choice i.
    bool TakeFirstChoice(size_t i) {
        for (int taps = 0; taps < 40 && ChoiceButtons().empty(); ++taps) {
            if (GameObject* area = TapArea()) Tap(*area);
            Wait(0.7);
        }
        std::vector<GameObject*> buttons = ChoiceButtons();
        if (buttons.size() <= i) return false;
        Tap(*buttons[i]);
        Wait(1.5);
        return true;
    }
};

class Level18RouteTest : public ChatRouteTest<Level18PlayTest> {};

TEST_P(Level18RouteTest, EndsWithItsAchievementBatteryAndResult) {
    Ref<Level18> level;
    ASSERT_TRUE(PlayRoute(&level));
    ExpectRouteEnd([&] {
        if (Phone* phone = level ? level->phone.Get() : nullptr) {
            EXPECT_EQ(phone->afterChat.Count(), 1u);
        }
    });
}

INSTANTIATE_TEST_SUITE_P(Endings, Level18RouteTest,
                         ::testing::Values(ChatRoute{"RightToilet", {1, 0}, 0},
                                           ChatRoute{"ReadOutLoud", {0, 1}, 1},
                                           ChatRoute{"HallwayDuty", {1, 1}, 2},
                                           ChatRoute{"OwnUp", {2}, -1},
                                           ChatRoute{"Blocked", {0, 0}, -1}),
                         RouteName());

// The hallway takes Ms. Quill's portrait away and the classroom brings her back; owning up
// takes it a second after the choice, and nothing is left to take after that.
TEST_F(Level18PlayTest, TheTeacherLeavesWithTheHallwayAndWithTheTruth) {
    Ref<Level18> level = Start();
    ASSERT_TRUE(level);
    bool sawHallway = false, teacherGoneThere = false;
    ASSERT_TRUE(PlayTo({1, 0}, [&] {
        if (level && level->bg2 && level->bg2->ActiveSelf() && !sawHallway &&
            LevelBase::chatNumber == 1042) {
            sawHallway = true;
            teacherGoneThere = Teacher(*level) == nullptr;
        }
        return false;
    }));
    EXPECT_TRUE(sawHallway);
    EXPECT_TRUE(teacherGoneThere);
    EXPECT_FALSE(level->bg2->ActiveSelf()) << "back in the classroom";
    EXPECT_NE(Teacher(*level), nullptr) << "Ms. Quill asks again";
}

TEST_F(Level18PlayTest, OwningUpTakesTheTeacherAwayOnce) {
    Ref<Level18> level = Start();
    ASSERT_TRUE(level);
    ASSERT_TRUE(TakeFirstChoice(2));
    ASSERT_TRUE(level->centerAside);
    EXPECT_EQ(Teacher(*level), nullptr);
    EXPECT_EQ(Teacher(*level), nullptr);
    // A second removal finds nothing and does nothing.
    EXPECT_FALSE(DestroyPortrait(level->setPainting.Get(), 1, Level18::kTeacher));
}

// Mia blocks Pip: the note under the chat, and the failure 3 s later without an achievement.
TEST_F(Level18PlayTest, BlockedByMiaShowsTheNoteBeforeTheFailure) {
    Ref<Level18> level = Start();
    ASSERT_TRUE(level);
    ASSERT_TRUE(PlayTo({0, 0}));
    Phone* phone = level->phone.Get();
    ASSERT_NE(phone, nullptr);
    RectTransform* content = phone->chatContent.Get();
    ASSERT_GT(content->ChildCount(), 0u);
    GameObject* note = content->GetChild(content->ChildCount() - 1)->GetGameObject();
    EXPECT_EQ(note->Name(), "LeaveNote(Clone)");
    EXPECT_EQ(ResultsShown(), 0u);
    EXPECT_EQ(ExpectOneResult(), false);
}

// A second "Phone" finds the phone made and keeps its one subscription.
TEST_F(Level18PlayTest, ASecondPhoneChoiceSubscribesThePhoneOnce) {
    Ref<Level18> level = Start();
    ASSERT_TRUE(level);
    ASSERT_TRUE(TakeFirstChoice(0));
    ASSERT_TRUE(level->phone);
    level->AfterChoice("Phone");
    Wait(0.5);
    ASSERT_TRUE(level->phone);
    EXPECT_EQ(level->phone->afterChat.Count(), 1u);
}

}  // namespace
}  // namespace tessaly::testing
