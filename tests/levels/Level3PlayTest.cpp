// Level 3 played through to each of its endings on the built packs.

#include <cmath>

#include "engine/render/Camera.h"
#include "framework/SoundManager.h"
#include "framework/WindowManager.h"
#include "levelengine/ChoiceRows.h"
#include "levels/Level3.h"
#include "screens/Window_Setting.h"
#include "tests/levels/ChatRouteTest.h"

namespace tessaly::testing {
namespace {

// The choices by group, as the player meets them.
namespace Pick {
constexpr int kOutLoud = 0, kWhisper = 1;           // page one
constexpr int kPinch = 0, kPose = 1;                // is this a dream?
constexpr int kDoors = 0, kBamboo = 1, kSleep = 2;  // the signpost (after the pistol: from 1)
constexpr int kLeft = 0, kMiddle = 1, kRight = 2;   // the three doors
constexpr int kBlow = 0, kBonk = 1, kBackAway = 2;  // the lantern
constexpr int kOpen = 0, kKeepShut = 1;             // the box
constexpr int kSteam = 0, kTeaHouse = 1;            // the bamboo road
constexpr int kSip = 0, kShout = 1, kShowOff = 2;   // the Man in Black is back
constexpr int kKungFu = 0, kTea = 1, kPistol = 2;   // the Sleepy Palm
}  // namespace Pick

class Level3PlayTest : public ChatLevelTest<Level3, 3> {
protected:
    Level3PlayTest() : ChatLevelTest({"BlackMask", "MidAside", "ClickTrigger"}) {}
    std::string Music() const {
        AudioSource* bgm = SoundManager::Instance()->BGMSource();
        return bgm && bgm->Clip() ? bgm->Clip()->Name() : "";
    }
    // The dormitory's last line: the portrait dialogue hands over to the book's scene.
    void EnterTheBook(Level3& level) {
        LevelBase::chatNumber = 1009;
        level.AfterChat();
        Wait(3.4);
        ASSERT_EQ(LevelBase::chatNumber, 1010);
    }
    // The chat line at `line` shown by the scene's bubble chat, its tap area ready.
    void ShowLine(Level3& level, int line) {
        LevelBase::chatNumber = line - 1;
        level.ClickTrigger();
        Wait(0.3);
    }
    void Leave(bool restart) {
        auto* settings =
            WindowManager::Instance()->OpenWindow<Window_Setting>(WindowName::Window_Setting);
        ASSERT_NE(settings, nullptr);
        if (restart)
            settings->Btn_Restart();
        else
            settings->Btn_Home();
        Wait(0.5);
    }
    static float ScaleOf(const Ref<RectTransform>& bubble) {
        return bubble ? bubble->LocalScale().x : -1;
    }
};

class Level3RouteTest : public ChatRouteTest<Level3PlayTest> {};

TEST_P(Level3RouteTest, EndsWithItsAchievementBatteryAndResult) {
    using namespace Pick;
    const ChatRoute& route = GetParam();
    ASSERT_NE(Start(), nullptr);
    const double start = m_World->RealTime();
    ASSERT_TRUE(PlayTo(route.choices));
    ExpectEndingSaved("L3", route.ending);
    const bool success = route.ending == 0;
    ExpectBatteryAfter(success, start);
    EXPECT_EQ(ExpectOneResult(), success);
    EXPECT_EQ(Global(AppConst::KeyLevelNow), success ? "4" : "3");
    EXPECT_EQ(Music(), "bgm_main") << "the music the level changed is put back";
}

using namespace Pick;
INSTANTIATE_TEST_SUITE_P(
    Endings, Level3RouteTest,
    ::testing::Values(
        ChatRoute{"TeaForTheManInBlack", {kOutLoud, kPose, kBamboo, kTeaHouse, kSip, kTea}, 0},
        ChatRoute{
            "ThePistol",
            {kWhisper, kPinch, kDoors, kRight, kBonk, kOpen, kBamboo - 1, kTeaHouse, kSip, kPistol},
            0},
        ChatRoute{"BackingAwayThenThePistol",
                  {kOutLoud, kPose, kDoors, kRight, kBackAway, kOpen, kBamboo - 1, kTeaHouse, kSip,
                   kPistol},
                  0},
        ChatRoute{"TheHotSpring", {kOutLoud, kPose, kBamboo, kSteam}, 1},
        ChatRoute{"TheMiddleDoorThrice", {kOutLoud, kPinch, kDoors, kMiddle, kMiddle, kMiddle}, 2},
        ChatRoute{"TheStone", {kOutLoud, kPose, kDoors, kLeft}, -1},
        ChatRoute{"BlowingOutTheLantern", {kOutLoud, kPose, kDoors, kRight, kBlow}, -1},
        ChatRoute{"TheBoxKeptShut", {kOutLoud, kPose, kDoors, kRight, kBonk, kKeepShut}, -1},
        ChatRoute{
            "KungFuAgainstTheSleepyPalm", {kOutLoud, kPose, kBamboo, kTeaHouse, kSip, kKungFu}, -1},
        ChatRoute{"ShowingOff", {kOutLoud, kPose, kBamboo, kTeaHouse, kShowOff}, -1},
        ChatRoute{"TheShout", {kOutLoud, kPose, kBamboo, kTeaHouse, kShout}, -1},
        ChatRoute{"WaitingForChapterTwo", {kOutLoud, kPose, kSleep}, -1}),
    RouteName());

TEST_F(Level3PlayTest, EachTapOfTheSceneStepsOneLine) {
    Level3* level = Start();
    ASSERT_NE(level, nullptr);
    EnterTheBook(*level);
    ASSERT_TRUE(Tappable(level->clickTrigger->GetGameObject()));
    Tap(*level->clickTrigger->GetGameObject());
    Wait(0.3);
    EXPECT_EQ(LevelBase::chatNumber, 1011) << "one listener: the template binds no second";
}

// The signpost's lines, in the wide left margin "ChangePadding" gives the bubble, stay clear of
// its outline: the last line does not sit on the border, nor the longest on the right edge.
TEST_F(Level3PlayTest, TheSignpostsLinesStayInsideTheirBubble) {
    constexpr float kOutline = 15;  // the bubble picture's border, in layout units
    Level3* level = Start();
    ASSERT_NE(level, nullptr);
    EnterTheBook(*level);
    ShowLine(*level, 1032);  // "Ah, a signpost!": its "ChangePadding" runs on the next tap
    Tap(*level->clickTrigger->GetGameObject());
    for (int line = 1033; line <= 1035; ++line) {
        ASSERT_TRUE(WaitUntil([&] { return Tappable(level->clickTrigger->GetGameObject()); }, 1));
        Tap(*level->clickTrigger->GetGameObject());
        Wait(0.4);
        ASSERT_EQ(LevelBase::chatNumber, line);
        RectTransform* bubble = level->chatBG[0].Get();
        Text* text = level->chatText[0].Get();
        ASSERT_TRUE(bubble && text);
        const RectTransform& label = text->Transform();
        EXPECT_GE(label.Size().y + 0.5f, text->PreferredHeightForWidth(label.Size().x))
            << "line " << line << ": every wrapped line has room";
        // Corners: lower-left, upper-left, upper-right, lower-right, in world units.
        Vector2 b[4], t[4];
        bubble->GetWorldCorners(b);
        label.GetWorldCorners(t);
        const float unit = (b[1].y - b[0].y) / bubble->Size().y;
        EXPECT_GE((t[0].y - b[0].y) / unit, kOutline) << "line " << line;
        EXPECT_GE((b[2].x - t[2].x) / unit, kOutline) << "line " << line;
        EXPECT_GE((t[0].x - b[0].x) / unit, kOutline) << "line " << line;
    }
}

struct Exit {
    const char* name;
    bool restart;
};
class Level3ExitTest : public Level3PlayTest, public ::testing::WithParamInterface<Exit> {};

TEST_P(Level3ExitTest, LeavingTheHotSpringPutsBackTheMusic) {
    Level3* level = Start();
    ASSERT_NE(level, nullptr);
    TakeChoice(*level, "ChangeToBG6", 3100);
    Wait(1);
    ASSERT_EQ(Music(), "effect_guqin");
    Leave(GetParam().restart);
    EXPECT_EQ(Music(), "bgm_main");
}

TEST_P(Level3ExitTest, LeavingDuringTheDoorsShakePutsBackTheCamera) {
    Level3* level = Start();
    ASSERT_NE(level, nullptr);
    ASSERT_NE(Camera::Main(), nullptr);
    EXPECT_EQ(Camera::MainOffset().x, 0);
    TakeChoice(*level, "Leave", 2340);
    Wait(3.5);  // the stone door slams at 3.2 s: the picture shakes for 1 s
    const Vector2 shaken = Camera::MainOffset();
    EXPECT_GT(std::abs(shaken.x) + std::abs(shaken.y), 0) << "the picture shakes";
    Leave(GetParam().restart);
    Wait(1);
    EXPECT_EQ(Camera::MainOffset().x, 0);
    EXPECT_EQ(Camera::MainOffset().y, 0);
}

INSTANTIATE_TEST_SUITE_P(Exits, Level3ExitTest,
                         ::testing::Values(Exit{"Home", false}, Exit{"Restart", true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct Timeline {
    const char* id;
    int gotoLine;
    double handsBack;  // when the next line shows
    int next;
};
class Level3TimelineTest : public Level3PlayTest, public ::testing::WithParamInterface<Timeline> {};

// Timelines that end in the next bubble keep the tap area off until then: a tap meanwhile
// skips no line.
TEST_P(Level3TimelineTest, NoTapGoesPastTheTimeline) {
    const Timeline& t = GetParam();
    Level3* level = Start();
    ASSERT_NE(level, nullptr);
    EnterTheBook(*level);
    ShowLine(*level, 1126);
    level->clickTrigger->SetRaycastTarget(true);
    TakeChoice(*level, t.id, t.gotoLine);
    int tapped = 0;
    for (double at = 0.3; at < t.handsBack - 0.2; at += 0.3) {
        Wait(0.3);
        // Straight at the tap area, as a tap that gets past the fading panel would.
        if (Catches(level->clickTrigger.Get())) {
            level->clickTrigger->GetComponent<Button>()->Press();
            ++tapped;
        }
    }
    EXPECT_EQ(tapped, 0) << "the tap area was on during the timeline";
    WaitUntil([&] { return LevelBase::chatNumber == t.next; }, 1);
    EXPECT_EQ(LevelBase::chatNumber, t.next);
    Wait(0.5);
    EXPECT_EQ(LevelBase::chatNumber, t.next);
}

INSTANTIATE_TEST_SUITE_P(Timelines, Level3TimelineTest,
                         ::testing::Values(Timeline{"YelledLoudly", 4000, 2.7, 4001},
                                           Timeline{"Action", 1140, 1.1, 1140},
                                           Timeline{"UsePistol", 1126, 0.6, 1127}),
                         [](const auto& info) { return std::string(info.param.id); });

TEST_F(Level3PlayTest, NoTapGoesPastAKnockOut) {
    Level3* level = Start();
    ASSERT_NE(level, nullptr);
    EnterTheBook(*level);
    ShowLine(*level, 2321);  // "It's getting bigger." and its "Dead"
    Tap(*level->clickTrigger->GetGameObject());
    Wait(1);
    if (Tappable(level->clickTrigger->GetGameObject())) Tap(*level->clickTrigger->GetGameObject());
    Wait(0.5);
    EXPECT_EQ(LevelBase::chatNumber, 2321);
    EXPECT_EQ(ExpectOneResult(8), false);
    ExpectEndingSaved("L3", -1);
}

TEST_F(Level3PlayTest, TheSameSpeakerAfterASceneChangeShowsHisBubbleAgain) {
    using namespace Pick;
    Level3* level = Start();
    ASSERT_NE(level, nullptr);
    // Pip's signpost bubble goes at the temple; Pip is the one who speaks again in the room.
    float shownInTheRoom = 0;
    ASSERT_TRUE(PlayTo({kOutLoud, kPose, kDoors, kRight, kBlow}, [&] {
        if (LevelBase::chatNumber == 2302)
            shownInTheRoom = std::max(shownInTheRoom, ScaleOf(level->Chat().currentChat));
        return false;
    }));
    EXPECT_GT(shownInTheRoom, 0.99f);
}

TEST_F(Level3PlayTest, ThePistolAddsItsChoiceOnceAndANewPlayTakesItAway) {
    using namespace Pick;
    Level3* level = Start();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(ChoiceRows::HintMark(Level3::kPistolRow), "");
    ASSERT_TRUE(PlayTo({kOutLoud, kPose, kDoors, kMiddle, kMiddle, kRight, kBonk, kOpen,
                        kBamboo - 1, kTeaHouse, kSip, kPistol}));
    EXPECT_EQ(ChoiceRows::HintMark(Level3::kPistolRow), "1");
    EXPECT_EQ(ChoiceRows::HintMark(Level3::kMiddleDoorRow), "0") << "looped twice";
    EXPECT_EQ(ExpectOneResult(), true);
    // Played again before the game restarts: no pistol yet, and the middle door right again.
    ASSERT_NE(LevelPlayTest::Start<Level3>(3), nullptr);
    EXPECT_EQ(ChoiceRows::HintMark(Level3::kPistolRow), "");
    EXPECT_EQ(ChoiceRows::HintMark(Level3::kMiddleDoorRow), "1");
}

}  // namespace
}  // namespace tessaly::testing
