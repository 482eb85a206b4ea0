#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/ui/CanvasGroup.h"
#include "levelengine/SetPaintingChat.h"
#include "tests/levelengine/LevelEngineFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/OnScreen.h"
#include "tests/support/ReferencePicture.h"

namespace tessaly::testing {
namespace {

class SetPaintingChatTest : public LevelEngineTest {
protected:
    // The fixture chat level with its portrait dialogue started at line `first`.
    SetPaintingChat* Start(int first = 1000) {
        level = OpenLevel("L50", 50);
        SetPaintingChat* chat = level->LoadPrefab(setPainting, "SetPaintingChat");
        LevelBase::chatNumber = first;
        chat->Init();
        Wait(0.2);
        return chat;
    }
    void TapChat() { Tap(setPainting->clickTrigger->GetGameObject()); }
    void Next() {
        TapChat();
        Wait(0.15);
    }
    std::string Shown(int side) const {
        return setPainting->texts[static_cast<size_t>(side)]->GetText();
    }

    FixtureLevel* level = nullptr;
    Ref<SetPaintingChat> setPainting;
};

TEST_F(SetPaintingChatTest, InitShowsTheFirstLineWithoutRecording) {
    SetPaintingChat* chat = Start();
    EXPECT_EQ(SetPaintingChat::instance.Get(), chat);
    EXPECT_EQ(LevelBase::chatNumber, 1000);
    EXPECT_EQ(Shown(0), "Morning. The kettle is singing again.");
    EXPECT_EQ(chat->roleName[0]->GetText(), "Speaker 0");
    EXPECT_TRUE(chat->activeChatRecord.empty());
    Image* portrait = chat->PortraitOf(0, 0);
    ASSERT_NE(portrait, nullptr);
    EXPECT_EQ(portrait->GetGameObject()->Name(), "Role0(Clone)");
    EXPECT_TRUE(portrait->GetGameObject()->IsChildOf(chat->rolePos[0]->GetGameObject()));
    EXPECT_FLOAT_EQ(portrait->Transform().AnchoredPosition().x, -450);
    EXPECT_FLOAT_EQ(portrait->Transform().AnchoredPosition().y, -1000);
    EXPECT_EQ(chat->chatNow.Get(), chat->chatBG[0].Get());
    EXPECT_FLOAT_EQ(chat->chatBG[0]->LocalScale().x, 1);
}

TEST_F(SetPaintingChatTest, SameSpeakerPopsInPlaceAndAnotherSideSwitchesBubbles) {
    SetPaintingChat* chat = Start();
    Image* role0 = chat->PortraitOf(0, 0);
    Next();  // 1001: the same speaker on the same side
    EXPECT_EQ(Shown(0), "It only knows one song.");
    EXPECT_EQ(chat->chatRecordInterval, -20);
    EXPECT_EQ(chat->PortraitOf(0, 0), role0);
    ASSERT_EQ(chat->activeChatRecord.size(), 1u);  // line 1000 went into the record
    Next();                                        // 1002: another speaker on the right
    EXPECT_EQ(Shown(1), "Then teach it another.");
    EXPECT_EQ(chat->chatNow.Get(), chat->chatBG[1].Get());
    EXPECT_EQ(chat->chatLast.Get(), chat->chatBG[0].Get());
    EXPECT_FLOAT_EQ(chat->chatBG[0]->LocalScale().x, 0);
    EXPECT_EQ(chat->chatRecordInterval, 40);
    ASSERT_EQ(chat->activeChatRecord.size(), 2u);
    // The second record entry had the same speaker: no name header.
    EXPECT_TRUE(chat->activeChatRecord[0]->GetGameObject()->Child(0)->ActiveSelf());
    EXPECT_FALSE(chat->activeChatRecord[1]->GetGameObject()->Child(0)->ActiveSelf());
    Image* role1 = chat->PortraitOf(1, 1);
    ASSERT_NE(role1, nullptr);
    EXPECT_EQ(chat->visiableRole.Get(), role1);
    EXPECT_EQ(chat->inVisiableRole.Get(), role0);
    EXPECT_FLOAT_EQ(role0->Transform().AnchoredPosition().x, -250);  // stepped back
}

TEST_F(SetPaintingChatTest, AddChatNumberThreeOnLine1010ShowsLine1014Next) {
    SetPaintingChat* chat = Start(1010);
    chat->afterChat.Add([&] {
        chat->clickTrigger->SetRaycastTarget(false);
        chat->ResetClickTrigger();
        level->RefreshChatInfo();
        if (level->chatOperationID == "AddChatNumber3") {
            LevelBase::chatNumber += 3;
            chat->ClickTrigger(true, nullptr);
        }
    });
    EXPECT_EQ(Shown(1), "Skip ahead.");
    Next();
    EXPECT_EQ(LevelBase::chatNumber, 1014);
    EXPECT_EQ(Shown(0), "Landed after the skip.");
}

TEST_F(SetPaintingChatTest, ATapDuringTheTenthOfASecondReArmDoesNothing) {
    SetPaintingChat* chat = Start();
    TapChat();
    EXPECT_EQ(LevelBase::chatNumber, 1001);
    EXPECT_FALSE(chat->clickTrigger->RaycastTarget());
    TapChat();  // 2 frames after the line changed: still disarmed
    EXPECT_EQ(LevelBase::chatNumber, 1001);
    Wait(0.1);
    EXPECT_TRUE(chat->clickTrigger->RaycastTarget());
    TapChat();
    EXPECT_EQ(LevelBase::chatNumber, 1002);
}

TEST_F(SetPaintingChatTest, ALineWithOperationAndChoiceRaisesAfterChatOnEveryTapUntilReset) {
    SetPaintingChat* chat = Start(1006);
    int raised = 0;
    chat->afterChat.Add([&] { ++raised; });
    Next();
    Next();
    EXPECT_EQ(raised, 2);
    EXPECT_EQ(LevelBase::chatNumber, 1006);
    EXPECT_TRUE(chat->activebtns.empty());  // the choice group is not shown by the widget
    chat->ResetClickTrigger();
    Next();
    EXPECT_EQ(raised, 2);
    EXPECT_EQ(LevelBase::chatNumber, 1007);
}

TEST_F(SetPaintingChatTest, ExpressionAndMarkParts) {
    SetPaintingChat* chat = Start(1003);  // "0,QuestionMark" by speaker 1 on the right
    GameObject* portrait1 = chat->PortraitOf(1, 1)->GetGameObject();
    EXPECT_FALSE(portrait1->Child(0)->ActiveSelf());
    EXPECT_TRUE(portrait1->Child(1)->ActiveSelf());
    EXPECT_EQ(chat->mark.Get(), portrait1->Child(1)->GetComponent<Image>());
    EXPECT_EQ(chat->mark->GetSprite()->Name(), "QuestionMark");
    Wait(2.0);  // move 0.1, grow 0.5, turn 0.3, wait 1: then it hides
    EXPECT_FALSE(portrait1->Child(1)->ActiveSelf());
    EXPECT_FALSE(chat->mark);

    Next();  // 1004: "Smile,0" by speaker 0
    GameObject* portrait0 = chat->PortraitOf(0, 0)->GetGameObject();
    EXPECT_TRUE(portrait0->Child(0)->ActiveSelf());
    EXPECT_EQ(portrait0->Child(0)->GetComponent<Image>()->GetSprite()->Name(), "0Smile");
    EXPECT_FALSE(portrait0->Child(1)->ActiveSelf());
    EXPECT_FALSE(portrait0->Child(2)->ActiveSelf());  // the eyes make way for the expression
    Next();  // the next line hides the expression and shows the eyes again
    EXPECT_FALSE(portrait0->Child(0)->ActiveSelf());
    EXPECT_TRUE(portrait0->Child(2)->ActiveSelf());
}

TEST_F(SetPaintingChatTest, ChangeRoleSwapsThePortraitPictureOnce) {
    SetPaintingChat* chat = Start(1003);
    chat->IsChangeRole();
    LevelBase::chatNumber = 1000;
    Next();  // 1001 by speaker 0: its portrait takes the picture "Role0"
    Image* portrait = chat->PortraitOf(0, 0);
    ASSERT_NE(portrait, nullptr);
    EXPECT_EQ(portrait->GetSprite()->Name(), "Role0");
    EXPECT_FALSE(chat->isChangeRole);
    portrait->SetSprite(nullptr);
    Next();
    EXPECT_EQ(portrait->GetSprite(), nullptr);
}

TEST_F(SetPaintingChatTest, ADestroyedPortraitIsMadeAgainInsteadOfLeftDangling) {
    SetPaintingChat* chat = Start();
    GameObject::Destroy(chat->PortraitOf(0, 0)->GetGameObject());
    Frames(1);
    EXPECT_EQ(chat->PortraitOf(0, 0), nullptr);
    EXPECT_FALSE(chat->visiableRole);
    Next();  // 1001: the same speaker pops its bubble; no portrait to move, nothing breaks
    EXPECT_EQ(Shown(0), "It only knows one song.");
    Next();  // 1002 on the right
    LevelBase::chatNumber = 1003;
    Next();  // 1004: speaker 0 enters on the left again, with a new portrait
    Image* again = chat->PortraitOf(0, 0);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(chat->rolesInScene[0].Get(), again);
}

TEST_F(SetPaintingChatTest, ChangeBGJumpsAndSwapsTheBackgrounds) {
    struct Case {
        int gotoChatNumber;
        int shown;
    } cases[] = {{1013, 1014}, {0, 1002}};
    for (const Case& c : cases) {
        SetPaintingChat* chat = Start(1001);
        GameObject* bg1 = level->GetGameObject()->FindChild("BG1");
        GameObject* bg2 = level->GetGameObject()->FindChild("BG2");
        chat->ChangeBG(bg1, bg2, c.gotoChatNumber);
        Wait(1.05);
        EXPECT_FALSE(bg1->ActiveSelf());
        EXPECT_TRUE(bg2->ActiveSelf());
        EXPECT_TRUE(chat->activeChatRecord.empty());
        Wait(1.0);
        EXPECT_EQ(LevelBase::chatNumber, c.shown) << c.gotoChatNumber;
        game->CloseLevelNow();
        Frames(1);
    }
}

TEST_F(SetPaintingChatTest, ACutDimsClearsAndShowsTheNextLine) {
    SetPaintingChat* chat = Start(1001);
    chat->Cut();
    EXPECT_TRUE(chat->choiceBG->RaycastTarget());
    Wait(1.0);
    EXPECT_NEAR(chat->choiceBG->GetColor().a, 1, 1e-3);
    Wait(1.05);  // dark for a second, then recorded and cleared
    EXPECT_TRUE(chat->activeChatRecord.empty());
    EXPECT_EQ(chat->currentRoleID, -1);
    EXPECT_FALSE(chat->visiableRole);
    EXPECT_EQ(LevelBase::chatNumber, 1001);
    Wait(1.0);
    EXPECT_EQ(LevelBase::chatNumber, 1002);
    EXPECT_EQ(Shown(1), "Then teach it another.");
    EXPECT_FALSE(chat->choiceBG->RaycastTarget());
}

// A choice whose id is "Cut" (L50C10's first row given that id): the level cuts at once, while
// the panel's dim is still fading out. Taps all through the black leave the line where it is;
// the cut shows the goto line's next one.
TEST_F(SetPaintingChatTest, ATapUnderTheBlackOfAChoiceCutDoesNotMoveTheLine) {
    GameDataManager::GetData(DataFile::Choice, "L50C10")[3] = "Cut";
    SetPaintingChat* chat = Start(1005);
    chat->afterChoice.Add([chat](std::string) { chat->Cut(); });  // as a level's AfterChoice
    TapChat();                                                    // the panel opens
    Wait(1.2);
    Tap(chat->choiceBG->GetGameObject()->Child(0));
    EXPECT_EQ(LevelBase::chatNumber, 1030);
    const double cutStart = world.GameTime();
    for (double at : {0.3, 0.8, 1.2, 1.6, 2.0, 2.4, 2.8}) {
        Wait(cutStart + at - world.GameTime());
        SCOPED_TRACE(at);
        EXPECT_TRUE(chat->choiceBG->RaycastTarget());
        TapChat();
        EXPECT_EQ(LevelBase::chatNumber, 1030);
    }
    Wait(cutStart + 3.05 - world.GameTime());
    EXPECT_EQ(LevelBase::chatNumber, 1031);
    EXPECT_EQ(Shown(1), LanguageManager::Instance()->GetLanguage("L50W1031"));
    EXPECT_TRUE(chat->activeChatRecord.empty());
    EXPECT_FALSE(chat->choiceBG->RaycastTarget());
    Wait(0.1);
    EXPECT_TRUE(chat->clickTrigger->RaycastTarget());  // and the tap is back
}

// A background swap holds every tap from the start of its fade until its line shows, whether
// the level swaps on an armed dialogue or right after a choice (whose dim is still fading out,
// L50C10's first row given the id "ChangeBG"); then the tap is back and moves one line.
TEST_F(SetPaintingChatTest, ATapDuringABackgroundSwapDoesNotMoveTheLine) {
    struct Case {
        const char* how;
        bool afterChoice;
        int shown;
    } cases[] = {{"on an armed line", false, 1002}, {"after a choice", true, 1031}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        SetPaintingChat* chat = Start(c.afterChoice ? 1005 : 1001);
        GameObject* bg1 = level->GetGameObject()->FindChild("BG1");
        GameObject* bg2 = level->GetGameObject()->FindChild("BG2");
        if (c.afterChoice) {
            GameDataManager::GetData(DataFile::Choice, "L50C10")[3] = "ChangeBG";
            chat->afterChoice.Add([chat, bg1, bg2](std::string) { chat->ChangeBG(bg1, bg2, 0); });
            TapChat();  // the panel opens
            Wait(1.2);
            Tap(chat->choiceBG->GetGameObject()->Child(0));
        } else {
            ASSERT_TRUE(chat->clickTrigger->RaycastTarget());
            chat->ChangeBG(bg1, bg2, 0);
        }
        const int before = LevelBase::chatNumber;
        const double start = world.GameTime();
        for (double at : {0.1, 0.5, 0.9, 1.3, 1.7, 1.95}) {
            Wait(start + at - world.GameTime());
            SCOPED_TRACE(at);
            TapChat();
            EXPECT_EQ(LevelBase::chatNumber, before);
        }
        Wait(start + 2.05 - world.GameTime());
        EXPECT_TRUE(bg2->ActiveSelf());
        EXPECT_EQ(LevelBase::chatNumber, c.shown);
        EXPECT_FALSE(chat->choiceBG->RaycastTarget());
        Wait(0.1);
        EXPECT_TRUE(chat->clickTrigger->RaycastTarget());
        if (!c.afterChoice) {
            TapChat();
            Wait(0.05);
            TapChat();  // the second inside the tenth of a second re-arm
            EXPECT_EQ(LevelBase::chatNumber, c.shown + 1);
        }
        game->CloseLevelNow();
        Frames(1);
    }
}

// The centred banner waits off the screen at every shape the UI root fits: nothing of it is
// drawn before or after its line; it comes in from just past the right edge, stands centred,
// and on the reference shape waits at x 750 as ever.
TEST_F(SetPaintingChatTest, TheCentredBannerWaitsOffEveryScreenShape) {
    struct Shape {
        int w, h;
    } shapes[] = {{750, 1334}, {600, 800}, {1280, 720}};
    for (const Shape& shape : shapes) {
        const std::string name = std::to_string(shape.w) + "x" + std::to_string(shape.h);
        SCOPED_TRACE(name);
        FitScreen(shape.w, shape.h);
        auto renderer = CreateOffscreenRenderer(shape.w, shape.h);
        ASSERT_NE(renderer, nullptr);
        renderer->SetClearColor(Color::Black());
        SetPaintingChat* chat = Start(1000);
        RectTransform& banner = *chat->middleBG;
        auto draw = [&] {
            UiSystem::UpdateLayout();
            UiSystem::DrawFrame(*renderer);
            std::vector<uint8_t> rgba;
            int w = 0, h = 0;
            EXPECT_TRUE(renderer->ReadPixels(rgba, w, h));
            return rgba;
        };
        // The pixels the banner changes in the frame drawn now.
        auto bannerPixels = [&](const char* when) {
            const std::vector<uint8_t> seen = draw();
            GameObject* go = banner.GetGameObject();
            const bool active = go->ActiveSelf();
            go->SetActive(false);
            const std::vector<uint8_t> without = draw();
            go->SetActive(active);
            size_t differ = 0;
            for (size_t i = 0; i + 2 < seen.size(); i += 4)
                differ += seen[i] != without[i] || seen[i + 1] != without[i + 1] ||
                          seen[i + 2] != without[i + 2];
            if (const char* dir = std::getenv("TESSALY_KEEP_FRAMES"))  // for a look at them
                WritePng(seen, shape.w, shape.h,
                         std::filesystem::path(dir) / ("banner-" + name + "-" + when + ".png"));
            return differ;
        };
        EXPECT_EQ(bannerPixels("waiting"), 0u);
        chat->AppearMiddle();
        UiSystem::UpdateLayout();
        EXPECT_GE(ScreenRectOf(banner).xMin(), static_cast<float>(shape.w) - 0.5f);
        Wait(0.25);
        const Rect sliding = ScreenRectOf(banner);
        EXPECT_LT(sliding.xMin(), static_cast<float>(shape.w));
        EXPECT_GT(sliding.center().x, shape.w / 2.0f + 1);
        EXPECT_GT(bannerPixels("sliding"), 0u);
        Wait(0.3);
        EXPECT_NEAR(ScreenRectOf(banner).center().x, shape.w / 2.0f, 1);
        EXPECT_GT(bannerPixels("centred"), 0u);
        Wait(1.0 + 0.2 + 0.05);
        EXPECT_EQ(LevelBase::chatNumber, 1002);
        EXPECT_EQ(bannerPixels("gone"), 0u);
        if (shape.w == 750) {
            EXPECT_EQ(banner.AnchoredPosition(), Vector2(750, 0));
        }
        game->CloseLevelNow();
        Frames(1);
    }
}

TEST_F(SetPaintingChatTest, TheCentredBannerLineIsNeverRecorded) {
    SetPaintingChat* chat = Start(1000);
    chat->AppearMiddle();
    EXPECT_EQ(chat->midText->GetText(), "It only knows one song.");
    EXPECT_EQ(chat->activeChatRecord.size(), 1u);  // line 1000
    Wait(0.5 + 1.0 + 0.2 + 0.05);
    EXPECT_EQ(LevelBase::chatNumber, 1002);
    EXPECT_EQ(chat->activeChatRecord.size(), 1u);
    EXPECT_EQ(chat->middleBG->AnchoredPosition(), Vector2(750, 0));
    EXPECT_FLOAT_EQ(chat->middleBG->LocalScale().y, 1);
}

TEST_F(SetPaintingChatTest, ClosingTheLevelStopsEverythingTheWidgetScheduled) {
    SetPaintingChat* chat = Start();
    chat->Cut();
    Wait(0.5);
    game->CloseLevelNow();
    Frames(1);
    LogCapture log;
    Wait(3);  // the cut would have shown the next line at 2 s
    EXPECT_EQ(LevelBase::chatNumber, 1000);
    EXPECT_EQ(log.Count(LogKind::Error), 0u);
}

float PortraitAlpha(const Image* portrait) {
    const auto* group = portrait ? portrait->GetComponent<CanvasGroup>() : nullptr;
    return group ? group->Alpha() : -1;
}

// Left speaker, right speaker, left again: the speaker stands in front at full opacity, the one
// before it stands dimmed at its own screen edge, clear of the speaker, and drawn under it.
TEST_F(SetPaintingChatTest, TheSpeakerStandsInFrontOfTheDimmedPortraitAtTheEdge) {
    SetPaintingChat* chat = Start(1100);
    Next();  // 1101: speaker 3 on the right
    Image* left = chat->PortraitOf(0, 2);
    Image* right = chat->PortraitOf(1, 3);
    ASSERT_TRUE(left && right);
    const Rect screen = ScreenRect();
    auto check = [&](Image* speaker, Image* dimmed, const char* when) {
        SCOPED_TRACE(when);
        EXPECT_FLOAT_EQ(PortraitAlpha(speaker), 1);
        EXPECT_FLOAT_EQ(PortraitAlpha(dimmed), 0.5f);
        const auto* group = dimmed->GetComponent<CanvasGroup>();
        EXPECT_TRUE(group && group->Composited())
            << "the dimmed portrait fades as one picture: its face does not show under its eyes";
        EXPECT_GT(DrawOrder(*speaker->GetGameObject()), DrawOrder(*dimmed->GetGameObject()));
        Rect s = ScreenRectOf(speaker->Transform()), d = ScreenRectOf(dimmed->Transform());
        EXPECT_TRUE(s.xMin() >= -0.5f && s.xMax() <= screen.xMax() + 0.5f)
            << "the speaker stands within the screen's width";
        EXPECT_EQ(SharedArea(s, d), 0) << "the dimmed portrait stands clear of the speaker";
        const float shown = SharedArea(d, screen) / (d.width * d.height);
        EXPECT_GT(shown, 0.25f) << "the dimmed portrait can be seen";
        EXPECT_LT(shown, 0.75f) << "the dimmed portrait stands at the edge";
    };
    check(right, left, "right speaks after left");
    Next();  // 1102: speaker 2 on the left again
    check(left, right, "left speaks after right");
}

// A scene change clears the portraits: they leave the screen, so none stands under the next
// speakers' names.
TEST_F(SetPaintingChatTest, ClearedPortraitsLeaveTheScreen) {
    SetPaintingChat* chat = Start(1030);
    Next();
    chat->ClearRole();
    Wait(0.2);
    for (auto [side, speaker] : {std::pair{0, 0}, std::pair{1, 1}}) {
        Image* portrait = chat->PortraitOf(side, speaker);
        ASSERT_NE(portrait, nullptr);
        EXPECT_EQ(SharedArea(ScreenRectOf(portrait->Transform()), ScreenRect()), 0)
            << "side " << side;
    }
}

// A name label stands only with its speaker: clearing the portraits (directly, by a cut or a
// background swap) takes both names away, a speaker who leaves or is destroyed takes its own,
// and the line after a scene change names its speaker again.
TEST_F(SetPaintingChatTest, NoNameStandsWithoutItsSpeaker) {
    struct Case {
        const char* how;
        std::function<void(SetPaintingChat&)> act;
        double wait;
        std::array<bool, 2> named;  // left, right, once done
    } cases[] = {
        {"ClearRole", [](SetPaintingChat& c) { c.ClearRole(); }, 0.2, {false, false}},
        {"Cut", [](SetPaintingChat& c) { c.Cut(); }, 2.05, {false, false}},
        {"ChangeBG",
         [](SetPaintingChat& c) { c.ChangeBG(nullptr, nullptr, 0); },
         1.05,
         {false, false}},
        {"the left speaker leaves",
         [](SetPaintingChat& c) { c.PortraitOf(0, 0)->GetGameObject()->SetActive(false); },
         0.2,
         {false, true}},
        {"the left speaker is destroyed",
         [](SetPaintingChat& c) { GameObject::Destroy(c.PortraitOf(0, 0)->GetGameObject()); },
         0.2,
         {false, true}},
    };
    auto named = [](SetPaintingChat& c, int side) {
        Text* label = c.roleName[static_cast<size_t>(side)].Get();
        return label->GetGameObject()->ActiveInHierarchy() && !label->GetText().empty();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        SetPaintingChat* chat = Start(1001);
        Next();  // 1002: Speaker 1 on the right, Speaker 0 dimmed on the left
        ASSERT_TRUE(named(*chat, 0) && named(*chat, 1));
        c.act(*chat);
        Wait(c.wait);
        EXPECT_EQ(named(*chat, 0), c.named[0]);
        EXPECT_EQ(named(*chat, 1), c.named[1]);
        game->CloseLevelNow();
        Frames(1);
    }
    SetPaintingChat* chat = Start(1001);
    Next();
    chat->ClearRole();
    Wait(0.2);
    chat->ClickTrigger(false, nullptr);  // 1003, as after a scene change: named again
    Wait(0.15);
    EXPECT_EQ(chat->roleName[1]->GetText(), "Speaker 1");
    EXPECT_TRUE(chat->roleName[0]->GetText().empty());
}

// The chat record: each line read sits inside its own entry, no line or name runs into
// another, the newest entry stands lowest and in view, and the record stays above the names
// and bubbles of the dialogue.
TEST_F(SetPaintingChatTest, EachRecordedLineSitsInsideItsEntry) {
    SetPaintingChat* chat = Start(1300);
    for (int i = 0; i < 3; ++i) Next();  // 1301 to 1303: long lines and a short one recorded
    Wait(0.3);
    ASSERT_EQ(chat->activeChatRecord.size(), 3u);
    const Rect record = ScreenRectOf(*chat->chatContent->Parent());
    std::vector<Rect> ink;  // the lines and the names shown
    Rect newest;
    for (const Ref<Image>& ref : chat->activeChatRecord) {
        Image* entry = ref.Get();
        ASSERT_NE(entry, nullptr);
        GameObject* go = entry->GetGameObject();
        Text* line = go->Child(1)->GetComponent<Text>();
        SCOPED_TRACE(line->GetText());
        const Rect box = ScreenRectOf(entry->Transform());
        const Rect text = ScreenRectOf(line->Transform());
        EXPECT_TRUE(Inside(text, box)) << "the line inside its entry";
        EXPECT_LE(line->PreferredHeight(), line->Transform().Size().y + 0.5f)
            << "every wrapped line of the text inside its rectangle";
        std::vector<Rect> mine{text};
        if (GameObject* header = go->Child(0); header->ActiveSelf())
            mine.push_back(ScreenRectOf(header->Child(0)->Transform()));
        for (const Rect& r : mine) {
            for (const Rect& earlier : ink) EXPECT_EQ(SharedArea(earlier, r), 0);
        }
        ink.insert(ink.end(), mine.begin(), mine.end());
        if (&ref != &chat->activeChatRecord.front()) {
            EXPECT_LT(box.yMax(), newest.yMax()) << "below the entry before it";
        }
        newest = box;
    }
    EXPECT_TRUE(Inside(newest, record)) << "the newest entry is in view";
    for (const Ref<Text>& name : chat->roleName)
        EXPECT_GE(record.yMin(), ScreenRectOf(name->Transform()).yMax() - 0.5f)
            << "the record stays above the names";
}

// What a record entry shows: its box and, when its header is up, its name above the box.
Rect EntryExtent(const Image& entry) {
    Rect extent = ScreenRectOf(entry.Transform());
    GameObject* header = entry.GetGameObject()->Child(0);
    if (header->ActiveSelf()) {
        const Rect name = ScreenRectOf(header->Transform());
        const float x0 = std::min(extent.xMin(), name.xMin()),
                    y0 = std::min(extent.yMin(), name.yMin());
        const float x1 = std::max(extent.xMax(), name.xMax()),
                    y1 = std::max(extent.yMax(), name.yMax());
        extent = {x0, y0, x1 - x0, y1 - y0};
    }
    return extent;
}

// Lines of one speaker stack tight in the record, yet no entry lies over the one before it.
TEST_F(SetPaintingChatTest, RecordEntriesNeverLieOverEachOther) {
    SetPaintingChat* chat = Start(1000);
    for (int i = 0; i < 4; ++i) Next();  // 1000, 1001 (Speaker 0), 1002, 1003 (Speaker 1)
    Wait(0.2);
    ASSERT_EQ(chat->activeChatRecord.size(), 4u);
    std::vector<Rect> boxes;
    for (const Ref<Image>& entry : chat->activeChatRecord) {
        const Rect box = ScreenRectOf(entry->Transform());
        for (const Rect& earlier : boxes) EXPECT_EQ(SharedArea(earlier, box), 0);
        boxes.push_back(box);
    }
}

// However long the record grows, it shows whole entries: none is cut at its top edge, name or
// line; the newest always shows.
TEST_F(SetPaintingChatTest, TheRecordShowsWholeEntriesOnly) {
    SetPaintingChat* chat = Start(1000);
    const Rect view = ScreenRectOf(*chat->chatContent->Parent());
    auto check = [&] {
        Wait(0.2);
        SCOPED_TRACE(LevelBase::chatNumber);
        for (const Ref<Image>& ref : chat->activeChatRecord) {
            if (!ref->GetGameObject()->ActiveInHierarchy()) continue;
            const Rect extent = EntryExtent(*ref);
            EXPECT_TRUE(Inside(extent, view) || SharedArea(extent, view) == 0)
                << ref->GetGameObject()->Child(1)->GetComponent<Text>()->GetText();
        }
        ASSERT_FALSE(chat->activeChatRecord.empty());
        const Image& newest = *chat->activeChatRecord.back();
        EXPECT_TRUE(newest.GetGameObject()->ActiveInHierarchy());
        EXPECT_TRUE(Inside(EntryExtent(newest), view));
    };
    for (int i = 0; i < 4; ++i) {
        Next();  // 1001 to 1004: short lines, two speakers
        check();
    }
    LevelBase::chatNumber = 1299;
    for (int i = 0; i < 4; ++i) {
        Next();  // 1300 to 1303: long lines that wrap
        check();
    }
}

// Where a portrait's head is drawn, about the portrait's centre: every portrait picture has
// a round head of radius 154 in the upper part of its 420 x 760, hair up to 330.
Quad HeadOnScreen(const Image& portrait) {
    const Affine2D toWorld = portrait.Transform().LocalToWorld();
    const Vector2 corners[4] = {{-154, 6}, {-154, 330}, {154, 330}, {154, 6}};
    Quad out;
    for (size_t i = 0; i < 4; ++i)
        out[i] = RectTransformUtility::WorldToScreenPoint(toWorld.Apply(corners[i]));
    return out;
}

// An expression mark pops up beside the speaker's head, as in a comic: never over the face,
// never under the bubble, on the screen, and close to the head, all through its animation.
TEST_F(SetPaintingChatTest, AMarkPopsUpBesideTheHead) {
    struct Case {
        int line;  // shown first; its speaker gets the mark
        const char* expression;
    } cases[] = {{1003, "0,QuestionMark"},
                 {1000, "0,QuestionMark"},
                 {1000, "0,ExclamationMark"},
                 {1002, "0,ExclamationMark"},
                 {1002, "0,SurpriseMark"}};
    SetPictureSize("QuestionMark", {72, 96});
    SetPictureSize("ExclamationMark", {56, 96});
    SetPictureSize("SurpriseMark", {96, 96});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.expression) + " on line " + std::to_string(c.line));
        SetPaintingChat* chat = Start(c.line);
        chat->HideExpressionAndMark(true);
        chat->expressionID = c.expression;
        chat->ShowExpression();
        Image* portrait = chat->PortraitOf(chat->posID, chat->roleID);
        ASSERT_NE(portrait, nullptr);
        ASSERT_TRUE(chat->mark);
        RectTransform& mark = chat->mark->Transform();
        int shown = 0;
        for (int frame = 0; frame < 90 && chat->mark; ++frame, Frames(1)) {
            if (mark.Size().x <= 0 || mark.LocalScale().x == 0) continue;
            ++shown;
            const Quad quad = ScreenCornersOf(mark);
            const Quad head = HeadOnScreen(*portrait);
            ASSERT_FALSE(Overlap(quad, head)) << "frame " << frame << ": over the face";
            ASSERT_FALSE(Overlap(quad, ScreenCornersOf(*chat->chatNow)))
                << "frame " << frame << ": under the bubble";
            const Rect box = BoundsOf(quad), headBox = BoundsOf(head);
            ASSERT_TRUE(Inside(box, ScreenRect())) << "frame " << frame;
            const float gapX = std::max(headBox.xMin() - box.xMax(), box.xMin() - headBox.xMax());
            const float gapY = std::max(headBox.yMin() - box.yMax(), box.yMin() - headBox.yMax());
            ASSERT_LT(std::max(gapX, gapY), 60) << "frame " << frame << ": beside the head";
        }
        EXPECT_GT(shown, 30);
        game->CloseLevelNow();
        Frames(1);
    }
}

