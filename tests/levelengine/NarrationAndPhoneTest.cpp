/*
 * Plays the narration panels, the dormitory opening and the phone in a simulated game, by taps,
 * button presses and frame steps, and reads the outcome from their fields, the saved data and
 * drawn pixels. The panels hand over to one another through the static LevelBase::chatNumber: one
 * advances it and the next goes on from where it stands, so a scenario sets it before the panel
 * starts. NarrationTest supplies the level and portrait dialogue, PhoneTest adds an open phone,
 * and PhoneSendPanelTest repeats one scenario over several message counts. Many waits come in
 * pairs, stopping just before and just after a delay ends, so changing a duration means changing
 * both.
 */
#include <gtest/gtest.h>

#include "engine/render/Renderer.h"
#include "engine/ui/ContentSizeFitter.h"
#include "levelengine/Asides.h"
#include "levelengine/DormitoryChat.h"
#include "levelengine/Phone.h"
#include "levelengine/PhoneIdioms.h"
#include "levelengine/SetPaintingChat.h"
#include "tests/levelengine/LevelEngineFixture.h"
#include "tests/support/OnScreen.h"

namespace tessaly::testing {
namespace {

// The level stays null until a test opens it, through StartChat or by calling OpenLevel itself.
// LoadPrefab and LoadAside are called on it, so that must come first.
class NarrationTest : public LevelEngineTest {
protected:
    SetPaintingChat* StartChat(int first) {
        level = OpenLevel("L50", 50);
        SetPaintingChat* chat = level->LoadPrefab(setPainting, "SetPaintingChat");
        LevelBase::chatNumber = first;
        chat->Init();
        Wait(0.2);
        return chat;
    }
    FixtureLevel* level = nullptr;
    Ref<SetPaintingChat> setPainting;
};

TEST_F(NarrationTest, HideAsideInTheBottomPanelContinuesThePortraitDialogue) {
    SetPaintingChat* chat = StartChat(1000);
    Ref<BottomAside> bottom;
    for (bool isAdd : {true, false}) {
        SCOPED_TRACE(isAdd ? "recording" : "isAdd cleared");
        const size_t recordBefore = chat->activeChatRecord.size();
        LevelBase::chatNumber = 1020;
        BottomAside* aside = level->LoadAside(bottom, "BottomAside");
        // The flag must be set before InitAside. Left true, a run adds one entry to the dialogue's
        // record; cleared, it adds none.
        aside->isAdd = isAdd;
        aside->InitAside();
        EXPECT_TRUE(aside->mask->RaycastTarget());
        EXPECT_EQ(aside->asideText->GetText(), "The kettle hums quietly.");
        EXPECT_FALSE(aside->clickAside->RaycastTarget());
        // The box takes taps once its line has faded in, after 1 s. A tap before that would be
        // lost.
        Wait(1.05);
        ASSERT_TRUE(aside->clickAside->RaycastTarget());
        Tap(aside->clickAside->GetGameObject());
        EXPECT_EQ(LevelBase::chatNumber, 1021);
        // The number moves at the tap, but the old words stay until they have faded out. The new
        // ones are in place half a second later.
        EXPECT_EQ(aside->asideText->GetText(), "The kettle hums quietly.");  // fading out
        Wait(0.5);
        EXPECT_EQ(aside->asideText->GetText(), "Then it falls asleep.");
        Wait(1.0);
        ASSERT_TRUE(aside->clickAside->RaycastTarget());
        Tap(aside->clickAside->GetGameObject());  // "HideAside"
        // Closing takes about 1 s: the number still reads 1021 at 0.9 s and has become 1022 at
        // 1.05 s.
        Wait(0.9);
        EXPECT_EQ(LevelBase::chatNumber, 1021);
        Wait(0.15);
        EXPECT_EQ(LevelBase::chatNumber, 1022);
        EXPECT_EQ(chat->texts[0]->GetText(), "Back in the kitchen.");
        EXPECT_EQ(chat->activeChatRecord.size(), recordBefore + (isAdd ? 1 : 0));
        // Closing sets the flag back to true, so clearing it holds for one run and has to be
        // repeated for the next.
        EXPECT_TRUE(aside->isAdd);
        EXPECT_FALSE(aside->mask->RaycastTarget());
        EXPECT_FALSE(aside->bottomAside->GetGameObject()->ActiveSelf());
    }
}

TEST_F(NarrationTest, PanelsCopeWithAPortraitDialogueThatIsGone) {
    SetPaintingChat* chat = StartChat(1000);
    Ref<BottomAside> bottom;
    Ref<CenterAside> centre;
    LevelBase::chatNumber = 1005;  // a line with a choice group
    BottomAside* aside = level->LoadAside(bottom, "BottomAside");
    CenterAside* middle = level->LoadAside(centre, "CenterAside");
    GameObject::Destroy(chat->GetGameObject());
    Frames(1);
    EXPECT_FALSE(SetPaintingChat::instance);  // the weak handle reads null
    aside->InitAside();
    middle->InitAside(true);
    // The box takes taps after 1 s; from 2 s the centre panel over it would take them.
    Wait(1.1);
    Tap(aside->clickAside->GetGameObject());  // hands the group to a dialogue that is gone
    aside->HideAside(true);
    middle->HideAside(true);
    Wait(1.5);
    EXPECT_FALSE(aside->mask->RaycastTarget());
    // With no dialogue left to continue, nothing advances the number.
    EXPECT_EQ(LevelBase::chatNumber, 1005);
}

// The panel does not carry out an id it leaves to the level. It closes first and then raises
// afterChat, so a handler finds the mask already released.
TEST_F(NarrationTest, AnOperationLineInTheBottomPanelRaisesAfterChatOnceFadedOut) {
    StartChat(1000);
    Ref<BottomAside> bottom;
    LevelBase::chatNumber = 1010;  // "AddChatNumber3"
    BottomAside* aside = level->LoadAside(bottom, "BottomAside");
    int raised = 0;
    // Subscribed before the panel starts, so no raise can be missed.
    aside->afterChat.Add([&] { ++raised; });
    aside->InitAside();
    Wait(1.05);
    Tap(aside->clickAside->GetGameObject());
    Wait(0.9);
    EXPECT_EQ(raised, 0);
    Wait(0.15);
    EXPECT_EQ(raised, 1);
    EXPECT_FALSE(aside->mask->RaycastTarget());
}

TEST_F(NarrationTest, TheCentrePanelCatchesTapsTwoSecondsAfterItsStart) {
    StartChat(1000);
    Ref<CenterAside> centre;
    LevelBase::chatNumber = 1020;
    CenterAside* aside = level->LoadAside(centre, "CenterAside");
    aside->InitAside(false);
    Wait(1.5);
    EXPECT_NEAR(aside->asideText->GetColor().a, 0.5f, 0.05f) << "the line fades in its 2nd second";
    Wait(0.4);  // 1.9 s
    EXPECT_FALSE(aside->centerAside->RaycastTarget());
    Wait(0.2);  // 2.1 s
    EXPECT_TRUE(aside->centerAside->RaycastTarget());
    EXPECT_FLOAT_EQ(aside->asideText->GetColor().a, 1);
}

// This panel is closed by making it transparent, not by deactivating it. Its raycast flag must
// therefore go off too, or an invisible panel would go on taking the taps meant for what lies
// beneath.
TEST_F(NarrationTest, TheCentrePanelStaysActiveAndTransparentWhenClosed) {
    SetPaintingChat* chat = StartChat(1000);
    Ref<CenterAside> centre;
    for (int opening = 0; opening < 2; ++opening) {
        LevelBase::chatNumber = 1020;
        CenterAside* aside = level->LoadAside(centre, "CenterAside");
        // The first opening passes true, which clears the dialogue's record; the second passes
        // false. Both must close the same way.
        aside->InitAside(opening == 0);
        Wait(1.05);
        EXPECT_EQ(aside->asideText->GetText(), "The kettle hums quietly.");
        if (opening == 0) {
            EXPECT_TRUE(chat->activeChatRecord.empty());  // recorded, then cleared
        }
        Wait(2.0);
        ASSERT_TRUE(aside->centerAside->RaycastTarget());
        Tap(aside->centerAside->GetGameObject());
        Wait(1.6);
        Tap(aside->centerAside->GetGameObject());  // "HideAside"
        Wait(1.1);
        EXPECT_TRUE(aside->GetGameObject()->ActiveInHierarchy());
        EXPECT_FLOAT_EQ(aside->centerAside->GetColor().a, 0);
        EXPECT_FALSE(aside->centerAside->RaycastTarget());
        EXPECT_EQ(LevelBase::chatNumber, 1022);
    }
}

// An id of -1 does not end the opening when its line appears, but at the tap after it. That tap
// raises changBG, advances the number to 1204 and disables the button, so further taps cannot
// raise the event again.
TEST_F(NarrationTest, TheDormitoryOpeningEndsAtTheTapAfterItsMinusOneLine) {
    level = OpenLevel("L50", 50);
    Ref<DormitoryChat> dormitory;
    LevelBase::chatNumber = 1200;
    DormitoryChat* dorm = level->LoadPrefab(dormitory, "DormitoryChat");
    int changes = 0;
    dorm->changBG.Add([&] { ++changes; });
    // There is no Init call here: the panel reads the chat number in its first frame, which is why
    // the number is set before it is loaded.
    Frames(1);  // it shows its first line when it starts
    EXPECT_EQ(dorm->chatText[0]->GetText(), "Dorm: who snores?");
    Wait(0.3);
    EXPECT_FLOAT_EQ(dorm->chatBG[0]->LocalScale().x, 1);
    Tap(dorm->btn_Click->GetGameObject());  // 1201, speaker 0 again: pops in place
    // With the same speaker the same bubble is used again. When the speaker changes, the old
    // bubble shrinks to scale 0 and the new one grows to 1.
    EXPECT_EQ(dorm->currentChat.Get(), dorm->chatBG[0].Get());
    Wait(0.3);
    Tap(dorm->btn_Click->GetGameObject());  // 1202, speaker 2
    Wait(0.3);
    EXPECT_EQ(dorm->currentChat.Get(), dorm->chatBG[2].Get());
    EXPECT_FLOAT_EQ(dorm->chatBG[0]->LocalScale().x, 0);
    EXPECT_FLOAT_EQ(dorm->chatBG[2]->LocalScale().x, 1);
    Tap(dorm->btn_Click->GetGameObject());  // 1203 with "-1", shown like any other
    EXPECT_EQ(dorm->chatText[2]->GetText(), "Lights out.");
    EXPECT_EQ(changes, 0);
    Tap(dorm->btn_Click->GetGameObject());
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(LevelBase::chatNumber, 1204);
    EXPECT_FALSE(dorm->btn_Click->Enabled());
    Tap(dorm->btn_Click->GetGameObject());
    EXPECT_EQ(changes, 1);
    SetPaintingChat* chat = level->LoadPrefab(setPainting, "SetPaintingChat");
    // Init shows the line at the number as it stands. The opening had to leave it on 1204 for this
    // line to be the next one.
    chat->Init();
    EXPECT_EQ(chat->texts[0]->GetText(), "The next morning.");
}

// The phone handle is filled by OpenPhone, which must run before PixelsBesideThePhone reads it.
class PhoneTest : public NarrationTest {
protected:
    Phone* OpenPhone(int first) {
        level = OpenLevel("L50", 50);
        Phone* p = level->LoadPrefab(phone, "Phone");
        // The other party's bubble box at a fixed 300 x 100.
        RectTransform& box = p->phoneChats[0]->GetChild(1)->Transform();
        // The fitter goes off first, or it would size the box to its text again. With 300 x 100
        // fixed, the typing time is 300 * 100 / 60000 = 0.5 s whatever the line says, and the
        // tests' waits rest on that.
        box.GetComponent<ContentSizeFitter>()->SetEnabled(false);
        box.SetSizeDelta({300, 100});
        LevelBase::chatNumber = first;
        p->Init();
        return p;
    }
    // How many pixels left of the phone, over its height, are drawn in this colour now.
    int PixelsBesideThePhone(Renderer& renderer, Color colour) {
        UiSystem::UpdateLayout();
        UiSystem::DrawFrame(renderer);
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        EXPECT_TRUE(renderer.ReadPixels(rgba, w, h));
        const Rect body = ScreenRectOf(phone->Transform());
        int count = 0;
        // The phone's height is clipped to the picture, so no index falls outside the buffer. The
        // columns stop one short of the phone's left edge, which keeps blended edge pixels out of
        // the count.
        for (int y = std::max(0, static_cast<int>(body.yMin()));
             y < std::min(h, static_cast<int>(body.yMax())); ++y)
            for (int x = 0; x < static_cast<int>(body.xMin()) - 1; ++x) {
                // Screen y counts up from the bottom, while the buffer's first row is the top. In
                // a picture 1334 high, y 0 is row 1333. Each pixel takes four bytes.
                const size_t i = (static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w) +
                                  static_cast<size_t>(x)) *
                                 4;
                count += Color::Bytes(rgba[i], rgba[i + 1], rgba[i + 2]) == colour;
            }
        return count;
    }
    Ref<Phone> phone;
};

// A reply goes through four steps: it types, pops, and about a second later the player's line is
// offered; sending that starts the wait for the next reply. The left record holds the other
// party's bubbles and the right one the player's.
TEST_F(PhoneTest, TheOtherPartyTypesForHeightTimesWidthOverSixtyThousandSeconds) {
    EXPECT_DOUBLE_EQ(Phone::TypingDelay(300, 100), 0.5);
    Phone* p = OpenPhone(1100);
    int chats = 0;
    p->afterChat.Add([&] { ++chats; });
    p->AutoReply();
    ASSERT_EQ(p->leftActiveChatRecord.size(), 1u);
    // In a bubble, child 1 is the box that grows from scale 0 and child 2 is the typing sign shown
    // until then.
    GameObject* bubble = p->leftActiveChatRecord.front()->GetGameObject();
    Wait(0.45);
    EXPECT_TRUE(bubble->Child(2)->ActiveSelf());  // still typing
    EXPECT_FLOAT_EQ(bubble->Child(1)->Transform().LocalScale().x, 0);
    Wait(0.1);
    EXPECT_FALSE(bubble->Child(2)->ActiveSelf());
    Wait(0.1);
    EXPECT_FLOAT_EQ(bubble->Child(1)->Transform().LocalScale().x, 1);
    EXPECT_TRUE(p->activeBtn.empty());
    Wait(1.0);  // 1 s after the pop, the player's line waits to be sent
    ASSERT_EQ(p->activeBtn.size(), 1u);
    GameObject* message = p->activeBtn.front()->GetGameObject();
    EXPECT_EQ(message->Child(0)->GetComponent<Text>()->GetText(), "On my way.");
    // Press works the button without the pointer, so it does not matter where the message lies on
    // the screen. The checks that follow read what it did before another frame is stepped.
    message->GetComponent<Button>()->Press();
    EXPECT_EQ(p->rightActiveChatRecord.size(), 1u);
    EXPECT_TRUE(p->activeBtn.empty());
    EXPECT_TRUE(p->waitingBG->ActiveSelf());
    Wait(0.95);
    EXPECT_EQ(p->leftActiveChatRecord.size(), 1u);
    Wait(0.1);  // intervalTime 1: the reply arrives, and types again
    EXPECT_EQ(p->leftActiveChatRecord.size(), 2u);
    EXPECT_EQ(chats, 0);
    // The reply arrived about 0.05 s ago and types for 0.5 s, so another 0.6 s is enough for it to
    // pop and raise the event.
    Wait(0.6);  // line 1102 carries an operation id: afterChat once it popped
    EXPECT_EQ(chats, 1);
    EXPECT_EQ(LevelBase::chatNumber, 1102);
}

// On the chat screen the contact list has slid aside past the phone's left edge (the phone is
// narrower than the screen): nothing of it shows beside the phone.
TEST_F(PhoneTest, TheContactListSlidAsideDoesNotShowBesideThePhone) {
    auto renderer = CreateOffscreenRenderer(750, 1334);
    ASSERT_NE(renderer, nullptr);
    Phone* p = OpenPhone(1100);
    Wait(0.3);
    p->ClickEnterChatScreen("Role1", "");
    Wait(0.6);
    // Both preconditions matter. Without room beside the phone, or with the list wholly off the
    // screen, a count of zero red pixels would prove nothing.
    ASSERT_GT(ScreenRectOf(p->Transform()).xMin(), 20) << "room beside the phone";
    ASSERT_GT(SharedArea(ScreenRectOf(*p->chatDesk), ScreenRect()), 0)
        << "the list still lies partly on the screen";
    // The list is painted in one plain colour, so that any part of it drawn beside the phone can
    // be counted by exact match.
    p->chatDesk->GetComponent<Image>()->SetColor(Color::Red());
    EXPECT_EQ(PixelsBesideThePhone(*renderer, Color::Red()), 0);
}

// A tappable message holds its text inside its border with room all round, on one line or on
// several: every line stands in the text's box, and the lines keep clear of the message's edges.
TEST_F(PhoneTest, AMessageHoldsItsTextInsideItsBorder) {
    Phone* p = OpenPhone(1100);
    Wait(0.3);
    for (const char* text :
         {"On my way.", "Leo! Ms. Quill is HERE. Right next to the cake and looking at it!",
          "A message long enough to need three lines in the send field: it goes on about the "
          "cake, the candles, the balloons and the party."}) {
        SCOPED_TRACE(text);
        // RefreshMessage adds a message to those already offered, so the one under test is the
        // last in activeBtn.
        p->RefreshMessage(text, 0, "");
        Frames(1);
        RectTransform& message = *p->activeBtn.back();
        Text* label = message.GetChild(0)->GetComponent<Text>();
        const TextLayoutResult lines = label->CurrentLayout();
        const Rect box = ScreenRectOf(label->Transform());
        EXPECT_LE(lines.Height(), box.height + 0.5f) << "every line shows";
        EXPECT_LE(lines.width, box.width + 0.5f);
        // The text's lines, centred in its box's height and starting at its left.
        const Rect ink{box.xMin(), box.center().y - lines.Height() / 2, lines.width,
                       lines.Height()};
        const Rect border = ScreenRectOf(message);
        // The room is taken off both sides, so the inner rectangle is 28 smaller than the border
        // each way: a message 300 wide leaves 272 for its text.
        constexpr float kRoom = 14;
        const Rect inner{border.xMin() + kRoom, border.yMin() + kRoom, border.width - 2 * kRoom,
                         border.height - 2 * kRoom};
        EXPECT_TRUE(Inside(ink, inner))
            << "lines " << ink.xMin() << ".." << ink.xMax() << " x " << ink.yMin() << ".."
            << ink.yMax() << " in a message " << border.xMin() << ".." << border.xMax() << " x "
            << border.yMin() << ".." << border.yMax();
    }
}

// However many messages the player is offered (a choice group has up to nine rows), the send
// panel holds them one under the other inside the phone, collapsed or expanded, and the
// conversation's newest line stays in view above them.
struct SendPanelCase {
    // The total offered, counting the one the conversation itself brings. A value of 5 means four
    // more are added by hand.
    int messages;
    // Whether the send panel is opened with ShowMessage before the conversation starts.
    bool expanded;
};

class PhoneSendPanelTest : public PhoneTest, public ::testing::WithParamInterface<SendPanelCase> {};

TEST_P(PhoneSendPanelTest, HoldsEveryMessageAndLeavesTheNewestLineInView) {
    const SendPanelCase c = GetParam();
    Phone* p = OpenPhone(1100);
    ShowPhoneChatScreen(*p, 0);
    if (c.expanded) p->ShowMessage();
    p->AutoReply();
    Wait(1.6);  // the reply popped; a second later the player's line waits to be sent
    ASSERT_EQ(p->activeBtn.size(), 1u);
    // Counting starts at 1 because the player's line from the conversation is already there.
    for (int i = 1; i < c.messages; ++i) p->RefreshMessage("Another answer.", 0, "");
    Wait(0.2);
    const Rect phoneRect = ScreenRectOf(p->Transform());
    const Rect panel = ScreenRectOf(*p->sendMessageField);
    EXPECT_TRUE(Inside(panel, phoneRect)) << "the panel stays on the phone";
    // Holds the previous message's rectangle. It is empty for the first one, which has no
    // neighbour to compare with.
    Rect above{};
    for (size_t i = 0; i < p->activeBtn.size(); ++i) {
        const Rect m = ScreenRectOf(*p->activeBtn[i]);
        EXPECT_TRUE(Inside(m, panel)) << "message " << i << " in the panel";
        if (i > 0) {
            EXPECT_EQ(SharedArea(m, above), 0) << "message " << i << " under the one above";
        }
        above = m;
    }
    // The bubble's box, child 1, is measured rather than the whole bubble object, because the box
    // is what the player reads.
    const Rect newest =
        ScreenRectOf(p->leftActiveChatRecord.back()->GetGameObject()->Child(1)->Transform());
    EXPECT_TRUE(Inside(newest, ScreenRectOf(p->chatRecord->Transform()))) << "in the record";
    EXPECT_EQ(SharedArea(newest, panel), 0) << "not under the messages";
}

INSTANTIATE_TEST_SUITE_P(Counts, PhoneSendPanelTest,
                         ::testing::Values(SendPanelCase{1, false}, SendPanelCase{3, false},
                                           SendPanelCase{5, false}, SendPanelCase{9, false},
                                           SendPanelCase{5, true}),
                         [](const auto& info) {
                             // Test names must be unique and made of letters, digits or
                             // underscores. The count 5 occurs twice, so the state is part of the
                             // name, as in 5Collapsed and 5Expanded.
                             return std::to_string(info.param.messages) +
                                    (info.param.expanded ? "Expanded" : "Collapsed");
                         });

// Contacts take choice rows in the order listed, starting at choiceNumber: contact 1 gets L50C10
// and contact 3 gets L50C11, which leaves the number at 12. Contacts not listed are hidden.
TEST_F(PhoneTest, TheContactListBindsListedContactsToChoiceRowsInOrder) {
    Phone* p = OpenPhone(1100);
    LevelBase::choiceNumber = 10;
    p->InitRoleList({1, 3}, true);
    EXPECT_EQ(LevelBase::choiceNumber, 12);
    EXPECT_FALSE(p->RoleList[0]->ActiveSelf());
    EXPECT_TRUE(p->RoleList[1]->ActiveSelf());
    EXPECT_FALSE(p->RoleList[2]->ActiveSelf());
    EXPECT_TRUE(p->RoleList[3]->ActiveSelf());
    EXPECT_EQ(p->RoleList[3]->GetComponentInChildren<Text>()->GetText(), "Speaker 3")
        << "a listed contact shows its name";
    EXPECT_EQ(systemButton->currentChoices.Count(), 2u);
    EXPECT_FALSE(systemButton->isChoice);  // the list does not arm the hint itself
    // Choosing a contact saves its row, jumps to that row's line and offers the message. It also
    // takes the handlers off the rest of the list, so one listing allows one choice.
    p->RoleList[1]->GetComponent<Button>()->Press();
    EXPECT_EQ(Saved(AppConst::GameInfoFile, "L50C10"), "True");
    EXPECT_EQ(LevelBase::chatNumber, 1030);
    EXPECT_EQ(p->roleName->GetText(), "Speaker 1");
    ASSERT_EQ(p->activeBtn.size(), 1u);
    EXPECT_EQ(p->activeBtn.front()->GetChild(0)->GetComponent<Text>()->GetText(),
              "A lullaby it is.");
    EXPECT_TRUE(p->RoleList[3]->GetComponent<Button>()->onClick.Empty());  // the list is locked
}

TEST_F(PhoneTest, ThePhoneListsNineContactsEachWithItsHead) {
    Phone* p = OpenPhone(1100);
    ASSERT_GE(p->RoleList.size(), 9u) << "Level11 lists contact 8";
    for (size_t j = 0; j < p->RoleList.size(); ++j) {
        GameObject* head = p->RoleList[j]->Find("Head");
        ASSERT_NE(head, nullptr) << j;
        const Sprite* picture = head->GetComponent<Image>()->GetSprite().get();
        ASSERT_NE(picture, nullptr) << j;
        // The fixture makes a picture for any name asked for, so a wrong head would still load.
        // The name is what shows that contact 8, say, has Role8Head.
        EXPECT_EQ(picture->Name(), "Role" + std::to_string(j) + "Head");
    }
}

// A conversation taller than its record: the newest bubble stands in view at the bottom, the
// first ones have scrolled out above it.
TEST_F(PhoneTest, TheNewestBubbleStaysInViewWhenTheConversationOutgrowsTheRecord) {
    Phone* p = OpenPhone(1100);
    Wait(0.3);  // slid in
    for (int i = 0; i < 9; ++i) p->AddChat("One more message.", 0, "");
    Wait(0.3);  // the scroll, well before the follow-up of the first message
    ASSERT_EQ(p->rightActiveChatRecord.size(), 9u);
    const Rect record = ScreenRectOf(p->chatRecord->Transform());
    const Rect newest =
        ScreenRectOf(p->rightActiveChatRecord.back()->GetGameObject()->Child(1)->Transform());
    EXPECT_TRUE(Inside(newest, record)) << "the newest message in view";
    const Rect first =
        ScreenRectOf(p->rightActiveChatRecord.front()->GetGameObject()->Child(1)->Transform());
    // No shared area means the first box is wholly outside the record, not just partly cut off.
    EXPECT_EQ(SharedArea(first, record), 0) << "the first one scrolled away";
}

// Expanding raises the input field, shortens the record and swaps which of the two buttons takes
// taps. ClearRecord has to bring the panel back to its collapsed state as well as empty the
// conversation.
TEST_F(PhoneTest, TheMessagePanelNotesAndClearing) {
    Phone* p = OpenPhone(1100);
    p->ShowMessage();
    EXPECT_TRUE(p->isShowMessage);
    EXPECT_EQ(p->inputField->AnchoredPosition(), Vector2(0, 370));
    EXPECT_EQ(p->chatRecord->Transform().SizeDelta(), Vector2(667, 540));
    EXPECT_TRUE(p->closeMessage->RaycastTarget());
    EXPECT_FALSE(p->showMessage->RaycastTarget());
    // Gives the conversation a bubble still typing, so that clearing is tested on one that has not
    // popped yet.
    p->AutoReply();
    p->PhoneNote("L50W1014");
    ASSERT_GT(p->chatContent->ChildCount(), 1u);
    GameObject* note = p->chatContent->GetChild(p->chatContent->ChildCount() - 1)->GetGameObject();
    EXPECT_EQ(note->Name(), "LeaveNote(Clone)");
    EXPECT_EQ(note->Child(0)->GetComponent<Text>()->GetText(), "Landed after the skip.");
    EXPECT_FLOAT_EQ(note->Transform().AnchoredPosition().y, -46 - 120);
    // Bubbles and notes are cleared differently: a bubble goes to the inactive pool for reuse, a
    // note is destroyed. The handle is taken beforehand so that it can be seen to read null once a
    // frame has passed.
    Ref<GameObject> noteRef = note;
    p->ClearRecord();
    Frames(1);
    EXPECT_FALSE(p->isShowMessage);
    EXPECT_EQ(p->inputField->AnchoredPosition(), Vector2(0, 93));
    EXPECT_TRUE(p->leftActiveChatRecord.empty());
    ASSERT_EQ(p->leftInActiveChatRecord.size(), 1u);
    GameObject* pooled = p->leftInActiveChatRecord.front()->GetGameObject();
    // A pooled bubble must look unused, with its typing sign on and its box at scale 0, or its
    // next reply would appear without typing.
    EXPECT_TRUE(pooled->Child(2)->ActiveSelf());  // typing sign back
    EXPECT_FLOAT_EQ(pooled->Child(1)->Transform().LocalScale().x, 0);
    EXPECT_FLOAT_EQ(p->chatContent->Size().y, 0);
    EXPECT_FALSE(noteRef);  // an emptied conversation keeps no notes
}

// Here the phone arms the hint itself, unlike the contact list. Once one answer is sent the rest
// are no longer valid, so the hint's choices must be emptied with it.
TEST_F(PhoneTest, PhoneChoicesArmTheHintAtOnceAndSendingEmptiesIt) {
    Phone* p = OpenPhone(1005);
    p->RefreshChatInfo();
    p->ShowChoice();
    EXPECT_TRUE(systemButton->isChoice);
    EXPECT_EQ(p->activeBtn.size(), 3u);
    EXPECT_EQ(systemButton->currentChoices.Count(), 3u);
    // The second message is the row after L50C10, so L50C11 is saved and the number jumps to that
    // row's goto line, 1031.
    p->activeBtn[1]->GetComponent<Button>()->Press();
    EXPECT_TRUE(systemButton->currentChoices.Empty());
    EXPECT_EQ(LevelBase::chatNumber, 1031);
    EXPECT_EQ(Saved(AppConst::GameInfoFile, "L50C11"), "True");
}

}  // namespace
}  // namespace tessaly::testing
