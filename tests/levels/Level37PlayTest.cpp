// Level 37 played through to each of its endings on the built packs: Leo's messages on the
// phone, the phone shrinking away, the playground with the centre narration, Leo keeled over,
// the park and the square.

#include "levelengine/PortraitIdioms.h"
#include "levels/Level37.h"
#include "tests/levels/LevelPlayFixture.h"

namespace tessaly::testing {
namespace {

class Level37PlayTest : public LevelPlayTest {
protected:
    Level37* Start() { return LevelPlayTest::Start<Level37>(37); }
};

struct Route {
    const char* name;
    std::vector<int> choices;
    int ending;  // the achievement won; -1 for the failure without one
};

class Level37RouteTest : public Level37PlayTest, public ::testing::WithParamInterface<Route> {};

TEST_P(Level37RouteTest, EndsWithItsAchievementBatteryAndResult) {
    const Route& route = GetParam();
    ASSERT_NE(Start(), nullptr);
    ASSERT_TRUE(PlayTo(route.choices));
    ExpectChatEnding("L37", 37, route.ending);
}

INSTANTIATE_TEST_SUITE_P(Endings, Level37RouteTest,
                         ::testing::Values(Route{"UpUpAndAway", {0}, 0},
                                           Route{"TheTreeWins", {1}, 1},
                                           Route{"AGoatAteMyKite", {2}, 2},
                                           Route{"ThePond", {3}, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

// "ChangeBGToPlayGround" takes the phone into the frame, which shrinks to nothing and is then
// hidden: when the playground's first line shows, nothing of the phone can be drawn.
TEST_F(Level37PlayTest, ThePhoneShrinksAwayInsideItsFrame) {
    Ref<Level37> level = Start();
    ASSERT_TRUE(level);
    bool checked = false;
    auto special = [&] {
        if (!level || checked || LevelBase::chatNumber != 1008) return false;
        checked = true;
        RectTransform* frame = level->bg1Mask.Get();
        Phone* phone = level->phone.Get();
        EXPECT_TRUE(frame && phone);
        if (!frame || !phone) return false;
        EXPECT_EQ(phone->Transform().Parent(), frame);
        EXPECT_EQ(frame->SizeDelta(), Vector2(0, 0));
        EXPECT_FALSE(frame->GetGameObject()->ActiveInHierarchy());
        EXPECT_FALSE(level->blackMask.Get()->RaycastTarget());
        return false;
    };
    ASSERT_TRUE(PlayTo({0}, special));
    EXPECT_TRUE(checked);
}

float LeoAngle(Level37& level) {
    Image* leo = PortraitImage(level.setPainting.Get(), PortraitSide::kLeft, 8);
    EXPECT_TRUE(leo);
    if (!leo) return 999;
    float z = leo->Transform().LocalEulerAngles().z;
    return z > 180 ? z - 360 : z;
}

// "Role8Down" shows Leo's line at once, keels him over and holds taps on the mask until the
// next line shows 3 s later. Behind the black of the move to the park he stands up again, so
// he does not lie across the park's edge while the others talk.
TEST_F(Level37PlayTest, LeoKeelsOverAndTapsWaitForTheNextLine) {
    Ref<Level37> level = Start();
    ASSERT_TRUE(level);
    bool fell = false, upInThePark = false;
    auto special = [&] {
        if (!level) return false;
        if (!fell && LevelBase::chatNumber == 1013) {
            fell = true;
            Image* mask = level->blackMask.Get();
            EXPECT_TRUE(mask && mask->RaycastTarget());
            Wait(3.2);
            EXPECT_EQ(LevelBase::chatNumber, 1014);
            EXPECT_FALSE(mask && mask->RaycastTarget());
            EXPECT_NEAR(LeoAngle(*level), -90, 1.0);
        } else if (fell && !upInThePark && LevelBase::chatNumber == 1016) {
            upInThePark = true;
            EXPECT_NEAR(LeoAngle(*level), 0, 1.0);
        }
        return false;
    };
    ASSERT_TRUE(PlayTo({0}, special));
    EXPECT_TRUE(fell);
    EXPECT_TRUE(upInThePark);
    ExpectChatEnding("L37", 37, 0);
}

}  // namespace
}  // namespace tessaly::testing
