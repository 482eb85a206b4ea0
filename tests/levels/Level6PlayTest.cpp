// Level 6 played through to each of its endings on the built packs.

#include "engine/ui/Text.h"
#include "levelengine/Phone.h"
#include "levels/Level6.h"
#include "screens/SystemButton.h"
#include "tests/levels/LevelPlayFixture.h"
#include "tests/support/OnScreen.h"

namespace tessaly::testing {
namespace {

// In the street: both boards, the passer-by at once, or both boards and then the passer-by.
enum class Street { Boards, Passerby, BoardsThenPasserby };

class Level6PlayTest : public LevelPlayTest {
protected:
    Level6* Start() { return LevelPlayTest::Start<Level6>(6); }
    // The street waits for the player: nothing else takes a tap.
    bool StreetIdle(const Level6& level) const {
        return level.bg2 && level.bg2->ActiveInHierarchy() && !level.blackMask->RaycastTarget() &&
               !TapArea() && !(level.bottomAside && Catches(level.bottomAside->mask.Get())) &&
               !(level.setPainting && level.setPainting->GetGameObject()->ActiveSelf());
    }
    // In the street: the billboards, then the bulletin board opened and closed; or the passer-by.
    std::function<bool()> Walk(Level6& level, Street street) {
        return [this, &level, street] {
            if (!StreetIdle(level)) return false;
            if (street == Street::Passerby) return TapScene("StreetBG/Passerby", 0.5);
            if (level.isFirstBillBoards) return TapScene("StreetBG/Billboards", 0.5);
            if (level.closeTrigger->RaycastTarget()) return TapScene("Top/CloseTrigger", 0.5);
            if (level.isFirstBulletinBoard) return TapScene("StreetBG/BulletinBoard", 0.5);
            if (street == Street::BoardsThenPasserby) return TapScene("StreetBG/Passerby", 0.5);
            return false;
        };
    }
};

struct Route {
    const char* name;
    std::vector<int> choices;  // the contact first, then Dot's warning
    Street street;
    int ending;  // the achievement won; -1 for a failure without one
};

class Level6RouteTest : public Level6PlayTest, public ::testing::WithParamInterface<Route> {};

TEST_P(Level6RouteTest, EndsWithItsAchievementBatteryAndResult) {
    const Route& route = GetParam();
    Ref<Level6> level = Start();
    ASSERT_TRUE(level);
    EXPECT_EQ(Global(AppConst::KeyBattery), "90");
    ASSERT_TRUE(PlayTo(route.choices, Walk(*level, route.street)));
    ExpectEndingSaved("L6", route.ending);
    const bool success = route.ending == 0;
    EXPECT_EQ(Global(AppConst::KeyBattery), success ? "95" : "90");
    if (level && level->bottomAside) {
        EXPECT_EQ(level->bottomAside->afterChat.Count(), 1u);
    }
    EXPECT_EQ(ExpectOneResult(), success);
    EXPECT_EQ(Global(AppConst::KeyLevelNow), success ? "7" : "6");
}

INSTANTIATE_TEST_SUITE_P(Endings, Level6RouteTest,
                         ::testing::Values(Route{"Surprise", {0, 0, 0}, Street::Boards, 0},
                                           Route{"Loudspeaker", {0, 0, 1}, Street::Boards, 1},
                                           Route{"HappyBirthWeather", {0, 0}, Street::Passerby, 2},
                                           Route{"OneMoreLook", {0, 0, 2},
                                                 Street::BoardsThenPasserby, 2},
                                           Route{"WaitingForHim", {0, 0, 3}, Street::Boards, -1},
                                           Route{"HeKnewAllAlong", {1}, Street::Boards, -1},
                                           Route{"TextedHimAnyway", {0, 1}, Street::Boards, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

// The hint pop-up plays at most twice a play; the first billboards visit narrates from line 3,
// later ones from line 5; the street's help marks both boards, and opening one hides its mark.
TEST_F(Level6PlayTest, TheStreetsHintsAndBoards) {
    Ref<Level6> level = Start();
    ASSERT_TRUE(level);
    for (int step = 0; step < 600 && !StreetIdle(*level); ++step) {
        if (std::vector<GameObject*> buttons = ChoiceButtons(); !buttons.empty())
            Tap(*buttons[0]);
        else if (GameObject* area = TapArea())
            Tap(*area);
        Wait(0.1);
    }
    ASSERT_TRUE(StreetIdle(*level));
    Wait(0.6);  // the banner is gone; its help is armed 3.2 s after the street's first line
    ASSERT_TRUE(level->systemButton && level->systemButton->isSelect) << "the street arms its help";
    level->SelectHint();
    EXPECT_TRUE(level->billBoardsHint->ActiveSelf());
    EXPECT_TRUE(level->bulletinBoardHint->ActiveSelf());

    level->OpenBillBoards();
    EXPECT_EQ(LevelBase::chatNumber, 3);
    EXPECT_FALSE(level->billBoardsHint->ActiveSelf());
    EXPECT_EQ(level->noticeNumber, 1);
    level->OpenBulletinBoard();  // twice before closing: the pop-up starts twice
    level->OpenBulletinBoard();
    EXPECT_EQ(level->noticeNumber, 2);
    EXPECT_FALSE(level->bulletinBoardHint->ActiveSelf());
    Wait(3);
    EXPECT_FALSE(level->getHint->GetGameObject()->ActiveSelf()) << "the pop-up hides itself";
    level->GetHint();
    EXPECT_EQ(level->noticeNumber, 2) << "a third start does nothing";
    EXPECT_FALSE(level->getHint->GetGameObject()->ActiveSelf());
    level->CloseBulletinBoard();
    EXPECT_EQ(LevelBase::chatNumber, 6);
    Wait(3);
    level->OpenBillBoards();
    EXPECT_EQ(LevelBase::chatNumber, 5) << "the billboards again";
}

// A banner that is out takes no second one.
TEST_F(Level6PlayTest, TheSkyWhileABannerIsOutShowsNoSecondBanner) {
    Ref<Level6> level = Start();
    ASSERT_TRUE(level);
    level->ClickSky();
    Wait(0.6);
    const std::string first = level->notice_Text->GetText();
    level->ClickOther();
    Wait(0.1);
    EXPECT_EQ(level->notice_Text->GetText(), first);
    Wait(3);
    EXPECT_FALSE(level->blackMask->RaycastTarget());
}

// Texting Mr. Bramble, Pip types a line into the phone's input bar and erases it: the label
// shows the whole line, on the phone, clear of the send panel and of the conversation.
TEST_F(Level6PlayTest, PipsUnsentLineIsTypedWhereThePlayerSeesIt) {
    Ref<Level6> level = Start();
    ASSERT_TRUE(level);
    Ref<Text> typed;
    auto typing = [&] {
        Phone* p = level->phone.Get();
        GameObject* bar = p && p->showMessage ? p->showMessage->GetGameObject() : nullptr;
        typed = bar && bar->ChildCount() > 0 ? bar->Child(0)->GetComponent<Text>() : nullptr;
        return typed && !typed->GetText().empty();
    };
    // The contact list's second contact is Mr. Bramble.
    for (int step = 0; step < 300 && level && !typing() && LevelBase::chatNumber < 1033; ++step) {
        if (std::vector<GameObject*> buttons = ChoiceButtons(); buttons.size() > 1)
            Tap(*buttons[1]);
        else if (GameObject* area = TapArea())
            Tap(*area);
        Wait(0.1);
    }
    ASSERT_TRUE(typed) << "the phone's input bar holds no label";
    ASSERT_TRUE(typing()) << "nothing was typed";
    Wait(0.6);  // typed in 0.5 s
    EXPECT_EQ(typed->GetText(), level->chatTxt);
    EXPECT_FALSE(level->chatTxt.empty());
    EXPECT_TRUE(typed->GetGameObject()->ActiveInHierarchy());

    Phone& p = *level->phone;
    const Rect label = ScreenRectOf(typed->Transform());
    EXPECT_TRUE(Inside(label, ScreenRect()));
    EXPECT_TRUE(Inside(label, ScreenRectOf(p.Transform())));
    EXPECT_EQ(SharedArea(label, ScreenRectOf(p.chatRecord->Transform())), 0);
    if (p.sendMessageField && p.sendMessageField->GetGameObject()->ActiveInHierarchy()) {
        EXPECT_EQ(SharedArea(label, ScreenRectOf(*p.sendMessageField)), 0)
            << "the send panel covers the typed line";
    }
    Wait(1.0);  // erased from 1 s in 0.5 s
    EXPECT_EQ(typed->GetText(), "");
}

}  // namespace
}  // namespace tessaly::testing
