/*
 * Plays a level's chat lines inside the scene, as speakers' bubbles, as a mid text or on a
 * flashback overlay. On a tap the bubble chat and the mid text disarm their area, raise
 * LevelBase::chatNumber, read and show the line, then choose what the next tap does and arm the
 * area again. The overlay reads a line first and raises the number afterwards, and sets it back
 * for the portrait dialogue when it closes. They share that one number and the line fields of the
 * level, which also owns the tweens and delayed calls.
 */
#include "levelengine/SceneChat.h"

#include <utility>

#include "engine/assets/Sprite.h"
#include "engine/core/Asset.h"
#include "engine/core/Log.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/LayoutGroup.h"
#include "framework/MyUtility.h"
#include "framework/SoundManager.h"
#include "levelengine/SetPaintingChat.h"
#include "levelengine/Timing.h"

namespace tessaly {

namespace {

constexpr double kBubbleTime = 0.2;
// As long as kBubbleTime, so the area catches input again when a bubble has finished growing.
constexpr double kTapBack = 0.2;
constexpr double kTextFade = 1.0;
constexpr double kOverlayBubbleOut = 0.2;
constexpr double kOverlayFade = 1.0;

void Feedback() {
    SoundManager::Instance()->PlayEffect(SoundName::effect_uiclick);
    MyUtility::Shake();
}

// The old listeners go first, so that a tap runs one action and not the earlier ones as well; an
// empty fn leaves the button with none.
void ReplaceListeners(Image* area, std::function<void()> fn) {
    Button* button = area ? area->GetComponent<Button>() : nullptr;
    if (!button) return;
    button->onClick.RemoveAllListeners();
    if (fn) button->onClick.AddListener(std::move(fn));
}

void ArmLater(LevelBase& level, Image* area, double after) {
    if (!area) return;
    Ref<Image> ref = area;
    if (after <= 0) {
        area->SetRaycastTarget(true);
        return;
    }
    DelayCall(&level, after, [ref] {
        if (Image* a = ref.Get()) a->SetRaycastTarget(true);
    });
}

void PlaceSecondToLast(LevelBase& level, GameObject& go) {
    // With 5 children under the level the index is 3, which leaves one child after it; with a
    // single child 1 - 2 = -1 is raised to 0.
    const int index = static_cast<int>(level.GetGameObject()->ChildCount()) - 2;
    go.SetSiblingIndex(index < 0 ? 0 : index);
}

void WarnUnknown(const LevelBase& level, const std::string& id) {
    Log::Warning("the operation id \"" + id + "\" of line " +
                     std::to_string(LevelBase::chatNumber) +
                     " is not one the level knows; the tap goes on",
                 level.m_LevelName);
}

}  // namespace

// --- the in-scene chat ---

int SceneChat::LayerOf(int isPsychological) const {
    return twoLayers && isPsychological == 1 ? 1 : 0;
}

void SceneChat::SetLayers(std::vector<Ref<RectTransform>> spoken, std::vector<Ref<Text>> spokenText,
                          std::vector<Ref<RectTransform>> inner, std::vector<Ref<Text>> innerText) {
    // Taken before inner is moved from below, since a moved-from vector no longer tells whether a
    // second layer was given.
    twoLayers = !inner.empty();
    chatBG = {std::move(spoken), std::move(inner)};
    chatText = {std::move(spokenText), std::move(innerText)};
}

// Null for a layer or speaker outside the lists, so a line whose roleID has no bubble is shown
// without one; callers test the result.
RectTransform* SceneChat::BubbleOf(int layer, int speaker) const {
    if (layer < 0 || layer > 1 || speaker < 0) return nullptr;
    const auto& bubbles = chatBG[static_cast<size_t>(layer)];
    return static_cast<size_t>(speaker) < bubbles.size()
               ? bubbles[static_cast<size_t>(speaker)].Get()
               : nullptr;
}

Text* SceneChat::TextOf(int layer, int speaker) const {
    if (layer < 0 || layer > 1 || speaker < 0) return nullptr;
    const auto& texts = chatText[static_cast<size_t>(layer)];
    return static_cast<size_t>(speaker) < texts.size() ? texts[static_cast<size_t>(speaker)].Get()
                                                       : nullptr;
}

// Compares the line's speaker and layer with those of the bubble on screen. The same speaker on
// the same layer replays the growth of the same bubble. Otherwise the new bubble grows to 1 and
// the old one goes: at once when the same speaker changes layer, in 0.2 s when another speaker
// takes over on the same layer. Another speaker on the other layer shrinks it only under
// OtherLayerBubble::Shrink; else it stays.
void SceneChat::ApplyBubbleRule(int layer) {
    const int speaker = m_Level.roleID;
    const bool sameSpeaker = speaker == currentRoleID;
    // One layer: every bubble is on the same one.
    const bool sameLayer = !twoLayers || layer == currentPsychological;
    RectTransform* fresh = BubbleOf(layer, speaker);
    RectTransform* old = currentChat.Get();
    if (sameSpeaker && sameLayer) {
        if (old) Owned(TweenScale(*old, 0.0f, kBubbleTime).From(), &m_Level);
        return;
    }
    if (fresh) Owned(TweenScale(*fresh, 1.0f, kBubbleTime), &m_Level);
    // After ClearBubble the same speaker can find old equal to fresh; shrinking it would work
    // against the growth just started.
    if (old && old != fresh) {
        if (sameSpeaker) {
            // A growth still running would scale the bubble up again after the 0 is set, so its
            // tweens are stopped first.
            Tweens::Kill(old);
            old->SetLocalScale({0, 0, 0});
        } else if (sameLayer || otherLayer == OtherLayerBubble::Shrink) {
            Owned(TweenScale(*old, 0.0f, kBubbleTime), &m_Level);
        }
    }
    lastChat = currentChat;
    currentChat = fresh;
    currentRoleID = speaker;
    currentPsychological = twoLayers ? layer : 0;
}

// Gives false when no line could be read; the number stays raised and the tap leads to onStep
// again. onRead runs once the level holds the new line but before its text and bubble are shown,
// so it can still change what they use; style gets the bubble after the rule has chosen it.
bool SceneChat::Step(const std::function<void()>& onRead,
                     const std::function<void(RectTransform&)>& style) {
    Feedback();
    Disarm();
    ++LevelBase::chatNumber;
    if (!m_Level.RefreshChatInfo()) {
        GiveTapBack();
        Arm(kTapBack);
        return false;
    }
    if (onRead) onRead();
    const int layer = LayerOf(m_Level.isPsychological);
    if (Text* text = TextOf(layer, m_Level.roleID)) text->SetText(m_Level.chatTxt);
    ApplyBubbleRule(layer);
    if (RectTransform* bubble = currentChat.Get(); bubble && style) style(*bubble);

    const bool operation = !m_Level.chatOperationID.empty();
    // This way out leaves the area disarmed: the handler has to arm it or carry the chat on
    // itself. In the other mode the line stays on screen and the next tap runs the operation.
    if (operation && operationTap == OperationTap::AtOnce) {
        if (onOperation) onOperation();
        return true;
    }
    if (operation) {
        SetTap(onOperation);
        isClickTrigger = false;
    }
    // Set after the operation, so on a line that has both the choice takes the next tap.
    if (!LevelBase::chatChoiceID.empty()) SetTap(onChoice);
    Arm(kTapBack);
    return true;
}

// Shows the line the level already holds, without reading or raising the number. With takeSpeaker
// false the remembered speaker stays as it was, so the next line is not taken for a second one of
// this speaker on that account.
void SceneChat::ShowFirstLine(bool takeSpeaker) {
    const int layer = LayerOf(m_Level.isPsychological);
    if (Text* text = TextOf(layer, m_Level.roleID)) text->SetText(m_Level.chatTxt);
    currentChat = BubbleOf(layer, m_Level.roleID);
    if (RectTransform* bubble = currentChat.Get())
        Owned(TweenScale(*bubble, 1.0f, kBubbleTime), &m_Level);
    if (takeSpeaker) {
        currentRoleID = m_Level.roleID;
        currentPsychological = twoLayers ? layer : 0;
    }
    GiveTapBack();
    Arm(kTapBack);
}

void SceneChat::AfterChatHead() {
    // A false flag means that Step gave the tap to onOperation; unless onStep is put back, the
    // next tap would run the same operation again.
    if (!isClickTrigger) GiveTapBack();
}

void SceneChat::GiveTapBack() {
    SetTap(onStep);
}

void SceneChat::SetTap(std::function<void()> fn) {
    ReplaceListeners(clickTrigger.Get(), std::move(fn));
}

void SceneChat::Arm(double after) {
    ArmLater(m_Level, clickTrigger.Get(), after);
}

void SceneChat::Disarm() {
    if (Image* area = clickTrigger.Get()) area->SetRaycastTarget(false);
}

void SceneChat::UnknownOperation(const std::string& id) {
    WarnUnknown(m_Level, id);
    GiveTapBack();
    Arm(kTapBack);
}

void SceneChat::ClearBubble(double seconds, bool forgetBubble) {
    if (RectTransform* bubble = currentChat.Get()) {
        if (seconds > 0) {
            Owned(TweenScale(*bubble, 0.0f, seconds), &m_Level);
        } else {
            Tweens::Kill(bubble);
            bubble->SetLocalScale({0, 0, 0});
        }
    }
    // With no speaker remembered, the next line grows its bubble to 1 even when the same speaker
    // goes on. The replay for an unchanged speaker would grow it only to its present scale, which
    // is 0 here.
    currentRoleID = -1;
    if (forgetBubble) currentChat.Reset();
}

void StyleSceneBubble(RectTransform& bubble, int isPsychological, bool setDrawMode,
                      bool keepOtherValues) {
    // With keepOtherValues a value besides 0 and 1 leaves the bubble as it is; without it such a
    // value is styled as spoken.
    if (keepOtherValues && isPsychological != 0 && isPsychological != 1) return;
    const bool inner = isPsychological == 1;
    if (auto* image = bubble.GetComponent<Image>()) {
        image->SetSprite(Assets::Find<Sprite>(inner ? "PsychologicalChat" : "ChatBubble2"));
        if (setDrawMode) image->SetType(inner ? ImageType::Simple : ImageType::Sliced);
    }
    if (auto* layout = bubble.GetComponent<LayoutGroup>())
        layout->SetPadding(inner ? RectOffset{40, 30, 70, 140} : RectOffset{20, 20, 15, 30});
}

// --- the girl's face ---

SceneFace::Shown SceneFace::ShowExpression(const std::string& cell) {
    if (cell.empty()) return Shown::Unchanged;
    Image* face = expression.Get();
    GameObject* eyes = girlEyes.Get();
    // The cell "0" stands for the plain face: the picture is emptied and hidden, and of the eyes
    // only the first child is left active. Any other text is the name of a sprite that replaces
    // the eyes.
    if (cell == "0") {
        if (face) {
            face->SetSprite(nullptr);
            SetShown(face, false);
        }
        if (eyes) {
            for (size_t i = 0; i < eyes->ChildCount(); ++i) eyes->Child(i)->SetActive(i == 0);
            eyes->SetActive(true);
        }
        return Shown::PlainEyes;
    }
    if (face) {
        face->SetSprite(Assets::Find<Sprite>(cell));
        // The native size is that of the sprite, so it is taken after the sprite is set.
        face->SetNativeSize();
        SetShown(face, true);
    }
    SetShown(eyes, false);
    return Shown::Picture;
}

// --- the mid aside ---

void MidAside::SetTap(std::function<void()> fn) {
    ReplaceListeners(area.Get(), std::move(fn));
}

void MidAside::Arm(double after) {
    ArmLater(m_Level, area.Get(), after);
}

void MidAside::Open() {
    // Set before the read, so that a line that can't be read still leaves a tap that goes on; a
    // choice replaces it further down.
    SetTap(onStep);
    if (Image* a = area.Get()) PlaceSecondToLast(m_Level, *a->GetGameObject());
    if (!m_Level.RefreshChatInfo()) {
        Arm(kTapBack);
        return;
    }
    if (Text* t = text.Get()) {
        t->SetText(m_Level.chatTxt);
        Owned(TweenFade(*t, 1, kTextFade).SetEase(Ease::Linear), &m_Level);
    }
    if (!LevelBase::chatChoiceID.empty()) SetTap(onChoice);
    Arm(kTapBack);
}

void MidAside::Step() {
    Feedback();
    if (Image* a = area.Get()) a->SetRaycastTarget(false);
    ++LevelBase::chatNumber;
    if (!m_Level.RefreshChatInfo()) {
        Arm(kTapBack);
        return;
    }
    if (Text* t = text.Get()) {
        // Alpha goes to 0 before the text changes, so the new line fades in from nothing and does
        // not appear at the old line's alpha.
        t->SetColor({0.38f, 0.16f, 0.4f, 0});
        t->SetText(m_Level.chatTxt);
        Owned(TweenFade(*t, 1, kTextFade), &m_Level);
    }
    if (!m_Level.chatOperationID.empty()) {
        // The area is still disarmed here, so going on is left to the handler.
        if (onOperation) onOperation();
        return;
    }
    if (!LevelBase::chatChoiceID.empty()) SetTap(onChoice);
    Arm(kTapBack);
}

void MidAside::FadeOutForChoice() {
    Text* t = text.Get();
    // A text already at alpha 0 needs no fade, and the area then keeps its present state.
    if (!t || t->GetColor().a == 0) return;
    if (Image* a = area.Get()) a->SetRaycastTarget(false);
    Owned(TweenFade(*t, 0, kTextFade), &m_Level);
}

void MidAside::UnknownOperation(const std::string& id) {
    WarnUnknown(m_Level, id);
    SetTap(onStep);
    Arm(kTapBack);
}

// --- the flashback overlay ---

void FlashbackOverlay::Show() {
    GameObject* go = overlay.Get();
    if (!go) return;
    go->SetActive(true);
    PlaceSecondToLast(m_Level, *go);
}

void FlashbackOverlay::Opened(SetPaintingChat* chat) {
    if (chat) {
        chat->AddChatRecord();
        chat->ClearChatRecord();
        chat->ClearRole();
    }
    ++LevelBase::chatNumber;
    m_LastRead = LevelBase::chatNumber;
    m_Level.RefreshChatInfo();
    if (Button* b = clickTrigger.Get()) b->SetEnabled(true);
}

void FlashbackOverlay::FadeIn(SetPaintingChat* chat) {
    Show();
    GameObject* go = overlay.Get();
    auto* image = go ? go->GetComponent<Image>() : nullptr;
    Ref<SetPaintingChat> chatRef = chat;
    Sequence seq = OwnedSequence(&m_Level);
    // Without an image the interval takes the place of the fade, so Opened still comes after 1 s.
    if (image)
        seq.Append(TweenFade(*image, 1, kOverlayFade));
    else
        seq.AppendInterval(kOverlayFade);
    seq.AppendCallback([this, chatRef] { Opened(chatRef.Get()); });
}

void FlashbackOverlay::Tap(SetPaintingChat* chat) {
    // Tests the line read before this tap, so a line with an id stays on screen until the next tap
    // ends the overlay.
    if (!m_Level.chatOperationID.empty()) {
        if (end == OverlayEnd::Fail) {
            m_Level.Failed(0, 0, 0);
            return;
        }
        // Off while the overlay fades, so a second tap can't start the closing twice; Opened turns
        // it on again.
        if (Button* b = clickTrigger.Get()) b->SetEnabled(false);
        Ref<SetPaintingChat> chatRef = chat;
        Sequence seq = OwnedSequence(&m_Level);
        if (RectTransform* bubble = state.currentChat.Get())
            seq.Insert(0, TweenScale(*bubble, 0.0f, kOverlayBubbleOut));
        GameObject* go = overlay.Get();
        if (auto* image = go ? go->GetComponent<Image>() : nullptr)
            seq.Insert(0, TweenFade(*image, 0, kOverlayFade));
        else
            seq.AppendInterval(kOverlayFade);
        seq.AppendCallback([this, chatRef] {
            SetShown(overlay.Get(), false);
            // Back on the line with the id, so the dialogue shows the one after it: also when
            // that line is the overlay's first, read on opening and never shown.
            LevelBase::chatNumber = m_LastRead;
            if (SetPaintingChat* c = chatRef.Get()) c->ClickTrigger(false, nullptr);
        });
        return;
    }
    // A failed read keeps both the number and m_LastRead, so closing later still returns to the
    // last line that was read.
    if (!m_Level.RefreshChatInfo()) return;
    m_LastRead = LevelBase::chatNumber;
    const auto speaker = static_cast<size_t>(m_Level.roleID);
    if (m_Level.roleID >= 0 && speaker < chatText.size())
        if (Text* t = chatText[speaker].Get()) t->SetText(m_Level.chatTxt);
    ShowSpeakerBubble(m_Level, chatBG, state, m_Level.roleID, kBubbleTime);
    ++LevelBase::chatNumber;
}

}  // namespace tessaly
