/*
 * Runs two narration panels, one at the bottom and one in the centre, that show chat lines and
 * advance on a tap. InitAside loads and fades in a line, ClickAside goes on by operation, choice
 * or next line, and HideAside fades out and can hand control back to SetPaintingChat. Taps are
 * switched off when a tap is taken and on again once the next line has faded in, so a quick second
 * tap cannot skip a line.
 */
#include "levelengine/Asides.h"

#include <utility>

#include "engine/tween/UiTweens.h"
#include "framework/MyUtility.h"
#include "framework/SoundManager.h"
#include "levelengine/SetPaintingChat.h"
#include "levelengine/Timing.h"

namespace tessaly {

namespace {

void TapSound() {
    SoundManager::Instance()->PlayEffect(SoundName::effect_gameclick);
    MyUtility::Shake();
}

// The text fades out in 0.5 s, takes the new line and fades in again in 1 s, then done().
void SwapText(Object* owner, Text* text, std::string line, std::function<void()> done) {
    // Without a text the sequence holds only done, so the panel still becomes tappable again. With
    // one, done runs 1.5 s after the start.
    Sequence seq = OwnedSequence(owner);
    if (text) {
        Ref<Text> ref = text;
        seq.Append(TweenFade(*text, 0, 0.5));
        seq.AppendCallback([ref, line = std::move(line)] {
            if (Text* t = ref.Get()) t->SetText(line);
        });
        seq.Append(TweenFade(*text, 1, 1.0));
    }
    seq.AppendCallback(std::move(done));
}

}  // namespace

// --- bottom panel ---

void BottomAside::Describe(TypeBuilder<BottomAside>& t) {
    t.Field("mask", &BottomAside::mask)
        .Field("bottomAside", &BottomAside::bottomAside)
        .Field("clickAside", &BottomAside::clickAside)
        .Field("asideText", &BottomAside::asideText)
        .Field("isAdd", &BottomAside::isAdd);
    t.Method("InitAside", &BottomAside::InitAside).Method("ClickAside", &BottomAside::ClickAside);
}

void BottomAside::SetTappable(bool on) {
    if (Image* tap = clickAside.Get()) tap->SetRaycastTarget(on);
}

void BottomAside::InitAside() {
    // The mask catches input from the first moment, while the panel itself takes taps only after
    // the 1 s fade-in.
    if (Image* m = mask.Get()) m->SetRaycastTarget(true);
    GameObject* panel = bottomAside ? bottomAside->GetGameObject() : GetGameObject();
    // FadeAway and HideAside deactivate the box at their end, so a panel used again has to be
    // switched on here.
    panel->SetActive(true);
    GetGameObject()->SetActive(true);
    panel->Transform().SetAnchoredPosition({0, -150});
    RefreshChatInfo();
    if (Text* text = asideText.Get()) {
        text->SetText(chatTxt);
        Owned(TweenFade(*text, 1, 1.0).SetEase(Ease::Linear), this);
    }
    if (Image* box = bottomAside.Get())
        Owned(TweenFade(*box, 0.9f, 1.0).SetEase(Ease::Linear), this);
    DelayCall(this, 1.0, [this] { SetTappable(true); });
}

void BottomAside::FadeAway(std::function<void()> then) {
    if (Image* box = bottomAside.Get()) Owned(TweenFade(*box, 0, 1.0), this);
    if (Text* text = asideText.Get()) Owned(TweenFade(*text, 0, 1.0), this);
    // The mask is released before then runs, so a follow-up that opens the panel again keeps the
    // mask it sets.
    DelayCall(this, 1.0, [this, then = std::move(then)] {
        if (Image* box = bottomAside.Get()) box->GetGameObject()->SetActive(false);
        if (Image* m = mask.Get()) m->SetRaycastTarget(false);
        if (then) then();
    });
}

void BottomAside::ClickAside() {
    TapSound();
    SetTappable(false);
    // An operation wins over a choice, and a choice over the next line. "HideAside" goes through
    // HideAside, which also deals with the chat record and calls ClickTrigger; another operation
    // just fades the panel and fires afterChat.
    if (!chatOperationID.empty()) {
        if (chatOperationID == "HideAside") {
            HideAside(true);
        } else {
            FadeAway([this] { afterChat.Invoke(); });
        }
        return;
    }
    if (chatChoiceID.empty()) {
        ++chatNumber;
        // When RefreshChatInfo returns false, the shown text is kept and taps stay off.
        if (!RefreshChatInfo()) return;
        SwapText(this, asideText.Get(), chatTxt, [this] { SetTappable(true); });
        return;
    }
    FadeAway([] {
        if (SetPaintingChat* chat = SetPaintingChat::instance.Get()) chat->ShowChoice();
    });
}

void BottomAside::HideAside(bool isNeedRefresh) {
    SetTappable(false);
    if (Image* box = bottomAside.Get()) Owned(TweenFade(*box, 0, 1.0), this);
    if (Text* text = asideText.Get()) Owned(TweenFade(*text, 0, 1.0), this);
    DelayCall(this, 1.0, [this, isNeedRefresh] {
        if (Image* box = bottomAside.Get()) box->GetGameObject()->SetActive(false);
        SetPaintingChat* chat = SetPaintingChat::instance.Get();
        // An isAdd of false skips the chat record for one hide only, then turns itself back on.
        // The record is added before ClickTrigger is called.
        if (isAdd) {
            if (chat) chat->AddChatRecord();
        } else {
            isAdd = true;
        }
        if (isNeedRefresh && chat) chat->ClickTrigger(false, nullptr);
        if (Image* m = mask.Get()) m->SetRaycastTarget(false);
    });
}

// --- centre panel ---

void CenterAside::Describe(TypeBuilder<CenterAside>& t) {
    t.Field("centerAside", &CenterAside::centerAside).Field("asideText", &CenterAside::asideText);
    t.Method("ClickAside", &CenterAside::ClickAside);
}

void CenterAside::SetTappable(bool on) {
    if (Image* image = centerAside.Get()) image->SetRaycastTarget(on);
}

void CenterAside::InitAside(bool isClearSetPaintingChat) {
    Sequence seq = OwnedSequence(this);
    if (Image* image = centerAside.Get())
        seq.Append(TweenFade(*image, 1, 1.0).SetEase(Ease::Linear));
    // Runs after the panel's fade-in, so the old chat and role are cleared while the panel is
    // already at full alpha.
    seq.AppendCallback([this, isClearSetPaintingChat] {
        RefreshChatInfo();
        if (isClearSetPaintingChat)
            if (SetPaintingChat* chat = SetPaintingChat::instance.Get()) {
                chat->AddChatRecord();
                chat->ClearChatRecord();
                chat->ClearRole();
            }
        if (Text* text = asideText.Get()) text->SetText(chatTxt);
    });
    // The line fades in during the last second before the panel catches taps, 2 s after the
    // start.
    seq.AppendInterval(1.0);
    // Join runs the fade alongside the interval, not after it. Without a text the interval still
    // holds back the taps for that second.
    if (Text* text = asideText.Get()) seq.Join(TweenFade(*text, 1, 1.0).SetEase(Ease::Linear));
    seq.AppendCallback([this] { SetTappable(true); });
}

void CenterAside::ClickAside() {
    TapSound();
    SetTappable(false);
    // Unlike the bottom panel, this one does not look at chatChoiceID, and an operation other than
    // "HideAside" fires afterChat at once, with no fade.
    if (!chatOperationID.empty()) {
        if (chatOperationID == "HideAside")
            HideAside(true);
        else
            afterChat.Invoke();
        return;
    }
    ++chatNumber;
    if (!RefreshChatInfo()) return;
    SwapText(this, asideText.Get(), chatTxt, [this] { SetTappable(true); });
}

void CenterAside::HideAside(bool isNeedRefresh) {
    SetTappable(false);
    if (Image* image = centerAside.Get()) Owned(TweenFade(*image, 0, 1.0), this);
    if (Text* text = asideText.Get()) Owned(TweenFade(*text, 0, 1.0), this);
    // The image object stays active at alpha 0 with its raycast flag off, so InitAside can fade it
    // in again without activating it.
    DelayCall(this, 1.0, [isNeedRefresh] {
        if (!isNeedRefresh) return;
        if (SetPaintingChat* chat = SetPaintingChat::instance.Get())
            chat->ClickTrigger(false, nullptr);
    });
}

}  // namespace tessaly
