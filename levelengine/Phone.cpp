/*
 * Runs a chat on a phone screen, from the contact list to the last reply. Tapping a contact enters
 * the chat and offers a message button; AddChat turns the sent message into a right bubble and,
 * after a delay, leads on to AutoReply, the next message or choices. chatNumber is the current
 * line, and RefreshChatInfo is called after it changes and before posID and chatTxt are read.
 * Bubbles and message buttons are pooled, and the content's height decides where the next bubble
 * goes. Init or ClearRecord must run before TakeBubble, which uses the maps they fill.
 */
#include "levelengine/Phone.h"

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/LayoutRebuilder.h"
#include "framework/AppConst.h"
#include "framework/Extension.h"
#include "framework/GameDataManager.h"
#include "framework/LanguageManager.h"
#include "framework/MyUtility.h"
#include "framework/SoundManager.h"
#include "framework/WindowManager.h"
#include "levelengine/ChoicePanelBase.h"
#include "levelengine/Timing.h"
#include "screens/SystemButton.h"

namespace tessaly {

namespace {

// The same 667 is written out in ClickEnterChatScreen, ShowMessage and CloseMessage, so a new
// width has to be changed there too.
constexpr float kContentWidth = 667;

// Reads back the mark that SelectTarget and AddChat store as "True" under the choice ID.
bool IsTaken(const std::string& choiceID) {
    return Extension::ToBool(
        GameDataManager::GetSerializeData(AppConst::GameInfoFile, choiceID, ""));
}

std::string Cell(const DataRow& row, size_t i) {
    return i < row.size() ? row[i] : std::string();
}

// The text may sit on the child itself or on that child's first child. The result is null when
// neither has one, and callers then leave the label alone.
Text* TextOfChild(GameObject& go, size_t child) {
    if (go.ChildCount() <= child) return nullptr;
    GameObject* c = go.Child(child);
    if (auto* t = c->GetComponent<Text>()) return t;
    return c->ChildCount() > 0 ? c->Child(0)->GetComponent<Text>() : nullptr;
}

}  // namespace

void Phone::Describe(TypeBuilder<Phone>& t) {
    t.Field("chatDesk", &Phone::chatDesk)
        .Field("RoleList", &Phone::RoleList)
        .Field("chatScreen", &Phone::chatScreen)
        .Field("roleName", &Phone::roleName)
        .Field("chatRecord", &Phone::chatRecord)
        .Field("closeMessage", &Phone::closeMessage)
        .Field("chatContent", &Phone::chatContent)
        .Field("phoneChats", &Phone::phoneChats)
        .Field("inputField", &Phone::inputField)
        .Field("showMessage", &Phone::showMessage)
        .Field("waitingBG", &Phone::waitingBG)
        .Field("sendMessageField", &Phone::sendMessageField)
        .Field("message", &Phone::message)
        .Field("intervalTime", &Phone::intervalTime);
    t.Method("Init", &Phone::Init)
        .Method("Close", &Phone::Close)
        .Method("AutoReply", &Phone::AutoReply)
        .Method("ShowChoice", &Phone::ShowChoice)
        .Method("ShowMessage", &Phone::ShowMessage)
        .Method("CloseMessage", &Phone::CloseMessage)
        .Method("ClearRecord", &Phone::ClearRecord)
        .Method("PhoneNote", &Phone::PhoneNote)
        .Method("AddLeaveNote", &Phone::AddLeaveNote);
}

// Index 0 is the left side and 1 the right, the same numbers TakeBubble takes. The entries point
// at this object's own members, so filling them again changes nothing.
void Phone::FillSideMaps() {
    allActiveChatRecord[0] = &leftActiveChatRecord;
    allActiveChatRecord[1] = &rightActiveChatRecord;
    allInActiveChatRecord[0] = &leftInActiveChatRecord;
    allInActiveChatRecord[1] = &rightInActiveChatRecord;
}

SystemButton* Phone::FloatingButton() {
    if (!systemButton)
        systemButton = WindowManager::Instance()->GetWindow<SystemButton>(WindowName::SystemButton);
    return systemButton.Get();
}

float Phone::ContentHeight() const {
    RectTransform* content = chatContent.Get();
    return content ? content->Size().y : 0;
}

void Phone::SetContentHeight(float height) {
    if (RectTransform* content = chatContent.Get()) {
        content->SetSizeWithCurrentAnchors(Axis::Horizontal, kContentWidth);
        content->SetSizeWithCurrentAnchors(Axis::Vertical, height);
    }
}

// Tells how far the message panel's top rises over the record's bottom, in the record's own units.
// With a record 540 high that spans world y 100 to 370, one unit is 0.5; a panel top at 150 gives
// (150 - 100) / 0.5 = 100. A top below the record's bottom gives 0.
float Phone::MessagesOverRecord() {
    RectTransform* field = sendMessageField.Get();
    Image* record = chatRecord.Get();
    if (!field || !record || !field->GetGameObject()->ActiveInHierarchy()) return 0;
    // Messages may just have been added, and the corners would still be those of the old layout.
    LayoutRebuilder::ForceRebuildLayoutImmediate(*field);
    Vector2 panel[4], view[4];
    field->GetWorldCorners(panel);
    record->Transform().GetWorldCorners(view);
    const float height = record->Transform().Size().y;
    if (height <= 0 || view[1].y <= view[0].y) return 0;
    const float perUnit = (view[1].y - view[0].y) / height;
    return std::max(0.0f, (panel[1].y - view[0].y) / perUnit);
}

void Phone::ScrollToBottom() {
    RectTransform* content = chatContent.Get();
    if (!content) return;
    // Messages that reach up over the record lift the conversation, so its newest line stays
    // in view above them; otherwise the conversation stands on the record's bottom.
    const float bottom = MessagesOverRecord();
    if (content->AnchoredPosition().y != bottom) Owned(TweenMoveY(*content, bottom, 0.1), this);
}

// --- showing and hiding ---

void Phone::Init() {
    FillSideMaps();
    RectTransform& rt = Transform();
    // Taken on the first call only: after a Close the phone stands at kHiddenY, and reading it
    // then would make the hidden place the rest position.
    if (!m_HasRestPosition) {
        m_RestPosition = rt.AnchoredPosition();
        m_HasRestPosition = true;
    }
    GetGameObject()->SetActive(true);
    rt.SetAnchoredPosition({m_RestPosition.x, kHiddenY});
    Owned(TweenMoveY(rt, m_RestPosition.y, 0.2).SetEase(Ease::OutBack), this);
}

void Phone::Close() {
    // The record is cleared once the phone has slid away, so the conversation does not vanish in
    // view.
    Owned(TweenMoveY(Transform(), kHiddenY, 0.2).SetEase(Ease::OutBack), this).OnComplete([this] {
        ClearRecord();
    });
}

// --- contacts ---

void Phone::InitRoleList(const std::vector<int>& activeID, bool isChoices) {
    SystemButton* sb = FloatingButton();
    size_t next = 0;
    // One pass over both lists, so activeID must be ascending without duplicates: with {2, 0}
    // contact 2 is shown and 0 is never reached. A contact that is shown takes the next choice
    // number; from choiceNumber 1, {0, 2} gives contact 0 the ID ending in C1 and contact 2 the
    // one ending in C2.
    for (size_t j = 0; j < RoleList.size() && next < activeID.size(); ++j) {
        if (activeID[next] != static_cast<int>(j)) continue;
        ++next;
        GameObject* contact = RoleList[j].Get();
        if (!contact) continue;
        const std::string choiceID = m_LevelName + "C" + std::to_string(choiceNumber);
        auto* image = contact->GetComponent<Image>();
        if (image && IsTaken(choiceID)) image->SetColor(ChoicePanelBase::TakenTint());
        if (isChoices && sb)
            sb->currentChoices.Add(image,
                                   Cell(GameDataManager::GetData(DataFile::Choice, choiceID), 1));
        contact->SetActive(true);
        const std::string nameID = "Role" + std::to_string(j);
        // The contact shows its name key's text (the template holds only a placeholder).
        if (auto* label = contact->GetComponentInChildren<Text>())
            label->SetText(LanguageManager::Instance()->GetLanguage(nameID));
        if (auto* button = contact->GetComponent<Button>()) {
            button->onClick.RemoveAllListeners();
            Ref<Phone> self(this);
            button->onClick.AddListener([self, nameID, choiceID] {
                if (Phone* p = self.Get()) p->SelectTarget(nameID, choiceID);
            });
            btnList.push_back(button);
        }
        ++choiceNumber;
        RefreshChatInfo();
    }
}

void Phone::SelectTarget(const std::string& nameID, const std::string& choiceID) {
    GameDataManager::SetSerializeData(AppConst::GameInfoFile, choiceID, "True");
    ClickEnterChatScreen(nameID, choiceID);
}

void Phone::ClickEnterChatScreen(const std::string& nameID, const std::string& choiceID) {
    // The third cell of the choice's row names the line to start from; an empty choiceID keeps
    // chatNumber. This has to come before RefreshMessage, which refreshes the line's data.
    if (!choiceID.empty())
        chatNumber =
            NumberAfter(Cell(GameDataManager::GetData(DataFile::Choice, choiceID), 2), 'W');
    RefreshMessage("", 0, "");
    if (Text* title = roleName.Get())
        title->SetText(LanguageManager::Instance()->GetLanguage(nameID));
    if (RectTransform* desk = chatDesk.Get()) Owned(TweenMoveX(*desk, -667, 0.5), this);
    if (RectTransform* screen = chatScreen.Get()) Owned(TweenMoveX(*screen, 0, 0.5), this);
    // Locks the contact list, so a second tap cannot start another chat over this one.
    for (auto& ref : btnList) {
        if (Button* button = ref.Get()) {
            if (Graphic* g = button->TargetGraphic()) g->SetRaycastTarget(false);
            button->onClick.RemoveAllListeners();
        }
    }
}

// --- messages to send ---

void Phone::RefreshMessage(const std::string& text, int gotoID, const std::string& choiceID) {
    // Offers one message to send. An empty text stands for the current line's chatTxt, and gotoID
    // 0 for staying on the current line.
    RefreshChatInfo();
    if (GameObject* waiting = waitingBG.Get(); waiting && waiting->ActiveSelf())
        waiting->SetActive(false);
    RectTransform* msg = nullptr;
    // Takes the oldest pooled button and drops entries whose object is gone; the model is copied
    // only when the pool has none left.
    while (!msg && !inActiveBtn.empty()) {
        msg = inActiveBtn.front().Get();
        inActiveBtn.pop_front();
    }
    RectTransform* field = sendMessageField.Get();
    if (!msg) {
        RectTransform* model = message.Get();
        if (!model) {
            Log::Error("the phone has no message model", m_LevelName);
            return;
        }
        GameObject* copy = GameObject::Instantiate(model->GetGameObject(),
                                                   field ? field->GetGameObject() : nullptr);
        msg = &copy->Transform();
    }
    GameObject* go = msg->GetGameObject();
    go->SetActive(true);
    if (auto* button = go->GetComponent<Button>()) {
        button->onClick.RemoveAllListeners();
        Ref<Phone> self(this);
        button->onClick.AddListener([self, text, gotoID, choiceID] {
            if (Phone* p = self.Get()) p->AddChat(text, gotoID, choiceID);
        });
    }
    if (Text* label = TextOfChild(*go, 0)) label->SetText(text.empty() ? chatTxt : text);
    if (!choiceID.empty()) {
        auto* image = go->GetComponent<Image>();
        if (SystemButton* sb = FloatingButton())
            sb->currentChoices.Add(image,
                                   Cell(GameDataManager::GetData(DataFile::Choice, choiceID), 1));
        if (image && IsTaken(choiceID)) image->SetColor(ChoicePanelBase::TakenTint());
    }
    if (field && msg->Parent() != field) msg->SetParent(field, false);
    msg->SetLocalScale({1, 1, 1});
    activeBtn.push_back(msg);
    ScrollToBottom();
}

void Phone::ShowChoice() {
    // Offers consecutive choices from chatChoiceID's number until an ID has no row: starting at 4,
    // with rows for C4 and C5 but not C6, two are offered. A gap in the numbering hides the
    // choices after it.
    choiceNumber = NumberAfter(chatChoiceID, 'C');
    while (true) {
        const std::string choiceID = m_LevelName + "C" + std::to_string(choiceNumber);
        const DataRow& row = GameDataManager::GetData(DataFile::Choice, choiceID);
        if (row.empty()) break;
        RefreshMessage(LanguageManager::Instance()->GetLanguage(choiceID),
                       NumberAfter(Cell(row, 2), 'W'), choiceID);
        ++choiceNumber;
    }
    if (SystemButton* sb = FloatingButton()) sb->isChoice = true;
}

// --- the conversation ---

RectTransform* Phone::TakeBubble(int side) {
    // Values other than 1 count as left. Null comes back only when the pool and the model both
    // give nothing.
    side = side == 1 ? 1 : 0;
    auto& pool = *allInActiveChatRecord[side];
    RectTransform* bubble = nullptr;
    while (!bubble && !pool.empty()) {
        bubble = pool.front().Get();
        pool.pop_front();
    }
    RectTransform* content = chatContent.Get();
    if (!bubble) {
        RectTransform* model = static_cast<size_t>(side) < phoneChats.size()
                                   ? phoneChats[static_cast<size_t>(side)].Get()
                                   : nullptr;
        if (!model) {
            Log::Error("the phone has no bubble model for side " + std::to_string(side),
                       m_LevelName);
            return nullptr;
        }
        GameObject* copy = GameObject::Instantiate(model->GetGameObject(),
                                                   content ? content->GetGameObject() : nullptr);
        bubble = &copy->Transform();
    }
    bubble->GetGameObject()->SetActive(true);
    allActiveChatRecord[side]->push_back(bubble);
    if (content) {
        bubble->SetParent(content, false);
        // A reused bubble would otherwise keep its old place among the children, and AddLeaveNote
        // takes the last child for the newest.
        bubble->SetAsLastSibling();
    }
    GameObject* go = bubble->GetGameObject();
    // Set on reuse too, since a pooled bubble may still show another role's head.
    if (go->ChildCount() > 0)
        if (auto* head = go->Child(0)->GetComponent<Image>())
            head->SetSprite(Assets::Find<Sprite>(rolePictureID + "Head"));
    return bubble;
}

void Phone::AddChat(const std::string& text, int gotoID, const std::string& choiceID) {
    SoundManager::Instance()->PlayEffect(SoundName::effect_gameclick);
    MyUtility::Shake();
    if (SystemButton* sb = FloatingButton(); sb && !sb->currentChoices.Empty())
        sb->currentChoices.Clear();
    if (!choiceID.empty())
        GameDataManager::SetSerializeData(AppConst::GameInfoFile, choiceID, "True");
    // Done before the bubble is filled and the follow-up is chosen, because both use the line now
    // current.
    if (gotoID != 0) {
        chatNumber = gotoID;
        RefreshChatInfo();
    }
    // The offered messages go back to the pool, the unpicked ones too. Their tint and listeners
    // are removed here, so a reused button starts white and cannot send its old message.
    for (auto& ref : activeBtn) {
        if (RectTransform* msg = ref.Get()) {
            GameObject* go = msg->GetGameObject();
            if (auto* image = go->GetComponent<Image>()) image->SetColor(Color::White());
            if (auto* button = go->GetComponent<Button>()) button->onClick.RemoveAllListeners();
            go->SetActive(false);
            inActiveBtn.push_back(ref);
        }
    }
    activeBtn.clear();
    if (GameObject* waiting = waitingBG.Get()) waiting->SetActive(true);

    const float before = ContentHeight();
    if (RectTransform* bubble = TakeBubble(1)) {
        GameObject* go = bubble->GetGameObject();
        if (go->ChildCount() > 1)
            if (Text* label = TextOfChild(*go->Child(1), 0))
                label->SetText(text.empty() ? chatTxt : text);
        LayoutRebuilder::ForceRebuildLayoutImmediate(*bubble);
        // The bubble's height is its text box's (child 1), which the layout sizes to the text.
        const float height =
            go->ChildCount() > 1 ? go->Child(1)->Transform().Size().y : bubble->Size().y;
        // The height left by earlier bubbles sets the place. With before 0 and a bubble 80 high, y
        // is 20 and the content becomes 0 + 80 + 20 + 26 = 126; the next bubble then goes to 20 -
        // 126 = -106.
        bubble->SetAnchoredPosition({-115, 20 - before});
        SetContentHeight(before + height + 20 + 26);
        bubble->SetLocalScale({1, 1, 1});
        ScrollToBottom();
    }
    DelayCall(this, intervalTime, [this] {
        // Only one follow-up happens: an operation comes before choices, and choices before the
        // next line. On the next line, posID 0 lets the other side answer by itself, while another
        // value offers a message to send. The conversation stops when RefreshChatInfo returns
        // false.
        if (!chatOperationID.empty()) {
            afterChat.Invoke();
        } else if (!chatChoiceID.empty()) {
            ShowChoice();
        } else {
            ++chatNumber;
            if (!RefreshChatInfo()) return;
            if (posID == 0)
                AutoReply();
            else
                RefreshMessage("", 0, "");
        }
    });
}

void Phone::AutoReply() {
    SoundManager::Instance()->PlayEffect(SoundName::effect_messagenotice);
    MyUtility::Shake();
    if (!RefreshChatInfo()) return;
    const float before = ContentHeight();
    RectTransform* bubble = TakeBubble(posID);
    if (!bubble) return;
    GameObject* go = bubble->GetGameObject();
    GameObject* box = go->ChildCount() > 1 ? go->Child(1) : nullptr;
    if (box)
        if (Text* label = TextOfChild(*box, 0)) label->SetText(chatTxt);
    LayoutRebuilder::ForceRebuildLayoutImmediate(*bubble);
    const Vector2 size = box ? box->Transform().Size() : bubble->Size();
    bubble->SetLocalScale({1, 1, 1});
    bubble->SetAnchoredPosition({115, 20 - before});
    // Reserves a fixed room while the indicator shows. Once the text appears, h - 74 is added,
    // which makes 120 + h - 74 = h + 46 in total, the same 20 + 26 that AddChat adds to its
    // bubble: for h 80, first 120 and then 6 more.
    SetContentHeight(before + 120);

    Ref<GameObject> boxRef = box;
    Ref<GameObject> indicator = go->ChildCount() > 2 ? go->Child(2) : nullptr;
    const float h = size.y;
    Sequence seq = OwnedSequence(this);
    seq.AppendInterval(TypingDelay(size.x, size.y));
    seq.AppendCallback([this, boxRef, indicator, h] {
        if (GameObject* i = indicator.Get()) i->SetActive(false);
        // ClearRecord leaves the box of a left bubble at scale 0, so a reused one grows into view
        // here.
        if (GameObject* b = boxRef.Get()) Owned(TweenScale(b->Transform(), 1.0f, 0.1), this);
        SetContentHeight(ContentHeight() + h - 74);
        ScrollToBottom();
        // Both are read before afterChat runs, so its handlers cannot change which steps follow.
        // Unlike in AddChat, an operation and choices can both happen here.
        const bool hasOperation = !chatOperationID.empty();
        const bool hasChoice = !chatChoiceID.empty();
        if (hasOperation) afterChat.Invoke();
        if (hasChoice) ShowChoice();
        if (hasOperation || hasChoice) return;
        DelayCall(this, 1.0, [this] {
            ++chatNumber;
            if (!RefreshChatInfo()) return;
            if (posID == 0)
                AutoReply();
            else
                RefreshMessage("", 0, "");
        });
    });
}

void Phone::PhoneNote(const std::string& chatID) {
    RectTransform* content = chatContent.Get();
    if (!content) return;
    const float before = ContentHeight();
    GameObject* note = Templates::InstantiateNamed("LeaveNote", content->GetGameObject());
    if (!note) return;
    m_Notes.push_back(note);
    if (Text* label = TextOfChild(*note, 0))
        label->SetText(LanguageManager::Instance()->GetLanguage(chatID));
    RectTransform& rt = note->Transform();
    LayoutRebuilder::ForceRebuildLayoutImmediate(rt);
    // With before 126 the note goes to y -172, and a note 40 high makes the content 126 + 40 + 46
    // = 212.
    rt.SetAnchoredPosition({0, -46 - before});
    SetContentHeight(before + rt.Size().y + 20 + 26);
    rt.SetLocalScale({1, 1, 1});
}

void Phone::AddLeaveNote() {
    RectTransform* content = chatContent.Get();
    if (!content || content->ChildCount() == 0) return;
    GameObject* last = content->GetGameObject()->Child(content->ChildCount() - 1);
    if (last->ChildCount() < 3) return;
    Vector2 box = last->Child(1)->Transform().Size();
    GameObject* noteMark = last->Child(2);
    // Measured from the text box: one of 200 by 80 puts the mark at x -220 and y -(40 + 26) = -66.
    noteMark->Transform().SetAnchoredPosition({-20 - box.x, -(box.y * 0.5f + 26)});
    noteMark->SetActive(true);
}

// --- the message panel ---

void Phone::ShowMessage() {
    // Swaps which image catches taps and makes room below: the bar goes up to 370 and the record
    // shrinks to a height of 540. CloseMessage sets the opposite values, 93 and 825, so the two
    // methods have to be changed together.
    isShowMessage = true;
    if (Image* c = closeMessage.Get()) c->SetRaycastTarget(true);
    if (Image* s = showMessage.Get()) s->SetRaycastTarget(false);
    if (RectTransform* bar = inputField.Get()) bar->SetAnchoredPosition({0, 370});
    if (Image* r = chatRecord.Get()) r->Transform().SetSizeDelta({667, 540});
    if (Image* c = closeMessage.Get()) c->Transform().SetSizeDelta({667, 540});
    ScrollToBottom();
}

void Phone::CloseMessage() {
    // Lets ClearRecord call this whether or not the panel is open.
    if (!isShowMessage) return;
    isShowMessage = false;
    if (Image* s = showMessage.Get()) s->SetRaycastTarget(true);
    if (Image* c = closeMessage.Get()) c->SetRaycastTarget(false);
    if (Image* r = chatRecord.Get()) r->Transform().SetSizeDelta({667, 825});
    if (Image* c = closeMessage.Get()) c->Transform().SetSizeDelta({667, 825});
    if (RectTransform* bar = inputField.Get()) bar->SetAnchoredPosition({0, 93});
    ScrollToBottom();
}

void Phone::ClearRecord() {
    CloseMessage();
    FillSideMaps();
    for (int side = 0; side < 2; ++side) {
        auto& shown = *allActiveChatRecord[side];
        for (auto& ref : shown) {
            RectTransform* bubble = ref.Get();
            if (!bubble) continue;
            GameObject* go = bubble->GetGameObject();
            go->SetActive(false);
            // Left bubbles go back to the state AutoReply starts from, with the indicator shown
            // and the box at scale 0. AddChat shows right bubbles whole, so their box keeps its
            // scale.
            if (side == 0) {
                if (go->ChildCount() > 2) go->Child(2)->SetActive(true);
                if (go->ChildCount() > 1) go->Child(1)->Transform().SetLocalScale({0, 0, 0});
            }
            allInActiveChatRecord[side]->push_back(ref);
        }
        shown.clear();
    }
    // Notes are not pooled: an emptied conversation must not keep them at stale places.
    for (auto& note : m_Notes)
        if (GameObject* n = note.Get()) GameObject::Destroy(n);
    m_Notes.clear();
    // The next bubble is placed from height 0 again.
    SetContentHeight(0);
}

}  // namespace tessaly
