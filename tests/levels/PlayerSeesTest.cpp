// What a player sees on the built packs at the default 450 x 800 window, drawn by the offscreen
// renderer: where things stand, pixels that must read, and reference pictures of a few screens.

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/ui/Text.h"
#include "framework/LanguageManager.h"
#include "levelengine/NewAchievementHint.h"
#include "screens/Window_CW.h"
#include "tests/levels/LevelPlayFixture.h"
#include "tests/support/OnScreen.h"
#include "tests/support/ReferencePicture.h"

namespace tessaly::testing {
namespace {

namespace fs = std::filesystem;
const fs::path kReferences = fs::path(TESSALY_TESTS_DIR) / "levels" / "reference";

class PlayerSeesTest : public LevelPlayTest {
protected:
    void SetUp() override {
        LevelPlayTest::SetUp();
        m_Renderer = CreateOffscreenRenderer(450, 800);
        ASSERT_NE(m_Renderer, nullptr);
    }

    // The frame as it stands, drawn now.
    void Draw() {
        UiSystem::UpdateLayout();
        UiSystem::DrawFrame(*m_Renderer);
        ASSERT_TRUE(m_Renderer->ReadPixels(m_Pixels, m_W, m_H));
    }
    // A drawn pixel, x and y in screen pixels from the bottom-left.
    Color At(Vector2 p) const {
        const int x = std::clamp(static_cast<int>(p.x), 0, m_W - 1);
        const int y = std::clamp(m_H - 1 - static_cast<int>(p.y), 0, m_H - 1);
        const size_t i = (static_cast<size_t>(y) * m_W + x) * 4;
        return Color::Bytes(m_Pixels[i], m_Pixels[i + 1], m_Pixels[i + 2]);
    }
    static float Lightness(Color c) { return (c.r + c.g + c.b) / 3; }
    static float Distance(Color a, Color b) {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
    }
    void ExpectLooksLike(const std::string& name) {
        Draw();
        EXPECT_TRUE(MatchesReference(m_Pixels, m_W, m_H, kReferences / (name + ".png"), 0.01));
    }

    // Taps through the level (choices by index, in order) until done holds.
    bool PlayUntil(const std::function<bool()>& done, std::vector<int> choices = {}) {
        size_t next = 0;
        for (int step = 0; step < 2000; ++step) {
            if (done()) return true;
            if (std::vector<GameObject*> buttons = ChoiceButtons(); !buttons.empty()) {
                if (next >= choices.size()) return false;
                Tap(*buttons[static_cast<size_t>(choices[next++])]);
                Wait(0.1);
                continue;
            }
            if (GameObject* tap = TapArea()) Tap(*tap);
            Wait(0.1);
        }
        return false;
    }
    static bool AtLine(int n) { return LevelBase::chatNumber >= n; }

