/*
 * Tests the two panels that offer dialogue choices, the one built into SetPaintingChat and the
 * ChoiceBG that stands alone, through their shared ChoicePanelBase. Show opens a level, names a
 * choice group and brings up the chosen panel; the tests then let time pass, tap a button and
 * check the saved choice, the system button's hint state, the calls the level recorded and the
 * layout on screen. The dialogue numbers are static and the system button carries over from case
 * to case, so tests that loop over cases close the level and run a frame before the next Show.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "levelengine/ChoiceBG.h"
#include "levelengine/SetPaintingChat.h"
#include "tests/levelengine/LevelEngineFixture.h"
#include "tests/support/OnScreen.h"

namespace tessaly::testing {
namespace {

// Portrait is the choice panel inside SetPaintingChat, Stand the separate ChoiceBG prefab. Cases
// take the panel as a parameter so that one test body runs on both.
enum class Panel { Portrait, Stand };

class ChoicePanelTest : public LevelEngineTest {
protected:
    // Shows the group chatChoiceID names on the chosen panel; returns the panel.
    ChoicePanelBase* Show(Panel panel, const std::string& group) {
        // Opening a level puts chatNumber back to 1000 and choiceNumber back to 10, so the line
        // number and the group must be set after this call, not before.
        level = OpenLevel("L50", 50);
        if (panel == Panel::Portrait) {
            SetPaintingChat* chat = level->LoadPrefab(setPainting, "SetPaintingChat");
            chat->afterChoice.Add(level, &FixtureLevel::AfterChoice);
            // A line naming the group, then the tap that opens the panel.
            GameDataManager::GetData(DataFile::Chat, "L50W1005")[5] = group;
            // Init shows the line at chatNumber, so both the edited row and this number have to be
            // in place before it runs.
            LevelBase::chatNumber = 1005;
            chat->Init();
            Wait(0.2);
            Tap(chat->clickTrigger->GetGameObject());
            return chat;
        }
        // The panel reads its group from this static when it starts, so it is set before the
        // prefab loads. The listeners are added before the frame that starts the panel, so they
        // are in place when the group appears.
        LevelBase::chatChoiceID = group;
        ChoiceBG* panelNow = level->LoadPrefab(choiceBG, "ChoiceBG");
        panelNow->afterChoice.Add(level, &FixtureLevel::AfterChoice);
        panelNow->addListener.Add([this] { ++addListeners; });
        panelNow->clickTrigger.Add([this] { ++clickTriggers; });
        Frames(1);  // it shows its group when it first starts
        return panelNow;
    }
    // Relies on the buttons being the first children of the dimming image, in choice order. It
    // does not go through activebtns because that list is emptied once a choice is taken, while
    // tests still look at the buttons afterwards.
    GameObject* ButtonOf(ChoicePanelBase* panel, size_t i) {
        return panel->choiceBG->GetGameObject()->Child(i);
    }

    FixtureLevel* level = nullptr;
    // LoadPrefab fills these references and hands the same widget back while they hold one. They
    // go empty with the level that owns the widget, so the next case gets a new panel.
    Ref<SetPaintingChat> setPainting;
    Ref<ChoiceBG> choiceBG;
    // Counted only for the stand-alone panel; Show wires nothing to them for the portrait one, so
    // its cases expect 0 for both.
    int addListeners = 0;
    int clickTriggers = 0;
};

// A choice with an operation id (L50C11, "Success") and one without (L50C10), on both panels.
TEST_F(ChoicePanelTest, TakingAChoiceWithAndWithoutOperationId) {
    // The button index picks the id: 0 is L50C10, 1 is L50C11. The chat number is read right after
    // the tap and again 1.1 s later. Without an operation id the portrait panel moves on by itself
    // from 1029 to 1030, while the stand-alone one stays at 1029 and fires clickTrigger once,
    // leaving the next line to its listener, which here only counts.
    struct Case {
        Panel panel;
        size_t button;
        std::string choiceID;
        std::vector<std::string> afterChoice;
        int chatNumberAtOnce;
        int chatNumberLater;
        int addListeners, clickTriggers;
    } cases[] = {
        {Panel::Portrait, 1, "L50C11", {"Success", ""}, 1031, 1031, 0, 0},
        {Panel::Portrait, 0, "L50C10", {}, 1029, 1030, 0, 0},
        {Panel::Stand, 1, "L50C11", {"Success", ""}, 1031, 1031, 1, 0},
        {Panel::Stand, 0, "L50C10", {}, 1029, 1029, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choiceID + (c.panel == Panel::Portrait ? " portrait" : " stand-alone"));
        addListeners = clickTriggers = 0;
        ChoicePanelBase* panel = Show(c.panel, "L50C10");
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->activebtns.size(), 3u);
        // A new level starts this at 10; the three choices of the group take it to 13.
        EXPECT_EQ(LevelBase::choiceNumber, 13);
        EXPECT_EQ(panel->ChoiceHintKey(), "L50Choice1");
        EXPECT_EQ(systemButton->currentChoices.Count(), 3u);
        Wait(0.5);
        EXPECT_FALSE(systemButton->isChoice);
        Wait(0.6);  // armed 1 s after showing
        EXPECT_TRUE(systemButton->isChoice);
        EXPECT_NEAR(panel->choiceBG->GetColor().a, ChoicePanelBase::kDimAlpha, 1e-3);

        Tap(ButtonOf(panel, c.button));
        EXPECT_EQ(Saved(AppConst::GameInfoFile, c.choiceID), "True");
        EXPECT_TRUE(systemButton->currentChoices.Empty());
        EXPECT_TRUE(systemButton->isChoice);  // left armed
        EXPECT_EQ(level->afterChoiceCalls, c.afterChoice);
        EXPECT_EQ(LevelBase::chatNumber, c.chatNumberAtOnce);
        EXPECT_TRUE(panel->activebtns.empty());
        for (size_t i = 0; i < 3; ++i) EXPECT_FALSE(ButtonOf(panel, i)->ActiveSelf());
        Wait(1.1);
        EXPECT_EQ(LevelBase::chatNumber, c.chatNumberLater);
        EXPECT_EQ(addListeners, c.addListeners);
        EXPECT_EQ(clickTriggers, c.clickTriggers);
        EXPECT_FALSE(panel->choiceBG->RaycastTarget());
        if (c.panel == Panel::Portrait && c.afterChoice.empty()) {
            EXPECT_EQ(setPainting->texts[0]->GetText(), "A lullaby it is.");
        }
        // Taking a choice leaves the hint armed, so without this reset the next case would fail
        // its check that the hint is still off after 0.5 s.
        systemButton->isChoice = false;
        game->CloseLevelNow();
        Frames(1);
    }
}

TEST_F(ChoicePanelTest, TakenChoicesAreTintedAndAClickResetsEveryTint) {
    // Saved before the panel is shown, so L50C11, the group's second button, already counts as
    // taken when the buttons get their tint.
    GameDataManager::SetSerializeData(AppConst::GameInfoFile, "L50C11", "True");
    ChoicePanelBase* panel = Show(Panel::Stand, "L50C10");
    Wait(1);
    auto colour = [&](size_t i) { return ButtonOf(panel, i)->GetComponent<Image>()->GetColor(); };
    EXPECT_EQ(colour(1), ChoicePanelBase::TakenTint());
    EXPECT_EQ(colour(0), ChoicePanelBase::ButtonTint());
    // Buttons alternate sides, stacked 200 apart around the middle.
    float x0 = ButtonOf(panel, 0)->Transform().AnchoredPosition().x;
    float x1 = ButtonOf(panel, 1)->Transform().AnchoredPosition().x;
    // Which side the first button takes is left open; only the distance from the middle and the
    // opposite sign of its neighbour are fixed.
    EXPECT_FLOAT_EQ(std::abs(x0), 180);
    EXPECT_FLOAT_EQ(x0, -x1);
    EXPECT_FLOAT_EQ(ButtonOf(panel, 0)->Transform().AnchoredPosition().y, 200);
    EXPECT_FLOAT_EQ(ButtonOf(panel, 2)->Transform().AnchoredPosition().y, -200);
    // The button tapped is not the taken one, so the loop below shows that button 1 loses its
    // taken tint as well.
    Tap(ButtonOf(panel, 0));
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(colour(i), ChoicePanelBase::ButtonTint());
}

TEST_F(ChoicePanelTest, AGroupShownAgainDoesNotPileUpClickListeners) {
    ChoicePanelBase* panel = Show(Panel::Stand, "L50C10");
    Wait(1);
    LevelBase::chatChoiceID = "L50C10";
    level->LoadPrefab(choiceBG, "ChoiceBG");  // the same panel shows the group again
    Wait(1);
    Tap(ButtonOf(panel, 1));
    // One tap leaves exactly these two entries. A second click listener left over from the first
    // showing would add more.
    EXPECT_EQ(level->afterChoiceCalls, (std::vector<std::string>{"Success", ""}));
    EXPECT_EQ(addListeners, 1);
}

TEST_F(ChoicePanelTest, NineChoicesFormAColumnOrAGrid) {
    // The portrait panel stacks nine choices in one column 110 apart: -372 + 4 * 110 = 68 for the
    // fifth and -372 + 8 * 110 = 508 for the last. The stand-alone panel uses three by three, 250
    // apart across and 200 down, which puts the fifth in the centre.
    struct Case {
        Panel panel;
        Vector2 first, fifth, last;
    } cases[] = {
        {Panel::Portrait, {0, -372}, {0, 68}, {0, 508}},
        {Panel::Stand, {-250, 200}, {0, 0}, {250, -200}},
    };
    for (const Case& c : cases) {
        ChoicePanelBase* panel = Show(c.panel, "L50C30");
        EXPECT_EQ(panel->activebtns.size(), 9u);
        EXPECT_EQ(panel->ChoiceHintKey(), "L50Choice3");
        Wait(0.6);
        auto at = [&](size_t i) { return ButtonOf(panel, i)->Transform().LocalPosition().XY(); };
        EXPECT_EQ(at(0), c.first);
        EXPECT_EQ(at(4), c.fifth);
        EXPECT_EQ(at(8), c.last);
        for (size_t i = 0; i < 9; ++i) EXPECT_TRUE(ButtonOf(panel, i)->ActiveSelf());
        game->CloseLevelNow();
        Frames(1);
    }
}

// Once in place (from alternating sides, 200 apart, turned 20 degrees) no two cards overlap,
// so each can be tapped on its own, on both panels, for groups of two, three and nine; a wider
// 3:4 screen spreads them further.
TEST_F(ChoicePanelTest, CardsInPlaceNeverOverlap) {
    for (Vector2 screen : {Vector2{750, 1334}, Vector2{1000, 1334}}) {
        Screen::Set(static_cast<int>(screen.x), static_cast<int>(screen.y), 320);
        for (Panel panel : {Panel::Portrait, Panel::Stand})
            for (const char* group : {"L50C20", "L50C10", "L50C30"}) {
                SCOPED_TRACE(std::string(group) +
                             (panel == Panel::Portrait ? " portrait" : " stand") + " at " +
                             std::to_string(static_cast<int>(screen.x)));
                ChoicePanelBase* chooser = Show(panel, group);
                Wait(1.2);  // entered, turned and clickable
                std::vector<Quad> cards;
                for (const Ref<GameObject>& ref : chooser->activebtns)
                    cards.push_back(ScreenCornersOf(ref->Transform()));
                // Guards the pair loop below, which would pass without comparing anything if fewer
                // than two cards were found.
                ASSERT_GE(cards.size(), 2u);
                // Each card's bounds are checked against the screen, and each pair is compared
                // once, since j starts after i: nine cards give 36 pairs. The overlap check uses
                // the corners of the turned cards rather than their upright bounds, which could
                // meet although the cards do not.
                for (size_t i = 0; i < cards.size(); ++i) {
                    EXPECT_TRUE(Inside(BoundsOf(cards[i]), ScreenRect(), 1)) << "card " << i;
                    for (size_t j = i + 1; j < cards.size(); ++j)
                        EXPECT_FALSE(Overlap(cards[i], cards[j])) << "cards " << i << " and " << j;
                }
                game->CloseLevelNow();
                Frames(1);
            }
    }
}

// Each card strikes the screen's edge with a spark right there (at the height of the card's
// edge, on its side), on both panels, on the reference shape and on a wide window whose canvas
// is wider than 750.
TEST_F(ChoicePanelTest, EachSparkBurstsWhereItsCardStrikesTheEdge) {
    for (Vector2 screen : {Vector2{750, 1334}, Vector2{1280, 720}}) {
        FitScreen(static_cast<int>(screen.x), static_cast<int>(screen.y));
        for (Panel panel : {Panel::Portrait, Panel::Stand}) {
            SCOPED_TRACE(std::to_string(static_cast<int>(screen.x)) +
                         (panel == Panel::Portrait ? " portrait" : " stand"));
            ChoicePanelBase* chooser = Show(panel, "L50C10");
            Wait(0.35);                    // the cards struck the edge, the sparks are bursting
            std::vector<Vector2> strikes;  // where each card's edge pivot is
            for (const Ref<GameObject>& ref : chooser->activebtns) {
                const Vector3 p = ref->Transform().Position();
                strikes.push_back(RectTransformUtility::WorldToScreenPoint({p.x, p.y}));
            }
            GameObject* dim = chooser->choiceBG->GetGameObject();
            size_t sparks = 0;
            for (size_t i = 0; i < dim->ChildCount(); ++i) {
                // Sparks are children of the same dimming image as the buttons, so they are told
                // apart by the name of their prefab's clone.
                if (dim->Child(i)->Name() != "CollisionEffect(Clone)") continue;
                ++sparks;
                const Vector2 at = ScreenRectOf(dim->Child(i)->Transform()).center();
                EXPECT_TRUE(std::abs(at.x) < 2 || std::abs(at.x - screen.x) < 2)
                    << "a spark off the edge, at x " << at.x;
                // A matching card must be at the spark's height within 2 pixels and less than half
                // a screen away across, so a spark on the opposite edge from its card does not
                // count.
                EXPECT_TRUE(std::any_of(strikes.begin(), strikes.end(),
                                        [&](Vector2 s) {
                                            return std::abs(s.y - at.y) < 2 &&
                                                   std::abs(s.x - at.x) < screen.x / 2;
                                        }))
                    << "no card strikes by the spark at " << at.x << ", " << at.y;
            }
            // One spark for each card; without this the checks in the loop would also pass if no
            // spark had appeared.
            EXPECT_EQ(sparks, strikes.size());
            game->CloseLevelNow();
            Frames(1);
        }
    }
}

TEST_F(ChoicePanelTest, TheStandAlonePanelArmsTheHintOnlyWhenAsked) {
    level = OpenLevel("L50", 50);
    LevelBase::chatChoiceID = "L50C20";
    ChoiceBG* panel = level->LoadPrefab(choiceBG, "ChoiceBG");
    // Set before any frame runs, because the panel shows its group on its first one. The wait of
    // 1.2 s then goes past the 1 s after which the hint would be armed.
    panel->isChoice = false;
    Wait(1.2);
    EXPECT_FALSE(systemButton->isChoice);
    EXPECT_EQ(panel->activebtns.size(), 2u);
}

TEST_F(ChoicePanelTest, TheKettleGroupOfLevelTenGetsNoHintInThePortraitDialogue) {
    // "L10C70" is named by one line of level 10; here it only needs to be the group's id.
    level = OpenLevel("L50", 50);
    SetPaintingChat* chat = level->LoadPrefab(setPainting, "SetPaintingChat");
    // ShowChoice is called directly, with no chat line shown first, so the group id has to be put
    // in the static by hand.
    LevelBase::chatChoiceID = "L10C70";
    chat->ShowChoice();
    Wait(1.2);
    EXPECT_FALSE(systemButton->isChoice);
}

}  // namespace
}  // namespace tessaly::testing
