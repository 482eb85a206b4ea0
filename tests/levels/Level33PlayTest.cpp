// Level 33 played on the built packs: the dormitory opening, then the library with its stool,
// dictionary, scissors and Dot's book, to each ending and the timer's failure.

#include "levels/Level33.h"
#include "tests/levels/LevelPlayFixture.h"

namespace tessaly::testing {
namespace {

// Fixture for the library puzzle. A test calls StartInLibrary first, because the other helpers tap
// and use things in that scene through m_Level33's running level.
class Level33PlayTest : public LevelPlayTest {
protected:
    // Returns void, as the ASSERT macros require, so the level is handed over through m_Level33.
    void StartInLibrary() {
        m_Level33 = Start<Level33>(33);
        ASSERT_TRUE(m_Level33);
        TapThroughOpening();
    }
    void Take(const std::string& path) { ASSERT_TRUE(TapScene(path, 0.7)); }
    // The blank page cut from Dot's book wraps the dictionary (the level's recipe).
    void WrapTheDictionary() {
        // The 1.1 s matters: the scissors' target is still off 0.5 s after this tap and takes
        // input by 1.1 s, as the last test checks.
        ASSERT_TRUE(TapScene("BookTarget", 1.1));
        Take("PenCup");
        ASSERT_TRUE(UseItem("L33Scissors", "ScissorsTarget"));
        Wait(0.7);
        Take("Dictionary");
        // The whole bag is compared, so scissors, a loose page or a bare dictionary left beside
        // the wrapped one would fail here.
        EXPECT_EQ(Bag()->ItemNames(), std::vector<std::string>{"L33BookWithPaper"});
    }

    Ref<Level33> m_Level33;
};

struct Route {
    const char* name;
    const char* item;    // taken, or made
    // Tested by its first character, so the timer route needs "" and not null.
    const char* target;  // used on; empty: the timer
    // Only 0 counts as success: battery 90 to 95 and level 33 to 34. With 1, 2 or -1 both stay as
    // they were.
    int ending;
};

class Level33RouteTest : public Level33PlayTest, public ::testing::WithParamInterface<Route> {};

TEST_P(Level33RouteTest, EndsWithItsAchievementAndOneResult) {
    const Route& r = GetParam();
    StartInLibrary();
    EXPECT_EQ(Global(AppConst::KeyBattery), "90");
    const std::string item = r.item;
    if (item == "L33BookWithPaper") WrapTheDictionary();
    if (item == "L33Stool") Take("Stool");
    if (item == "L33ReferenceBook") Take("Dictionary");
    if (*r.target) {
        ASSERT_TRUE(UseItem(item, r.target));
    }
    // Waits by the level's own m_Time, so the route follows a changed time limit.
    if (!*r.target) Wait(m_Level33->m_Time);
    ASSERT_TRUE(Ended());
    const bool success = r.ending == 0;
    EXPECT_EQ(ExpectOneResult(6), success);
    ExpectEndingSaved("L33", r.ending);
    EXPECT_EQ(Global(AppConst::KeyBattery), success ? "95" : "90");
    EXPECT_EQ(Global(AppConst::KeyLevelNow), success ? "34" : "33");
}

INSTANTIATE_TEST_SUITE_P(
    Routes, Level33RouteTest,
    ::testing::Values(Route{"TheWrappedDictionary", "L33BookWithPaper", "WrappedTarget", 0},
                      Route{"TheStoolUnderDot", "L33Stool", "DotTarget", 1},
                      Route{"TheStoolUnderPip", "L33Stool", "StoolTarget1", 2},
                      Route{"TheBareDictionary", "L33ReferenceBook", "DictionaryTarget", -1},
                      Route{"TimeRunsOut", "", "", -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Level33PlayTest, TheFadeIntoTheLibraryTakesNoTaps) {
    m_Level33 = Start<Level33>(33);
    ASSERT_TRUE(m_Level33);
    // Taps on every poll until the dormitory is inactive, which leaves the test at the start of
    // the fade. StartInLibrary is not used, since the check below must come before any further
    // wait.
    ASSERT_TRUE(WaitUntil(
        [this] {
            if (GameObject* area = TapArea()) Tap(*area);
            return !m_Level33->dormitory->GetGameObject()->ActiveSelf();
        },
        10));
    EXPECT_FALSE(Tappable(Scene("Stool"))) << "the mask blocks the fade";
    Wait(1.2);
    EXPECT_TRUE(Tappable(Scene("Stool")));
}

TEST_F(Level33PlayTest, DotsBookTurnsToItsBlankPageWithoutEndingTheLevel) {
    StartInLibrary();
    EXPECT_FALSE(m_Level33->clickBookWithScissors->RaycastTarget());
    ASSERT_TRUE(TapScene("BookTarget", 0.5));
    EXPECT_TRUE(m_Level33->role4Book->GetBool("HaveWordToNoWord"));
    // At 0.5 s the flag is already set but the target is still off; 0.6 s more brings it to 1.1 s.
    EXPECT_FALSE(m_Level33->clickBookWithScissors->RaycastTarget());
    Wait(0.6);
    EXPECT_TRUE(m_Level33->clickBookWithScissors->RaycastTarget());
    ASSERT_TRUE(TapScene("BookTarget", 0.5));  // again: the same flag, nothing else
    EXPECT_TRUE(m_Level33->role4Book->GetBool("HaveWordToNoWord"));
    EXPECT_FALSE(Ended());
}

}  // namespace
}  // namespace tessaly::testing