    std::unique_ptr<Renderer> m_Renderer;
    std::vector<uint8_t> m_Pixels;
    int m_W = 0, m_H = 0;
};

// The opening plays in its own bedroom, over the level's first background, and each speech
// bubble's tail joins its bubble: the bubble's outline does not run between them.
TEST_F(PlayerSeesTest, TheOpeningHasItsRoomAndTheTailJoinsItsBubble) {
    ASSERT_NE(Start<LevelBase>(0), nullptr);
    Wait(0.5);
    auto* opening = Widget<DormitoryChat>();
    ASSERT_NE(opening, nullptr);
    GameObject* room = opening->GetGameObject()->Find("Room");
    ASSERT_NE(room, nullptr) << "the opening has a room picture of its own";
    EXPECT_TRUE(Inside(ScreenRect(), ScreenRectOf(room->Transform()), 1));
    EXPECT_GT(DrawOrder(*room), DrawOrder(*Scene("TicketOfficeBG")));
    RectTransform* bubble = opening->currentChat.Get();
    ASSERT_NE(bubble, nullptr);
    const Rect body = ScreenRectOf(*bubble->GetChild(0));
    const Rect tail = ScreenRectOf(*bubble->GetChild(1));
    Draw();
    const Vector2 joint{tail.center().x, body.yMin() + 1};
    EXPECT_GT(Lightness(At(joint)), 0.8f) << "the bubble and its tail are one shape";
    const Vector2 inTail{tail.xMin() + 0.4f * tail.width, tail.yMax() - 0.3f * tail.height};
    EXPECT_GT(Lightness(At(inTail)), 0.8f) << "the tail is filled";
}

// Mid-dialogue at the ticket office, with lines in the record.
TEST_F(PlayerSeesTest, Level0AtTheTicketOffice) {
    ASSERT_NE(Start<LevelBase>(0), nullptr);
    ASSERT_TRUE(PlayUntil([] { return AtLine(1007); }));
    Wait(0.6);
    SetPaintingChat* chat = SetPaintingChat::instance.Get();
    ASSERT_NE(chat, nullptr);
    EXPECT_GE(chat->activeChatRecord.size(), 2u);
    ExpectLooksLike("level0_ticket_office");
}

// The bottom narration of the store (lines 1019 and 1020) stands on the screen, text and all.
TEST_F(PlayerSeesTest, Level0BottomNarration) {
    ASSERT_NE(Start<LevelBase>(0), nullptr);
    ASSERT_TRUE(PlayUntil(
        [this] {
            auto* bottom = Widget<BottomAside>();
            return bottom && bottom->bottomAside->GetGameObject()->ActiveInHierarchy();
        },
        {1}));
    Wait(1.2);
    auto* bottom = Widget<BottomAside>();
    EXPECT_TRUE(Inside(ScreenRectOf(bottom->bottomAside->Transform()), ScreenRect()));
    EXPECT_TRUE(Inside(ScreenRectOf(bottom->asideText->Transform()), ScreenRect()));
    EXPECT_FALSE(bottom->asideText->GetText().empty());
    ExpectLooksLike("level0_bottom_narration");
}

// The same narration at every window shape from 9:16 to 3:4 (the full screen grows in width or
// height as the UI root fits it): the panel and its text stand on the screen.
class WindowShapeTest : public PlayerSeesTest, public ::testing::WithParamInterface<Vector2> {};

TEST_P(WindowShapeTest, TheBottomNarrationIsOnScreen) {
    const Vector2 size = GetParam();
    Screen::Set(static_cast<int>(size.x), static_cast<int>(size.y), 96);
    ASSERT_NE(Start<LevelBase>(0), nullptr);
    ASSERT_TRUE(PlayUntil(
        [this] {
            auto* bottom = Widget<BottomAside>();
            return bottom && bottom->bottomAside->GetGameObject()->ActiveInHierarchy();
        },
        {1}));
    Wait(1.2);
    auto* bottom = Widget<BottomAside>();
    EXPECT_TRUE(Inside(ScreenRectOf(bottom->bottomAside->Transform()), ScreenRect()));
    EXPECT_TRUE(Inside(ScreenRectOf(bottom->asideText->Transform()), ScreenRect()));
}

INSTANTIATE_TEST_SUITE_P(Shapes, WindowShapeTest,
                         ::testing::Values(Vector2{450, 800}, Vector2{1080, 1920},
                                           Vector2{600, 800}, Vector2{750, 1000}),
                         [](const auto& info) {
                             return std::to_string(static_cast<int>(info.param.x)) + "x" +
                                    std::to_string(static_cast<int>(info.param.y));
                         });

// A first win of a chat level drops its banner into view, title and name on it.
TEST_F(PlayerSeesTest, TheNewAchievementBannerComesIntoView) {
    ASSERT_NE(Start<LevelBase>(0), nullptr);
    ASSERT_TRUE(PlayUntil([this] { return Ended(); }, {1, 0, 0}));
    Wait(1.5);
    auto* banner = m_Level->GetGameObject()->GetComponentInChildren<NewAchievementHint>();
    ASSERT_NE(banner, nullptr);
    ASSERT_TRUE(banner->rect);
    const Rect shown = ScreenRectOf(*banner->rect);
    EXPECT_TRUE(Inside(shown, ScreenRect())) << "the banner is on the screen";
    EXPECT_EQ(banner->m_TitleText->GetText(),
              LanguageManager::Instance()->GetLanguage(LanguageID::GameNewAch));
    Wait(2.8);  // it moves away 4.2 s after the win; the result comes at 4.5 s
    ASSERT_TRUE(banner->rect);
    EXPECT_EQ(SharedArea(ScreenRectOf(*banner->rect), ScreenRect()), 0) << "and leaves again";
}

// Level 1's ice cream eaten with time left: a failure text that is not the timer's, whole on
// the screen.
TEST_F(PlayerSeesTest, Level1FailureResult) {
    ASSERT_NE(Start<LevelBase>(1), nullptr);
    Wait(1);  // the bag slides in
    ASSERT_TRUE(TapScene("Table/Drawer", 0.7));
    ASSERT_TRUE(TapScene("Table/IceCream", 0.7));
    ASSERT_TRUE(UseItem("L4SpoonWithIceCream", "PipTarget"));
    ASSERT_TRUE(ExpectOneResult(20, 3).has_value());
    auto* result = WindowManager::Instance()->GetWindow<Window_Result>(WindowName::Window_Result);
    ASSERT_NE(result, nullptr);
    const std::string text = LanguageManager::Instance()->GetLanguage("400");
    EXPECT_EQ(text.find("Time"), std::string::npos) << "the failure text fits any failure";
    ExpectLooksLike("level1_failure_result");
    // Every letter of the text shown stands inside the screen.
    for (size_t i = 0; i < result->Transform().ChildCount(); ++i) {
        RectTransform* copy = result->Transform().GetChild(i);
        if (!copy->GetGameObject()->ActiveSelf() || copy == result->m_TextRoot.Get()) continue;
        for (size_t j = 0; j < copy->ChildCount(); ++j)
            if (copy->GetChild(j)->AnchoredPosition().y < 100) {
                EXPECT_TRUE(Inside(ScreenRectOf(*copy->GetChild(j)), ScreenRect()))
                    << copy->GetChild(j)->GetComponent<Text>()->GetText();
            }
    }
}

// The battery's plus at 92 %: the offer reads as an offer, its line break a break, and no
// word stands alone on its last line.
TEST_F(PlayerSeesTest, TheBatteryOfferAtNinetyTwo) {
    SaveBefore(AppConst::GameGlobalFile, AppConst::KeyBattery, "92");
    Boot();
    Wait(1);
    m_Game->Btn_AddBattery();
    for (int i = 0; i < 30; ++i) m_World->Step(kFrame);  // game time stops under the dialog
    auto* dialog = WindowManager::Instance()->GetWindow<Window_CW>(WindowName::Window_CW);
    ASSERT_NE(dialog, nullptr);
    const std::string text = dialog->m_CWContent->GetText();
    EXPECT_EQ(text.find("\\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("Out of battery"), std::string::npos) << text;
    const TextLayoutResult offer = dialog->m_CWContent->CurrentLayout();
    ASSERT_FALSE(offer.lines.empty());
    EXPECT_NE(offer.lines.back().text.find(' '), std::string::npos)
        << "a word alone: " << offer.lines.back().text;
    ExpectLooksLike("battery_dialog");
}

// The level select's bottom buttons: each label on one line, inside its button.
TEST_F(PlayerSeesTest, TheBottomButtonsKeepTheirLabelsOnOneLine) {
    Boot();
    Wait(1);
    for (const char* button : {"BottomBar/MoreGames", "BottomBar/Rate", "BottomBar/Share"}) {
        SCOPED_TRACE(button);
        GameObject* go = m_Game->GetGameObject()->Find(button);
        ASSERT_NE(go, nullptr);
        Text* label = go->Find("Label") ? go->Find("Label")->GetComponent<Text>() : nullptr;
        ASSERT_NE(label, nullptr);
        const TextLayoutResult lines = label->CurrentLayout();
        EXPECT_EQ(lines.lines.size(), 1u) << label->GetText();
        EXPECT_LE(lines.width, label->Transform().Size().x + 0.5f) << label->GetText();
    }
}

// A level card with all three endings won: captions apart and whole, the goal text without a
// word alone on its last line.
TEST_F(PlayerSeesTest, ACardWithAllThreeEndingsWon) {
    for (int k = 0; k < 3; ++k)
        SaveBefore(AppConst::GameInfoFile, "L0A" + std::to_string(k), "True");
    SaveBefore(AppConst::GameGlobalFile, AppConst::KeyLevelNow, "1");
    Boot();
    Wait(1);
    m_Game->Btn_OpenLevelInfo(0);
    Wait(2);  // popped open, the marks' shine gone by
    std::vector<Rect> ink;
    for (const Ref<Text>& caption : m_Game->m_AchievementsText) {
        Text* t = caption.Get();
        ASSERT_NE(t, nullptr);
        SCOPED_TRACE(t->GetText());
        const TextLayoutResult lines = t->CurrentLayout();
        EXPECT_LE(lines.Height(), t->Transform().Size().y + 0.5f) << "every line shows";
        Rect box = ScreenRectOf(t->Transform());
        const float scale = box.width / t->Transform().Size().x;
        const float w = lines.width * scale;
        Rect used{box.center().x - w / 2, box.y, w, box.height};
        for (const Rect& other : ink) EXPECT_EQ(SharedArea(other, used), 0) << "captions apart";
        ink.push_back(used);
    }
    ExpectLooksLike("card_all_endings");

    m_Game->Btn_CloseLevelInfo();
    m_Game->Btn_OpenLevelInfo(1);
    Wait(0.6);
    const TextLayoutResult goal = m_Game->m_LevelNameText->CurrentLayout();
    ASSERT_FALSE(goal.lines.empty());
    const std::string& last = goal.lines.back().text;
    EXPECT_NE(last.find(' '), std::string::npos) << "a word alone: " << last;
}

// A card whose goal text a translator wrote in Chinese: the characters come from the fallback
// font, wrapped between characters inside the goal's room, not drawn as boxes.
TEST_F(PlayerSeesTest, ACardWithAChineseGoal) {
    SaveBefore(AppConst::GameGlobalFile, AppConst::KeyLevelNow, "1");
    Boot();
    Wait(1);
    m_Game->Btn_OpenLevelInfo(0);
    Wait(2);
    // "Get two people into the park without spending a coin."
    m_Game->m_LevelNameText->SetText(
        "\xE8\xAE\xA9\xE4\xB8\xA4\xE4\xB8\xAA\xE4\xBA\xBA\xE4\xB8\x8D\xE8\x8A\xB1"
        "\xE4\xB8\x80\xE5\x88\x86\xE9\x92\xB1\xE8\xB5\xB0\xE8\xBF\x9B\xE5\x85\xAC"
        "\xE5\x9B\xAD\xE3\x80\x82");
    Wait(0.1);
    const TextLayoutResult goal = m_Game->m_LevelNameText->CurrentLayout();
    EXPECT_LE(goal.width, m_Game->m_LevelNameText->Transform().Size().x + 0.5f);
    ExpectLooksLike("card_chinese_goal");
}

// An earned star on the yellow card of a puzzle level stands out from what is around it.
TEST_F(PlayerSeesTest, AnEarnedStarShowsOnAYellowCard) {
    SaveBefore(AppConst::GameGlobalFile, AppConst::KeyLevelNow, "1");
    SaveBefore(AppConst::GameInfoFile, "L1A0", "True");
    Boot();
    Wait(1.5);
    GameObject* button = m_Game->page[0]->GetChild(1)->GetGameObject();
    RectTransform* star = button->Transform().GetChild(2)->GetChild(0);
    const Rect s = ScreenRectOf(*star);
    Draw();
    const Color inside = At(s.center());
    const Color beside = At({s.xMin() - 3, s.center().y});
    EXPECT_GT(Distance(inside, beside), 0.6f) << "the star against what is just beside it";
}

// The floating message reads on the cream level list: an outline rings its letters.
TEST_F(PlayerSeesTest, TheFloatingMessageReadsOnCream) {
    Boot();
    Wait(1.5);
    UIRoot::Instance()->ShowFloat(LanguageID::TxtFullBattery);
    Wait(0.5);
    Text* label = UIRoot::Instance()->m_FloatText.Get();
    ASSERT_NE(label, nullptr);
    const Rect box = ScreenRectOf(label->Transform());
    Draw();
    int dark = 0, light = 0;
    for (float y = box.yMin(); y < box.yMax(); y += 1)
        for (float x = box.xMin(); x < box.xMax(); x += 1) {
            const float l = Lightness(At({x, y}));
            dark += l < 0.3f;
            light += l > 0.85f;
        }
    EXPECT_GT(dark, 100) << "dark ink round the letters";
    EXPECT_GT(light, 100);
}

}  // namespace
}  // namespace tessaly::testing
