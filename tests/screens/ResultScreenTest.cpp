// The result screen: what an ending shows (panel, role animation, which of the eight wave
// texts), the next button, a reopening that starts the new text from its beginning, and next
// and restart paying through OpenLevel.

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>

#include "engine/core/Time.h"
#include "engine/render/Font.h"
#include "tests/screens/ShellFixture.h"
#include "tests/support/CaseName.h"

namespace tessaly::testing {
namespace {

class ResultScreenTest : public ShellFixture {
protected:
    struct WaveText {
        std::string text;  // its letters, in order
        bool atStart;      // every letter still waits at its start height
        bool anyMoved;     // some letter left its start height
    };
    // The wave texts built under the result screen, in the order they were built.
    std::vector<WaveText> WaveTexts() const {
        std::vector<WaveText> out;
        RectTransform& root = result->Transform();
        for (size_t i = 0; i < root.ChildCount(); ++i) {
            RectTransform* copy = root.GetChild(i);
            if (copy == result->m_TextRoot.Get() || copy->ChildCount() == 0) continue;
            WaveText w{"", true, false};
            for (size_t j = 0; j < copy->ChildCount(); ++j) {
                auto* letter = copy->GetChild(j)->GetComponent<Text>();
                if (!letter) continue;
                w.text += letter->GetText();
                bool start = copy->GetChild(j)->AnchoredPosition().y == 500;
                w.atStart = w.atStart && start;
                w.anyMoved = w.anyMoved || !start;
            }
            if (!w.text.empty()) out.push_back(w);
        }
        return out;
    }
    std::vector<std::string> Moving() const {
        std::vector<std::string> out;
        for (const WaveText& w : WaveTexts())
            if (w.anyMoved) out.push_back(w.text);
        return out;
    }
    std::vector<std::string> ActiveAnimations() const {
        std::vector<std::string> out;
        for (const auto* anims : {&result->role0AnimGos, &result->role1AnimGos,
                                  &result->role2AnimGos, &result->role3AnimGos})
            for (const Ref<GameObject>& a : *anims)
                if (a && a->ActiveSelf()) out.push_back(a->Name());
        return out;
    }
    // An ending of the level at index: the level is open, the result screen opens over it.
    void Ending(int index, int panelType, int levelType, int animType, int textType) {
        ASSERT_NE(Open(index), nullptr);
        uiRoot->m_LoadingBG->SetRaycastTarget(true);  // set by the ending
        result->OnOpen();
        result->ShowResult(panelType, levelType, animType, textType);
    }
};

TEST_F(ResultScreenTest, EightWaveTextsBuiltInIdOrder) {
    std::vector<std::string> texts;
    for (const WaveText& w : WaveTexts()) {
        texts.push_back(w.text);
        EXPECT_TRUE(w.atStart) << w.text;
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"Ta", "Tb", "Tc", "Td", "Te", "Tf", "Tg", "Th"}));
    Frames(1);
    EXPECT_FALSE(result->m_SampleText) << "the model letter is destroyed after building";
}

struct EndingCase {
    const char* name;
    int levelIndex, panelType, levelType, animType, textType;
    const char* text;  // the language text of "400" + 2 x type + text index
    bool next;
};
void PrintTo(const EndingCase& c, std::ostream* os) {
    *os << c.name;
}

const EndingCase kEndings[] = {
    {"level 5 failed", 5, 0, 2, 0, 0, "Te", true},
    {"level 5 won", 5, 1, 2, 1, 1, "Tf", true},
    {"type 0 won", 38, 1, 0, 1, 1, "Tb", true},
    {"type 1 failed", 6, 0, 1, 0, 0, "Tc", true},
    {"level 39 failed", 39, 0, 3, 0, 0, "Tg", false},
    {"hidden level won", 41, 1, 3, 1, 1, "Th", false},
};

class EndingTest : public ResultScreenTest, public ::testing::WithParamInterface<EndingCase> {};

TEST_P(EndingTest, ShowsPanelAnimationTextAndNext) {
    const EndingCase& c = GetParam();
    Ending(c.levelIndex, c.panelType, c.levelType, c.animType, c.textType);
    EXPECT_FALSE(uiRoot->InputBlocked());
    EXPECT_FALSE(game->m_LevelNow) << "the result screen destroys the level";
    Frames(1);
    EXPECT_EQ(game->m_GameRoot->ChildCount(), 0u);

    EXPECT_EQ(result->m_FailSuccessGos[0]->ActiveSelf(), c.panelType == 0);
    EXPECT_EQ(result->m_FailSuccessGos[1]->ActiveSelf(), c.panelType == 1);
    std::string anim = "Role" + std::to_string(c.levelType) + "Anim" + std::to_string(c.animType);
    EXPECT_EQ(ActiveAnimations(), std::vector<std::string>{anim});
    ASSERT_TRUE(result->showAnim);
    EXPECT_EQ(result->showAnim->Name(), anim);
    EXPECT_EQ(result->m_NextGo->ActiveSelf(), c.next);

    // The letters fall in on real time, also while game time is stopped.
    Time::SetTimeScale(0);
    Frames(20);
    EXPECT_EQ(Moving(), std::vector<std::string>{c.text});
    Time::SetTimeScale(1);
}

