// The floating button from its own template, driven by the pointer: a drag keeps it 55 units
// inside the screen's edges and never unfolds it; a tap unfolds toward the screen's middle,
// mirrored on the right half, and a second tap folds it back.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "tests/screens/ShellFixture.h"

namespace tessaly::testing {
namespace {

// Loads the floating button from its JSON template and works it through pointer input, a frame at
// a time, then reads its position, opacity and parts. SetUp builds the button, registers it with
// the window manager and opens it; the helpers turn canvas points into screen points, tap, and let
// time pass. A tap starts an animation during which further taps are ignored, so the tests wait
// half a second before they rely on the next one. Cases in a loop share one button, so its
// position and folded state carry over unless a case sets them.
class FloatingButtonTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        // The path is relative, so the tests must run from the directory that holds `content`. A
        // file that cannot be opened gives empty text, and the assertion stops the set-up before
        // the parser sees it.
        std::ifstream in("content/prefabs/SystemButton.json");
        std::stringstream text;
        text << in.rdbuf();
        ASSERT_FALSE(text.str().empty());
        m_Doc = Json::parse(text.str());
        GameObject* panel = game->GetGameObject()->Transform().Parent()->GetGameObject();
        GameObject* go = Templates::Instantiate(m_Doc, "SystemButton", panel);
        ASSERT_NE(go, nullptr);
        button = go->GetComponent<SystemButton>();
        ASSERT_NE(button, nullptr);
        // Takes over the name in the window manager's table, so a lookup there finds this button
        // and not the one registered before.
        WindowManager::Instance()->m_WindowDic[WindowName::SystemButton] = button;
        button->Init();
        button->OnOpen();
        Frames(15);  // the pop-in
    }
    Vector2 Center() const { return RectTransformUtility::ScreenCenterOf(button->Transform()); }
    // Screen point of a point in the canvas, whose centre is the screen's.
    static Vector2 Screen(Vector2 local) { return {375 + local.x, 667 + local.y}; }
    void Tap() {
        // Read anew for every tap, because a drag or a test may have moved the button since the
        // last one.
        Vector2 at = Center();
        Input::FeedPointer(at, true);
        Frames(1);
        Input::FeedPointer(at, false);
        Frames(1);
    }
    float Alpha() const { return button->GetComponent<CanvasGroup>()->Alpha(); }
    bool Tappable() const { return button->GetComponent<Button>()->Enabled(); }
    // Adding a half rounds to the nearest frame, so 0.05 seconds gives 3 frames even if the
    // product falls just below 3.
    void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }

    Json m_Doc;
    SystemButton* button = nullptr;
};

TEST_F(FloatingButtonTest, ADragStaysInsideTheEdgesAndNeverUnfolds) {
    // Half the screen less the 55-unit margin: 375 - 55 = 320 and 667 - 55 = 612.
    ASSERT_EQ(button->m_MaxPos, (Vector2{320, 612}));
    struct Case {
        Vector2 to;  // in the canvas
        Vector2 at;
    };
    for (Case c : {Case{{-500, 900}, {-320, 612}},
                   {{500, -900}, {320, -612}},
                   {{100, -200}, {100, -200}},
                   {{-319, 611}, {-319, 611}}}) {
        SCOPED_TRACE(::testing::PrintToString(c.to));
        Vector2 from = Center();
        Input::FeedPointer(from, true);
        Frames(1);
        // The first move only gets past the drag threshold; the one after it goes to the case's
        // target.
        Input::FeedPointer(from + Vector2{0, 60}, true);
        Frames(1);
        EXPECT_EQ(Alpha(), 1.0f) << "full while dragged";
        EXPECT_FALSE(Tappable()) << "a drag is not a tap";
        Input::FeedPointer(Screen(c.to), true);
        Frames(1);
        Input::FeedPointer(Screen(c.to), false);
        Frames(1);
        EXPECT_NEAR(button->Transform().AnchoredPosition().x, c.at.x, 0.5);
        EXPECT_NEAR(button->Transform().AnchoredPosition().y, c.at.y, 0.5);
        EXPECT_FALSE(button->isOpen);
        EXPECT_FALSE(button->mask->GetGameObject()->ActiveSelf());
        EXPECT_EQ(Alpha(), 0.5f);
        EXPECT_TRUE(Tappable());
        // Time enough for an unfolding to run, had the release been taken as a tap.
        Seconds(0.5);
        EXPECT_FALSE(button->isOpen);
    }
}