// The drawn dialogue: portrait, name label, bubble and the mark beside the portrait.
TEST_F(SetPaintingChatTest, ScreenshotOfALineWithPortraitNameBubbleAndMark) {
    auto renderer = CreateOffscreenRenderer(750, 1334);
    ASSERT_NE(renderer, nullptr);
    renderer->SetClearColor(Color::Black());
    UiSystem::SetRenderer(renderer.get());
    SetPictureSize("Role1", {420, 760});
    SetPictureSize("QuestionMark", {72, 96});
    SetPaintingChat* chat = Start(1003);
    Frames(5);  // the mark has moved in and grown part of the way
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(renderer->ReadPixels(rgba, w, h));
    UiSystem::SetRenderer(nullptr);
    auto pixelAt = [&](RectTransform& rt, Vector2 offset = {0, 0}) {
        Vector2 p = RectTransformUtility::ScreenCenterOf(rt) + offset;
        int x = static_cast<int>(p.x), y = h - 1 - static_cast<int>(p.y);
        size_t i = (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
        return Color::Bytes(rgba[i], rgba[i + 1], rgba[i + 2]);
    };
    auto differsFromBackground = [](Color c) { return c.r + c.g + c.b > 0.05f; };
    Image* portrait = chat->PortraitOf(1, 1);
    ASSERT_NE(portrait, nullptr);
    EXPECT_TRUE(differsFromBackground(pixelAt(portrait->Transform()))) << "portrait";
    EXPECT_TRUE(differsFromBackground(pixelAt(*chat->chatBG[1], {0, -10}))) << "bubble";
    EXPECT_TRUE(differsFromBackground(pixelAt(chat->mark->Transform(), {0, 20}))) << "mark";
    // The name label draws glyphs somewhere in its box, when the font is there.
    if (Fonts::Available()) {
        RectTransform& name = chat->roleName[1]->Transform();
        Vector2 corners[4];
        name.GetWorldCorners(corners);
        bool ink = false;
        for (int y = static_cast<int>(corners[0].y); y < static_cast<int>(corners[1].y) && !ink;
             ++y)
            for (int x = static_cast<int>(corners[0].x); x < static_cast<int>(corners[2].x); ++x) {
                if (x < 0 || y < 0 || x >= w || y >= h) continue;
                size_t i = (static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w) +
                            static_cast<size_t>(x)) *
                           4;
                if (rgba[i] + rgba[i + 1] + rgba[i + 2] > 60) {
                    ink = true;
                    break;
                }
            }
        EXPECT_TRUE(ink) << "name label";
    }
}

}  // namespace
}  // namespace tessaly::testing
