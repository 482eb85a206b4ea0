/*
 * Plays a conversation in speech bubbles that grow and shrink. Start shows the first line and ties
 * the button to ClickTrigger; each tap raises the chat number, loads that line and writes it in
 * its speaker's text, then pops the same bubble again or swaps it for the new speaker's. The
 * speaker's number indexes both chatBG and chatText, so the two lists must be in the same order.
 */
#include "levelengine/DormitoryChat.h"

#include "engine/core/Log.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "framework/MyUtility.h"
#include "framework/SoundManager.h"
#include "levelengine/Timing.h"

namespace tessaly {

void DormitoryChat::Describe(TypeBuilder<DormitoryChat>& t) {
    t.Field("role0Mask", &DormitoryChat::role0Mask)
        .Field("btn_Click", &DormitoryChat::btn_Click)
        .Field("chatBG", &DormitoryChat::chatBG)
        .Field("chatText", &DormitoryChat::chatText);
    t.Method("Init", &DormitoryChat::Init);
}

void DormitoryChat::Start() {
    Init();
    if (Button* button = btn_Click.Get()) {
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([this] {
            ClickTrigger([this] {
                if (!changBG.Empty()) changBG.Invoke();
            });
        });
    }
}

RectTransform* DormitoryChat::BubbleOf(int speaker) const {
    if (speaker < 0 || static_cast<size_t>(speaker) >= chatBG.size()) {
        Log::Error("the dormitory opening has no bubble for speaker " + std::to_string(speaker),
                   m_LevelName);
        return nullptr;
    }
    return chatBG[static_cast<size_t>(speaker)].Get();
}

void DormitoryChat::Init() {
    // The room's fit to the screen; LevelBase's Init is skipped, it would reset the chat number.
    GameBase::Init();
    RefreshLanguage();
    // Without a line at this number the bubbles and the current speaker stay as they are.
    if (!RefreshChatInfo()) return;
    currentRoleID = roleID;
    currentChat = BubbleOf(roleID);
    // The cast turns a negative speaker into a huge number, so this one comparison rejects both
    // ends of the range.
    if (static_cast<size_t>(roleID) < chatText.size())
        if (Text* text = chatText[static_cast<size_t>(roleID)].Get()) text->SetText(chatTxt);
    if (RectTransform* bubble = currentChat.Get()) Owned(TweenScale(*bubble, 1.0f, 0.2), this);
}

// Expects the box as the bubble's first child and the tail as its second; a missing part is
// skipped.
void DormitoryChat::StyleBubble(RectTransform& bubble) {
    GameObject* go = bubble.GetGameObject();
    GameObject* box = go->ChildCount() > 0 ? go->Child(0) : nullptr;
    GameObject* tail = go->ChildCount() > 1 ? go->Child(1) : nullptr;
    auto* image = box ? box->GetComponent<Image>() : nullptr;
    auto* layout = box ? box->GetComponent<LayoutGroup>() : nullptr;
    // A bubble is reused from line to line, so each branch sets tail, pivot, image type, sprite
    // and padding; one left out would carry over from the line before.
    if (isPsychological == 1) {
        if (tail) tail->SetActive(false);
        if (image) {
            image->Transform().SetPivot({0.2f, 0});
            image->SetType(ImageType::Simple);
            image->SetSprite(Assets::Find<Sprite>("PsychologicalChat"));
        }
        if (layout) layout->SetPadding({65, 45, 55, 110});
    } else {
        if (tail) tail->SetActive(true);
        if (image) {
            image->Transform().SetPivot({0, 1});
            image->SetType(ImageType::Sliced);
            image->SetSprite(Assets::Find<Sprite>("ChatBubble1"));
        }
        if (layout) layout->SetPadding({30, 20, 20, 20});
    }
}

void DormitoryChat::ClickTrigger(std::function<void()> callback) {
    SoundManager::Instance()->PlayEffect(SoundName::effect_uiclick);
    MyUtility::Shake();
    ++chatNumber;
    // No new line is loaded yet, so this operation id still belongs to the line on screen. The
    // button is switched off before the callback, so further taps cannot raise it again.
    if (chatOperationID == "-1") {
        if (Button* button = btn_Click.Get()) button->SetEnabled(false);
        if (callback) callback();
        return;
    }
    if (!RefreshChatInfo()) return;
    if (static_cast<size_t>(roleID) < chatText.size())
        if (Text* text = chatText[static_cast<size_t>(roleID)].Get()) text->SetText(chatTxt);
    if (roleID == currentRoleID) {
        // From() runs the tween from 0 up to the scale the bubble has now, so a further line of
        // the same speaker pops in afresh.
        if (RectTransform* bubble = currentChat.Get())
            Owned(TweenScale(*bubble, 0.0f, 0.2).From(), this);
    } else {
        currentRoleID = roleID;
        lastChat = currentChat;
        currentChat = BubbleOf(roleID);
        if (RectTransform* bubble = currentChat.Get()) Owned(TweenScale(*bubble, 1.0f, 0.2), this);
        // Two speakers may share one bubble; shrinking it then would work against the growth just
        // started.
        if (RectTransform* old = lastChat.Get(); old && old != currentChat.Get())
            Owned(TweenScale(*old, 0.0f, 0.2), this);
    }
    if (RectTransform* bubble = currentChat.Get()) StyleBubble(*bubble);
}

}  // namespace tessaly