TEST_F(FloatingButtonTest, UnfoldsTowardTheMiddleMirroredOnTheRight) {
    struct Case {
        float x;  // where the button sits
        float mask, popUp, help, setting, popUpOpen, circleTurn, popUpFolded;
    };
    // On the right the signs flip and the help and settings buttons trade places: 100 and -20
    // become 20 and -100. A button exactly in the middle unfolds as on the left.
    for (Case c : {Case{-200, 152.5f, -277.5f, 100, -20, -27.5f, -180, -250},
                   {200, -152.5f, 277.5f, 20, -100, 27.5f, 180, 250},
                   {0, 152.5f, -277.5f, 100, -20, -27.5f, -180, -250}}) {
        SCOPED_TRACE(c.x);
        button->Transform().SetAnchoredPosition({c.x, 0});
        // The circle may still be turned from the case before, so the turn is measured from here
        // and not from zero.
        float turn0 = button->circle->LocalEulerAngles().z;
        Tap();
        EXPECT_TRUE(button->isOpen);
        EXPECT_EQ(Alpha(), 1.0f);
        EXPECT_TRUE(button->mask->GetGameObject()->ActiveSelf());
        // The mask and the two buttons take their places in the frame of the tap and are compared
        // exactly; the pop-up and the circle are animated and are checked after the wait, with a
        // tolerance.
        EXPECT_EQ(button->mask->AnchoredPosition().x, c.mask);
        EXPECT_EQ(button->btn_Help->AnchoredPosition().x, c.help);
        EXPECT_EQ(button->btn_Setting->AnchoredPosition().x, c.setting);
        EXPECT_FALSE(Tappable()) << "taps are ignored while it unfolds";
        Seconds(0.5);
        EXPECT_NEAR(button->popUp->AnchoredPosition().x, c.popUpOpen, 0.01);
        float turned = button->circle->LocalEulerAngles().z - turn0;
        // Both angles are brought into 0 to 360 before comparing, because the engine may report
        // -180 as 180: each of the two becomes 180 here.
        EXPECT_NEAR(std::fmod(turned + 360.0f, 360.0f), std::fmod(c.circleTurn + 360.0f, 360.0f),
                    0.5);
        EXPECT_TRUE(Tappable());

        // A drag while unfolded moves nothing.
        Vector2 from = Center();
        Input::FeedPointer(from, true);
        Frames(1);
        Input::FeedPointer(from + Vector2{0, 200}, true);
        Frames(1);
        Input::FeedPointer(from + Vector2{0, 200}, false);
        Frames(1);
        EXPECT_EQ(button->Transform().AnchoredPosition(), (Vector2{c.x, 0}));

        Tap();
        Seconds(0.5);
        EXPECT_FALSE(button->isOpen);
        EXPECT_FALSE(button->mask->GetGameObject()->ActiveSelf());
        EXPECT_NEAR(button->popUp->AnchoredPosition().x, c.popUpFolded, 0.01);
        EXPECT_EQ(Alpha(), 0.5f);
        EXPECT_TRUE(Tappable());
    }
}

// The next level opens the button folded where the player left it, also when the last level
// ended while it was unfolding or folding.
TEST_F(FloatingButtonTest, TheNextLevelOpensItFoldedWhereItWasLeft) {
    struct Case {
        const char* name;
        int tapsBeforeClose;  // 1: closed while unfolding; 2: unfolded, then closed folding
        double waitBeforeClose;
    };
    for (Case c : {Case{"closed while unfolding", 1, 0.05},
                   {"closed while unfolded", 1, 0.5},
                   {"closed while folding", 2, 0.05}}) {
        SCOPED_TRACE(c.name);
        button->Transform().SetAnchoredPosition({100, -200});
        for (int i = 0; i < c.tapsBeforeClose; ++i) {
            Tap();
            // Waits only between taps, since a second tap during the unfolding would be ignored.
            // The wait after the last tap is the case's own: 3 frames to close in the middle of
            // the animation, 30 to let it finish.
            if (i + 1 < c.tapsBeforeClose) Seconds(0.5);
        }
        Seconds(c.waitBeforeClose);
        button->OnClose();
        Seconds(0.1);
        button->OnOpen();
        // Long enough for an animation left over from before the close to show itself by moving or
        // unfolding the button.
        Seconds(0.5);
        EXPECT_EQ(button->Transform().AnchoredPosition(), (Vector2{100, -200}));
        EXPECT_FALSE(button->isOpen);
        EXPECT_FALSE(button->mask->GetGameObject()->ActiveSelf());
        EXPECT_EQ(Alpha(), 0.5f);
        EXPECT_TRUE(Tappable()) << "the next level's taps must reach it";
        // A full unfold and fold shows that the interrupted animation has not left the button
        // stuck, and leaves it folded for the next case.
        Tap();
        EXPECT_TRUE(button->isOpen);
        Seconds(0.5);
        Tap();
        Seconds(0.5);
        EXPECT_FALSE(button->isOpen);
    }
}

}  // namespace
}  // namespace tessaly::testing
