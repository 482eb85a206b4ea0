// Buying step hints and choice hints: the question asked until the first yes, the 25 battery
// spent once, the video offer when the battery is short and the purchase that goes on after
// its reward, but only for the level that asked.

#include <gtest/gtest.h>

#include <cctype>

#include "engine/core/Time.h"
#include "tests/screens/ShellFixture.h"
#include "tests/support/CaseName.h"

namespace tessaly::testing {
namespace {

enum class Answer { Yes, No };

constexpr const char* kAskHint = "Buy a hint for 25?";
constexpr const char* kAskVideo = "Watch a video for battery?";

class HintPurchaseTest : public ShellFixture {
protected:
    // Answers the dialogs as they come, in order, and gives their texts. A yes to the video
    // offer is followed by the video paying out.
    std::vector<std::string> Reply(const std::vector<Answer>& answers) {
        std::vector<std::string> asked;
        for (Answer a : answers) {
            if (!Shown(dialog)) break;
            std::string text = DialogText();
            asked.push_back(text);
            if (a == Answer::Yes) {
                dialog->Btn_CWYes();
                if (text == kAskVideo) PayVideo();
            } else {
                dialog->Btn_CWNo();
            }
        }
        if (Shown(dialog)) asked.push_back(DialogText() + " (left open)");
        return asked;
    }
    int VideosShown() const {
        int n = 0;
        for (const auto& c : m_Host->calls) n += c.method == "ShowRewardVideo";
        return n;
    }
    // L5 open with steps 0 and 1 reached: help shows step 2 first.
    ShellLevel* LevelAtStep2() {
        ShellLevel* level = Open(5);
        EXPECT_NE(level, nullptr);
        if (!level) return nullptr;
        level->m_StepNow = 0;
        level->m_StepNow = 1;
        EXPECT_EQ(static_cast<int>(level->m_StepNow), 2);
        return level;
    }
};

struct StepCase {
    const char* name;
    bool tipHint;  // "TipHint" saved before
    int battery;
    bool owned;  // step 2 owned before
    std::vector<Answer> answers;
    std::vector<std::string> asked;
    int battery2;
    bool shown;  // the window shows step 2
    int videos;
};

const StepCase kStepCases[] = {
    {"an owned step is free", false, 50, true, {}, {}, 50, true, 0},
    {"the first purchase asks", false, 50, false, {Answer::Yes}, {kAskHint}, 25, true, 0},
    {"no to the question costs nothing", false, 50, false, {Answer::No}, {kAskHint}, 50, false, 0},
    {"after the first yes it pays at once", true, 50, false, {}, {}, 25, true, 0},
    {"the last 25", true, 25, false, {}, {}, 0, true, 0},
    // 20 + 60 - 25: the purchase goes on after the reward by itself.
    {"short: the video pays, then the hint",
     true,
     20,
     false,
     {Answer::Yes},
     {kAskVideo},
     55,
     true,
     1},
    {"asked, then short",
     false,
     20,
     false,
     {Answer::Yes, Answer::Yes},
     {kAskHint, kAskVideo},
     55,
     true,
     1},
    {"the video declined", true, 20, false, {Answer::No}, {kAskVideo}, 20, false, 0},
};

void PrintTo(const StepCase& c, std::ostream* os) {
    *os << c.name;
}

class StepHintTest : public HintPurchaseTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(StepHintTest, FromTheTopBar) {
    const StepCase& c = GetParam();
    {
        ArmVideos();
        if (c.tipHint)
            GameDataManager::SetSerializeData(AppConst::GameGlobalFile, AppConst::KeyTipHint,
                                              "True");
        if (c.owned) Own("L5H2");
        ASSERT_NE(LevelAtStep2(), nullptr);
        SetBattery(c.battery);

        WindowManager::Instance()->OpenWindow<Window_Hint>(WindowName::Window_Hint);
        EXPECT_EQ(Reply(c.answers), c.asked);

        EXPECT_EQ(Battery(), std::to_string(c.battery2));
        EXPECT_EQ(Owned("L5H2"), c.owned || c.shown);
        EXPECT_EQ(Shown(hint), c.shown);
        if (c.shown) {
            EXPECT_EQ(hint->m_HintIndex, 2);
            EXPECT_EQ(hint->m_HintText->GetText(), "");  // no text row: the key's text is empty
            EXPECT_FALSE(hint->m_NextPrevs[0]->Enabled());
            EXPECT_TRUE(hint->m_NextPrevs[1]->Enabled());
        }
        EXPECT_EQ(Time::TimeScale(), c.shown ? 0.0f : 1.0f);
        bool saidYes = !c.answers.empty() && c.answers[0] == Answer::Yes;
        EXPECT_EQ(Global(AppConst::KeyTipHint), c.tipHint || saidYes ? "True" : "<absent>");
        EXPECT_EQ(VideosShown(), c.videos);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, StepHintTest, ::testing::ValuesIn(kStepCases), CaseName<StepCase>);

TEST_F(HintPurchaseTest, PagingOntoAStepNotOwnedAsksOnlyTheFirstTime) {
    ShellLevel* level = Open(5);
    ASSERT_NE(level, nullptr);
    level->m_StepNow = 0;  // step 1 is the first not reached, and not owned
    WindowManager::Instance()->OpenWindow<Window_Hint>(WindowName::Window_Hint);
    EXPECT_EQ(Reply({Answer::Yes}), std::vector<std::string>{kAskHint});
    EXPECT_EQ(Battery(), "25");
    ASSERT_TRUE(Shown(hint));
    EXPECT_EQ(hint->m_HintIndex, 1);
    // Next is there, and marked: step 2 would cost.
    EXPECT_TRUE(hint->m_NextPrevs[0]->Enabled());
    EXPECT_TRUE(hint->m_WatchADSign->Enabled());

    hint->Btn_NextPrev(1);
    EXPECT_FALSE(Shown(dialog));  // no second question
    EXPECT_EQ(Battery(), "0");
    ASSERT_TRUE(Shown(hint));
    EXPECT_EQ(hint->m_HintIndex, 2);
    EXPECT_FALSE(hint->m_NextPrevs[0]->Enabled());
    EXPECT_FALSE(hint->m_WatchADSign->Enabled());

    // Owned steps page for free both ways.
    hint->Btn_NextPrev(-1);
    hint->Btn_NextPrev(-1);
    EXPECT_EQ(hint->m_HintIndex, 0);
    EXPECT_FALSE(hint->m_NextPrevs[1]->Enabled());
    EXPECT_FALSE(hint->m_WatchADSign->Enabled());
    EXPECT_EQ(Battery(), "0");
    EXPECT_TRUE(Owned("L5H1") && Owned("L5H2"));
}

// A purchase that waits for a video belongs to the level that asked: what happens between the
// question and the reward decides whether it still applies.
enum class Between { Nothing, NextLevel, BackToTheList };
struct RetryCase {
    const char* name;
    bool fromResult;  // asked on the result screen, with no level open
    Between between;
    int battery2;
    bool bought;
};
// From 20: a level costs 10, the video gives 60, the hint 25.
const RetryCase kRetryCases[] = {
    {"the level is still open", false, Between::Nothing, 55, true},
    {"another level opened meanwhile", false, Between::NextLevel, 70, false},
    {"back to the list meanwhile", false, Between::BackToTheList, 80, false},
    {"from the result screen", true, Between::Nothing, 55, true},
    {"from the result screen, then the next level", true, Between::NextLevel, 70, false},
};

void PrintTo(const RetryCase& c, std::ostream* os) {
    *os << c.name;
}

class StepHintRetryTest : public HintPurchaseTest,
                          public ::testing::WithParamInterface<RetryCase> {};

TEST_P(StepHintRetryTest, AfterTheRewardOnlyForTheLevelThatAsked) {
    const RetryCase& c = GetParam();
    {
        ArmVideos();
        GameDataManager::SetSerializeData(AppConst::GameGlobalFile, AppConst::KeyTipHint, "True");
        std::string key = c.fromResult ? "L5H0" : "L5H2";
        if (c.fromResult) {
            ASSERT_NE(Open(5), nullptr);
            game->CloseLevelNow();
        } else {
            ASSERT_NE(LevelAtStep2(), nullptr);
        }
        SetBattery(20);
        WindowManager::Instance()->OpenWindow<Window_Hint>(WindowName::Window_Hint);
        ASSERT_EQ(DialogText(), kAskVideo);
        dialog->Btn_CWYes();
        if (c.between == Between::NextLevel) {
            ASSERT_NE(game->OpenLevel(6), nullptr);
        }
        if (c.between == Between::BackToTheList) game->BackMain();
        PayVideo();

        EXPECT_EQ(Battery(), std::to_string(c.battery2));
        EXPECT_EQ(Owned(key), c.bought);
        EXPECT_EQ(Shown(hint), c.bought);
        EXPECT_FALSE(Owned("L6H0") || Owned("L6H1")) << "a step of a level that never asked";
        EXPECT_FALSE(Shown(dialog)) << DialogText();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, StepHintRetryTest, ::testing::ValuesIn(kRetryCases),
                         CaseName<RetryCase>);

struct ChoiceCase {
    const char* name;
    bool owned;  // the choice hint of this ten owned before
    bool tipHint;
    int battery;
    std::vector<Answer> answers;
    bool replaceLevel;  // another level opens before the video pays
    std::vector<std::string> asked;
    int battery2;
    bool tinted;
};
const ChoiceCase kChoiceCases[] = {
    {"owned: free", true, false, 50, {}, false, {}, 50, true},
    {"the first purchase asks", false, false, 50, {Answer::Yes}, false, {kAskHint}, 25, true},
    {"no to the question", false, false, 50, {Answer::No}, false, {kAskHint}, 50, false},
    {"after the first yes", false, true, 50, {}, false, {}, 25, true},
    {"short: after the video", false, true, 20, {Answer::Yes}, false, {kAskVideo}, 55, true},
    {"short, and the level is gone before the video pays",
     false,
     true,
     20,
     {Answer::Yes},
     true,
     {kAskVideo},
     70,
     false},
};

void PrintTo(const ChoiceCase& c, std::ostream* os) {
    *os << c.name;
}

class ChoiceHintTest : public HintPurchaseTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(ChoiceHintTest, TintsTheShownChoices) {
    const ChoiceCase& c = GetParam();
    {
        ArmVideos();
        if (c.tipHint)
            GameDataManager::SetSerializeData(AppConst::GameGlobalFile, AppConst::KeyTipHint,
                                              "True");
        ShellLevel* level = Open(5);
        ASSERT_NE(level, nullptr);
        LevelBase::choiceNumber = 23;  // the group of the twenties
        if (c.owned) Own("L5Choice2");
        systemButton->GetGameObject()->SetActive(true);
        Image* wrong = ImageOn(level->GetGameObject(), "Wrong");
        Image* right = ImageOn(level->GetGameObject(), "Right");
        systemButton->currentChoices.Clear();
        systemButton->currentChoices.Add(wrong, "0");
        systemButton->currentChoices.Add(right, "1");
        systemButton->isChoice = true;
        SetBattery(c.battery);

        systemButton->Btn_Help();
        if (c.replaceLevel && Shown(dialog)) {
            dialog->Btn_CWYes();
            ASSERT_NE(game->OpenLevel(6), nullptr);
            PayVideo();
        } else {
            EXPECT_EQ(Reply(c.answers), c.asked);
        }

        EXPECT_EQ(Battery(), std::to_string(c.battery2));
        EXPECT_EQ(Owned("L5Choice2"), c.owned || c.tinted);
        if (!c.replaceLevel) {
            Color white{1, 1, 1, 1};
            EXPECT_EQ(wrong->GetColor(), c.tinted ? SystemButton::WrongTint() : white);
            EXPECT_EQ(right->GetColor(), c.tinted ? SystemButton::RightTint() : white);
            EXPECT_EQ(systemButton->isChoice, !c.tinted);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ChoiceHintTest, ::testing::ValuesIn(kChoiceCases),
                         CaseName<ChoiceCase>);

// A choice hint once owned serves every later group with the same tens, in any run.
TEST_F(HintPurchaseTest, ChoiceHintOwnedByTheTens) {
    GameDataManager::SetSerializeData(AppConst::GameGlobalFile, AppConst::KeyTipHint, "True");
    systemButton->GetGameObject()->SetActive(true);
    struct Step {
        int choiceNumber;
        int battery;  // after help
    };
    ASSERT_NE(Open(5), nullptr);
    for (Step s : {Step{21, 25}, {24, 25}, {29, 25}, {31, 0}, {35, 0}}) {
        SCOPED_TRACE(s.choiceNumber);
        if (s.choiceNumber == 21) SetBattery(50);
        LevelBase::choiceNumber = s.choiceNumber;
        Image* choice = ImageOn(game->m_LevelNow->GetGameObject(), "Choice");
        systemButton->currentChoices.Clear();
        systemButton->currentChoices.Add(choice, "0");
        systemButton->isChoice = true;
        systemButton->Btn_Help();
        EXPECT_EQ(Battery(), std::to_string(s.battery));
        EXPECT_EQ(choice->GetColor(), SystemButton::WrongTint());
    }
    EXPECT_TRUE(Owned("L5Choice2") && Owned("L5Choice3"));
}

// Help with nothing to give answers with the floating text and costs nothing.
TEST_F(HintPurchaseTest, HelpWithNothingArmedCostsNothing) {
    struct Case {
        const char* name;
        bool level, isChoice, choicesShown, isSelect, isShow;
    };
    const Case cases[] = {
        {"nothing armed", true, false, false, false, false},
        {"a choice already taken", true, true, false, false, false},
        // Armed by Level6 and Level19, which are not the level open now.
        {"another level's own hint", true, false, false, true, true},
        {"no level open", false, true, true, false, false},
    };
    GameDataManager::SetSerializeData(AppConst::GameGlobalFile, AppConst::KeyTipHint, "True");
    systemButton->GetGameObject()->SetActive(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game->CloseLevelNow();
        if (c.level) {
            ASSERT_NE(Open(5), nullptr);
        }
        systemButton->currentChoices.Clear();
        if (c.choicesShown)
            systemButton->currentChoices.Add(ImageOn(game->GetGameObject(), "C"), "0");
        systemButton->isChoice = c.isChoice;
        systemButton->isSelect = c.isSelect;
        systemButton->isShow = c.isShow;
        uiRoot->m_FloatText->SetText("");
        systemButton->Btn_Help();
        EXPECT_EQ(uiRoot->m_FloatText->GetText(), "No hint now");
        EXPECT_EQ(Battery(), "50");
        EXPECT_FALSE(Shown(dialog));
        EXPECT_FALSE(Owned("L5Choice1"));
    }

    // A second press while the same choices are shown: the hint was given once.
    ASSERT_NE(Open(5), nullptr);
    Image* choice = ImageOn(game->m_LevelNow->GetGameObject(), "Choice");
    systemButton->currentChoices.Clear();
    systemButton->currentChoices.Add(choice, "1");
    systemButton->isChoice = true;
    systemButton->Btn_Help();
    EXPECT_EQ(Battery(), "25");
    EXPECT_EQ(choice->GetColor(), SystemButton::RightTint());
    uiRoot->m_FloatText->SetText("");
    systemButton->Btn_Help();
    EXPECT_EQ(uiRoot->m_FloatText->GetText(), "No hint now");
    EXPECT_EQ(Battery(), "25");
    EXPECT_EQ(choice->GetColor(), SystemButton::RightTint()) << "the tint stays";
}

}  // namespace
}  // namespace tessaly::testing
