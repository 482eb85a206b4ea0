// Level 31 played through to each of its endings on the built packs: the science fair, Ms.
// Quill keeled over in the foam, and the fire alarm that rings from line 3004 until the level
// closes.

#include "framework/SoundManager.h"
#include "levelengine/PortraitIdioms.h"
#include "levels/Level31.h"
#include "tests/levels/LevelPlayFixture.h"

namespace tessaly::testing {
namespace {

class Level31PlayTest : public LevelPlayTest {
protected:
    Level31* Start() { return LevelPlayTest::Start<Level31>(31); }
    static bool SirenRings() {
        AudioSource* loop = SoundManager::Instance()->EffectLoopSource();
        return loop && loop->IsPlaying() && loop->Loop();
    }
};

struct Route {
    const char* name;
    std::vector<int> choices;
    int ending;  // the achievement won; -1 for the failure without one
};

class Level31RouteTest : public Level31PlayTest, public ::testing::WithParamInterface<Route> {};

TEST_P(Level31RouteTest, EndsWithItsAchievementBatteryAndResult) {
    const Route& route = GetParam();
    ASSERT_NE(Start(), nullptr);
    ASSERT_TRUE(PlayTo(route.choices));
    ExpectChatEnding("L31", 31, route.ending);
    // Only the centre narration from 3003 rings the alarm (the one from 1030 does not).
    if (route.ending != 2) {
        EXPECT_FALSE(SirenRings());
    }
}

INSTANTIATE_TEST_SUITE_P(Endings, Level31RouteTest,
                         ::testing::Values(Route{"FirstPrize", {0}, 0},
                                           Route{"FoamEverywhere", {1}, 1},
                                           Route{"FireDrill", {2}, 2},
                                           Route{"GoHome", {3}, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

// The alarm rings a second after the centre narration opens from 3003 and stops when the level
// closes.
TEST_F(Level31PlayTest, TheAlarmRingsFromLine3004UntilTheLevelCloses) {
    ASSERT_NE(Start(), nullptr);
    bool rang = false;
    auto special = [&] {
        if (rang || LevelBase::chatNumber != Level31::kSirenLine) return false;
        EXPECT_FALSE(SirenRings()) << "not before its second";
        Wait(Level31::kSirenDelay + 0.2);
        rang = SirenRings();
        EXPECT_TRUE(rang);
        return !rang;
    };
    ASSERT_TRUE(PlayTo({2}, special));
    ASSERT_TRUE(rang);
    m_Game->CloseLevelNow();
    Wait(0.1);
    EXPECT_FALSE(SirenRings());
}

// Once ringing, the alarm sounds through the ending's banner to the result screen, which closes
// the level and so stops it.
TEST_F(Level31PlayTest, TheAlarmRingsThroughTheEndingToTheResult) {
    Ref<Level31> level = Start();
    ASSERT_TRUE(level);
    ASSERT_TRUE(PlayTo({2}));
    int silentFrames = 0;
    const bool came = WaitUntil(
        [&] {
            if (ResultsShown() > 0) return true;
            if (!SirenRings()) ++silentFrames;
            return false;
        },
        10);
    ASSERT_TRUE(came);
    EXPECT_EQ(silentFrames, 0) << "the alarm stopped before the result";
    EXPECT_FALSE(level) << "the result closes the level";
    EXPECT_FALSE(SirenRings());
}

// A level closed within the second after line 3003 never starts the alarm later.
TEST_F(Level31PlayTest, ALevelClosedBeforeTheAlarmNeverRingsIt) {
    Ref<Level31> level = Start();
    ASSERT_TRUE(level);
    bool closed = false;
    auto special = [&] {
        if (closed || LevelBase::chatNumber != Level31::kSirenLine) return false;
        closed = true;
        m_Game->CloseLevelNow();
        Wait(Level31::kSirenDelay + 0.5);
        return true;
    };
    PlayTo({2}, special);
    EXPECT_TRUE(closed);
    EXPECT_FALSE(SirenRings());
}

// "RoleShake" on 1021 shows 1022 and keels its speaker, Ms. Quill on the left, to -90 degrees.
TEST_F(Level31PlayTest, MsQuillKeelsOverToMinusNinety) {
    Ref<Level31> level = Start();
    ASSERT_TRUE(level);
    bool fell = false;
    auto special = [&] {
        if (fell || !level || LevelBase::chatNumber != 1022) return false;
        fell = true;
        Wait(2.2);
        Image* quill =
            FindPortrait(level->setPainting.Get(), PortraitSide::kLeft, "Role12(Clone)");
        EXPECT_TRUE(quill);
        if (quill) {
            float z = quill->Transform().LocalEulerAngles().z;
            if (z > 180) z -= 360;
            EXPECT_NEAR(z, -90, 1.0);
        }
        return false;
    };
    ASSERT_TRUE(PlayTo({1}, special));
    EXPECT_TRUE(fell);
}

}  // namespace
}  // namespace tessaly::testing