INSTANTIATE_TEST_SUITE_P(Cases, EndingTest, ::testing::ValuesIn(kEndings), CaseName<EndingCase>);

TEST_F(ResultScreenTest, ReopeningStartsTheNewTextFromItsBeginning) {
    Ending(5, 0, 2, 0, 0);
    Frames(240);  // well into the endless wave
    ASSERT_EQ(Moving(), std::vector<std::string>{"Te"});

    result->OnClose();
    EXPECT_FALSE(Shown(result));
    EXPECT_FALSE(result->showAnim);
    EXPECT_TRUE(ActiveAnimations().empty());
    EXPECT_FALSE(result->m_FailSuccessGos[0]->ActiveSelf());
    for (const WaveText& w : WaveTexts()) EXPECT_TRUE(w.atStart) << w.text;
    Frames(10);
    EXPECT_TRUE(Moving().empty()) << "rewound texts stay paused";

    Ending(5, 1, 2, 1, 1);
    EXPECT_FALSE(result->m_FailSuccessGos[0]->ActiveSelf());
    EXPECT_TRUE(result->m_FailSuccessGos[1]->ActiveSelf());
    for (const WaveText& w : WaveTexts()) EXPECT_TRUE(w.atStart) << w.text;
    Frames(20);
    EXPECT_EQ(Moving(), std::vector<std::string>{"Tf"});
    // Both letters are still falling in: the intro, not the wave, plays first.
    for (const WaveText& w : WaveTexts()) {
        if (w.text == "Tf") {
            EXPECT_FALSE(w.atStart);
        }
    }
}

// A wave text with spaces: each space is a letter of its own, a space wide, so the words
// keep their gaps and the letters sit edge to edge across the whole text.
class SpacedWaveTextTest : public ResultScreenTest {
protected:
    SpacedWaveTextTest() { m_Texts["400"] = "Time is up... try another way!"; }
};

TEST_F(SpacedWaveTextTest, SpacesKeepTheirWidthBetweenWords) {
    RectTransform* built = nullptr;
    RectTransform& root = result->Transform();
    for (size_t i = 0; i < root.ChildCount() && !built; ++i) {
        RectTransform* copy = root.GetChild(i);
        if (copy == result->m_TextRoot.Get() || copy->ChildCount() == 0) continue;
        auto* first = copy->GetChild(0)->GetComponent<Text>();
        if (first && first->GetText() == "T") built = copy;
    }
    ASSERT_NE(built, nullptr) << "the spaced text was not built";
    ASSERT_EQ(built->ChildCount(), std::string("Time is up... try another way!").size());
    const float space =
        Fonts::MeasureWidth(" ", built->GetChild(4)->GetComponent<Text>()->FontSize());
    ASSERT_GT(space, 0);
    float left = -built->SizeDelta().x / 2, sum = 0;
    for (size_t j = 0; j < built->ChildCount(); ++j) {
        RectTransform* letter = built->GetChild(j);
        const std::string text = letter->GetComponent<Text>()->GetText();
        const float w = letter->SizeDelta().x;
        if (text == " ") {
            EXPECT_FLOAT_EQ(w, space) << "the space at " << j;
        }
        EXPECT_GT(w, 0) << "'" << text << "' at " << j;
        // Each letter starts where the one before it ends.
        EXPECT_FLOAT_EQ(letter->AnchoredPosition().x - w / 2, left) << "'" << text << "' at " << j;
        left += w;
        sum += w;
    }
    // The letters together are about as wide as the text measured whole.
    EXPECT_NEAR(sum, built->SizeDelta().x, 0.1f * built->SizeDelta().x);
}

// A text wider than the model's room is shrunk as a whole: no letter runs off the screen.
TEST_F(SpacedWaveTextTest, EveryTextFitsTheRoomOfItsModel) {
    const float room = result->m_TextRoot->Size().x;
    ASSERT_GT(room, 0);
    RectTransform& root = result->Transform();
    int built = 0;
    for (size_t i = 0; i < root.ChildCount(); ++i) {
        RectTransform* copy = root.GetChild(i);
        if (copy == result->m_TextRoot.Get() || copy->ChildCount() == 0) continue;
        ++built;
        EXPECT_LE(copy->SizeDelta().x * copy->LocalScale().x, room + 0.01f)
            << copy->ChildCount() << " letters";
        EXPECT_FLOAT_EQ(copy->LocalScale().x, copy->LocalScale().y) << "shrunk, not squeezed";
        const float half = copy->SizeDelta().x / 2 + 0.01f;
        for (size_t j = 0; j < copy->ChildCount(); ++j) {
            RectTransform* letter = copy->GetChild(j);
            const float x = letter->AnchoredPosition().x, w = letter->SizeDelta().x;
            EXPECT_TRUE(x - w / 2 >= -half && x + w / 2 <= half)
                << "letter " << j << " in its mask";
        }
    }
    EXPECT_EQ(built, 8);
}

// From the result screen the hint starts at step 0 of the level just played, read from its
// template since the level is gone; the result screen stays open beneath.
TEST_F(ResultScreenTest, HintStartsAtStepZeroOfTheLevelJustPlayed) {
    ShellLevel* level = Open(5);
    ASSERT_NE(level, nullptr);
    level->m_StepNow = 0;
    level->m_StepNow = 1;  // steps 0 and 1 owned; help in play would show step 2
    result->OnOpen();
    result->ShowResult(0, 2, 0, 0);
    result->Btn_GetHint();
    ASSERT_TRUE(Shown(hint));
    EXPECT_EQ(hint->m_LevelName, "L5");
    EXPECT_EQ(hint->m_HintIndex, 0);
    EXPECT_EQ(hint->m_HintMax, 3);
    EXPECT_EQ(Battery(), "50");
    EXPECT_TRUE(Shown(result));
    hint->Btn_NextPrev(1);
    EXPECT_EQ(hint->m_HintIndex, 1);
    EXPECT_TRUE(hint->m_WatchADSign->Enabled()) << "step 2 is not owned";
    hint->Btn_NextPrev(1);
    EXPECT_EQ(DialogText(), "Buy a hint for 25?");
    EXPECT_FALSE(Shown(hint));
    EXPECT_TRUE(Shown(result));
}

// A level index without a template of its own: the hint shows nothing and sells nothing.
TEST_F(ResultScreenTest, HintOfALevelWithoutTemplateShowsNothing) {
    game->m_LevelNowIndex = 7;
    result->OnOpen();
    result->Btn_GetHint();
    EXPECT_FALSE(Shown(hint));
    EXPECT_FALSE(Shown(dialog));
    EXPECT_EQ(Battery(), "50");
    EXPECT_TRUE(Shown(result));
}

enum class Button { Next, Restart, Other };
struct ButtonCase {
    const char* name;
    Button button;
    int panelType;  // the ending of level 5 shown
    int battery;
    const char* level;  // the open level afterwards, "" for none
    int levelIndex;
    int battery2;
    bool videoOffer;
};
void PrintTo(const ButtonCase& c, std::ostream* os) {
    *os << c.name;
}

const ButtonCase kButtons[] = {
    {"next pays the game cost", Button::Next, 1, 50, "L6", 6, 40, false},
    {"next after a failure too", Button::Next, 0, 50, "L6", 6, 40, false},
    {"restart pays again", Button::Restart, 1, 50, "L5", 5, 40, false},
    {"next with exactly the cost", Button::Next, 1, 10, "L6", 6, 0, false},
    {"next one short: the list under the offer", Button::Next, 1, 9, "", 5, 9, true},
    {"restart one short", Button::Restart, 0, 9, "", 5, 9, true},
    {"home costs nothing", Button::Other, 1, 50, "", 5, 50, false},
};

class ResultButtonTest : public ResultScreenTest,
                         public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(ResultButtonTest, PaysThroughOpenLevel) {
    const ButtonCase& c = GetParam();
    Ending(5, c.panelType, 2, c.panelType, c.panelType);
    SetBattery(c.battery);
    switch (c.button) {
        case Button::Next:
            result->Btn_Next();
            break;
        case Button::Restart:
            result->Btn_Restart();
            break;
        case Button::Other:
            result->Btn_Other();
            break;
    }
    LevelBase* level = game->m_LevelNow.Get();
    EXPECT_EQ(level ? level->m_LevelName : "", c.level);
    EXPECT_EQ(game->m_LevelNowIndex, c.levelIndex);
    EXPECT_EQ(Battery(), std::to_string(c.battery2));
    EXPECT_EQ(game->m_BatteryText->GetText(), std::to_string(c.battery2) + "%");
    EXPECT_EQ(DialogText(), c.videoOffer ? "Watch a video for battery?" : "");
    EXPECT_FALSE(Shown(result));
    EXPECT_FALSE(result->m_FailSuccessGos[0]->ActiveSelf() ||
                 result->m_FailSuccessGos[1]->ActiveSelf());
    Frames(1);
    EXPECT_EQ(game->m_GameRoot->ChildCount(), level ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, ResultButtonTest, ::testing::ValuesIn(kButtons),
                         CaseName<ButtonCase>);

}  // namespace
}  // namespace tessaly::testing
