/*
 * Builds fades, puzzle starts and closings, chat endings and bubble dialogue from tweens and
 * sequences bound to an owner. Callbacks that run later hold a Ref and look their object up again,
 * since it may be gone by then. PuzzleStart joins the parts: a black fade hides the opening,
 * OpenPuzzle stores the windows in the level, and StartLevelTimer turns the clock pointer. Those
 * stored windows are what ClosingAnimation closes later. Where several timelines race to end a
 * puzzle, EndingClaim lets one ending through to GetAchieve.
 */
#include "levelengine/LevelConventions.h"

#include <utility>

#include "engine/core/Template.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/UiTweens.h"
#include "framework/LanguageManager.h"
#include "framework/MyUtility.h"
#include "framework/SoundManager.h"
#include "framework/UIRoot.h"
#include "framework/WindowManager.h"
#include "levelengine/Timing.h"
#include "screens/SystemButton.h"
#include "screens/Window_Bag.h"
#include "screens/Window_Top.h"

namespace tessaly {

namespace {

constexpr double kFadeTime = 1.0;
constexpr double kBubbleTime = 0.2;
constexpr double kClosingScrollTime = 2.0;

// Input is caught at once, before waitBefore has passed. With waitBefore 0.5 and holdBlack 1 the
// mask is opaque at 1.5 s, when onBlack runs, starts to clear at 2.5 s and is clear at 3.5 s, when
// onClear runs.
Sequence Fade(Object* owner, Image& mask, FadeSteps steps, bool catchInput) {
    Ref<Image> maskRef = &mask;
    Sequence seq = OwnedSequence(owner);
    if (catchInput) mask.SetRaycastTarget(true);
    if (steps.waitBefore > 0) seq.AppendInterval(steps.waitBefore);
    seq.Append(TweenFade(mask, 1, kFadeTime).SetEase(Ease::Linear));
    if (steps.onBlack) seq.AppendCallback(std::move(steps.onBlack));
    if (steps.holdBlack > 0) seq.AppendInterval(steps.holdBlack);
    // The way back is made when it starts, so that it fades from where the mask then stands.
    seq.AppendCallback([owner = Ref<Object>(owner), maskRef] {
        if (Image* m = maskRef.Get())
            Owned(TweenFade(*m, 0, kFadeTime).SetEase(Ease::Linear), owner.Get());
    });
    // The fade back is a separate tween that the sequence does not wait for, so this interval of
    // equal length keeps onClear until the mask is clear.
    seq.AppendInterval(kFadeTime);
    seq.AppendCallback([maskRef, catchInput, onClear = std::move(steps.onClear)] {
        if (catchInput)
            if (Image* m = maskRef.Get()) m->SetRaycastTarget(false);
        if (onClear) onClear();
    });
    return seq;
}

}  // namespace

// GetAchieve may run its follow-up seconds later, so the follow-ups hold a Ref and ask for the
// result with no further delay. failedDelay applies to "Failed" alone.
bool RunChatEnding(LevelBase& level, std::string_view id, float failedDelay) {
    Ref<LevelBase> self = &level;
    auto failedAfter = [self] {
        if (LevelBase* l = self.Get()) l->Failed(0, 0, 0);
    };
    if (id == OperationIds::kSuccess) {
        level.GetAchieve(0, [self] {
            if (LevelBase* l = self.Get()) l->Success(1, 1, 0);
        });
    } else if (id == OperationIds::kFailed1) {
        level.GetAchieve(1, failedAfter);
    } else if (id == OperationIds::kFailed2) {
        level.GetAchieve(2, failedAfter);
    } else if (id == OperationIds::kFailed) {
        level.Failed(0, 0, failedDelay);
    } else {
        return false;
    }
    return true;
}

Sequence BlackFade(Object* owner, Image& mask, FadeSteps steps) {
    return Fade(owner, mask, std::move(steps), true);
}

Sequence PlainFade(Object* owner, Image& mask, FadeSteps steps) {
    return Fade(owner, mask, std::move(steps), false);
}

Tween StartLevelTimer(LevelBase& level, Window_Top& top) {
    RectTransform* pointer = top.m_PointerTrans.Get();
    // Without a pointer there is no turn, and so no TimeFinish from this timer.
    if (!pointer) return {};
    pointer->SetLocalEulerAngles({0, 0, 0});
    Ref<LevelBase> self = &level;
    // The turn is relative because a full circle ends at the angle where it began. With m_Time 45
    // the pointer moves 8 degrees a second.
    Tween turn = TweenRotate(*pointer, {0, 0, -360}, level.m_Time, RotateMode::By)
                     .SetEase(Ease::Linear)
                     .OnComplete([self] {
                         if (LevelBase* l = self.Get()) l->TimeFinish();
                     });
    return Owned(turn, &level);
}

Window_Bag* OpenPuzzle(LevelBase& level, bool keepBag) {
    if (SystemButton* button = level.systemButton.Get()) button->OnClose();
    WindowManager* windows = WindowManager::Instance();
    auto* bag = windows->OpenWindow<Window_Bag>(WindowName::Window_Bag);
    if (keepBag) level.m_WindowBag = bag;
    auto* top = windows->OpenWindow<Window_Top>(WindowName::Window_Top);
    // KillLevelTimer, GetAchieve and ClosingAnimation reach the top bar through this field, so it
    // must be set before the timer starts.
    level.m_windowTop = top;
    if (top)
        if (RectTransform* pointer = top->m_PointerTrans.Get())
            pointer->SetLocalEulerAngles({0, 0, 0});
    return bag;
}

Window_Bag* StartPuzzle(LevelBase& level, bool keepBag) {
    Window_Bag* bag = OpenPuzzle(level, keepBag);
    if (Window_Top* top = level.m_windowTop.Get()) StartLevelTimer(level, *top);
    return bag;
}

Sequence PuzzleStart(LevelBase& level, Image& mask, GameObject* opening, PuzzleStartSteps steps) {
    Ref<LevelBase> self = &level;
    Ref<GameObject> openingRef = opening;
    const bool openOnBlack = steps.openOnBlack;
    const bool timerOnClear = steps.timerOnClear;
    FadeSteps fade{.waitBefore = steps.waitBefore, .holdBlack = steps.holdBlack};
    // The bag and top bar open before the caller's onBlack, which can therefore use them when
    // openOnBlack is set. A null opening is passed over by SetShown.
    fade.onBlack = [self, openingRef, openOnBlack, onBlack = std::move(steps.onBlack)] {
        LevelBase* l = self.Get();
        if (!l) return;
        SetShown(openingRef.Get(), false);
        if (openOnBlack) OpenPuzzle(*l);
        if (onBlack) onBlack();
    };
    // The fade has already released the mask's input here, so the clock does not run while the
    // mask still catches taps.
    fade.onClear = [self, openOnBlack, timerOnClear, onStart = std::move(steps.onStart)] {
        LevelBase* l = self.Get();
        if (!l) return;
        if (!openOnBlack) OpenPuzzle(*l);
        if (timerOnClear)
            if (Window_Top* top = l->m_windowTop.Get()) StartLevelTimer(*l, *top);
        if (onStart) onStart();
    };
    return BlackFade(&level, mask, std::move(fade));
}

GameObject* ClosingAnimation(LevelBase& level, RectTransform& scene, Vector2 at, float toX,
                             bool closeShell) {
    if (closeShell) {
        if (Window_Top* top = level.m_windowTop.Get()) top->OnClose();
        if (Window_Bag* bag = level.m_WindowBag.Get()) bag->OnClose();
    }
    // The copy is a child of scene and so travels with it. The scene moves even when the template
    // is missing.
    GameObject* cut = Templates::InstantiateNamed("CutAnimation", scene.GetGameObject());
    if (cut) {
        cut->Transform().SetLocalScale({1, 1, 1});
        cut->Transform().SetAnchoredPosition(at);
    }
    Owned(TweenMoveX(scene, toX, kClosingScrollTime).SetEase(Ease::Linear), &level);
    return cut;
}

bool EndingClaim::Begin(const LevelBase& level, int index) {
    // A pending follow-up blocks a claim just as a pending result does. A second Begin is refused
    // even for the same index.
    if (Begun() || level.IsEndingUnderway() || level.IsAchieveUnderway()) return false;
    m_Owner = index;
    return true;
}

bool EndingClaim::Award(LevelBase& level, int index) const {
    // The sign check keeps out kNoAchievement, which can own the level but has nothing to award,
    // and also -2, which would match an unclaimed level.
    if (index < 0 || m_Owner != index) return false;
    level.GetAchieve(index);
    return true;
}

Sequence OwnedLoop(Object* owner, double interval, std::function<void()> step) {
    Sequence seq = OwnedSequence(owner);
    // The step comes before the wait, so with interval 0.5 it runs at 0, 0.5 and 1 s.
    seq.SetLoops(-1, LoopType::Restart);
    seq.AppendCallback(std::move(step));
    seq.AppendInterval(interval);
    return seq;
}

RectTransform* ShowSpeakerBubble(LevelBase& level, const std::vector<Ref<RectTransform>>& chatBG,
                                 BubbleChatState& state, int speaker, double seconds) {
    const auto index = static_cast<size_t>(speaker);
    RectTransform* bubble = speaker >= 0 && index < chatBG.size() ? chatBG[index].Get() : nullptr;
    if (!bubble) return nullptr;
    if (speaker == state.currentRoleID) {
        Owned(TweenScale(*bubble, 0.0f, seconds).From(), &level);
    } else {
        state.lastChat = state.currentChat;
        state.currentChat = bubble;
        state.currentRoleID = speaker;
        Owned(TweenScale(*bubble, 1.0f, seconds), &level);
        // The old bubble can be the new one: after speaker 1, a speaker 3 without a bubble changes
        // only currentRoleID, so speaker 1 then counts as new while its bubble is still current.
        // Without the comparison it would grow and shrink at once.
        if (RectTransform* old = state.lastChat.Get(); old && old != bubble)
            Owned(TweenScale(*old, 0.0f, seconds), &level);
    }
    return bubble;
}

bool BubbleChatStep(LevelBase& level, Image& clickTrigger,
                    const std::vector<Ref<RectTransform>>& chatBG,
                    const std::vector<Ref<Text>>& chatText, BubbleChatState& state,
                    const std::function<void(RectTransform&)>& style) {
    SoundManager::Instance()->PlayEffect(SoundName::effect_uiclick);
    MyUtility::Shake();
    clickTrigger.SetRaycastTarget(false);
    Ref<Image> tap = &clickTrigger;
    // Both ways out use this. The wait equals the bubble animation, so the next tap comes when the
    // bubbles have settled.
    auto rearm = [&level, tap] {
        DelayCall(&level, kBubbleTime, [tap] {
            if (Image* t = tap.Get()) t->SetRaycastTarget(true);
        });
    };
    // The number moves on even if the row is missing, so the next tap reads the line after it.
    ++LevelBase::chatNumber;
    if (!level.RefreshChatInfo()) {
        rearm();
        return false;
    }
    const auto speaker = static_cast<size_t>(level.roleID);
    if (level.roleID >= 0 && speaker < chatText.size())
        if (Text* text = chatText[speaker].Get()) text->SetText(level.chatTxt);
    RectTransform* bubble = ShowSpeakerBubble(level, chatBG, state, level.roleID, kBubbleTime);
    if (bubble && style) style(*bubble);
    if (!bubble) state.currentRoleID = level.roleID;
    rearm();
    return true;
}

float FittedX(float x) {
    constexpr float kReferenceWidth = 750;
    const UIRoot* root = UIRoot::Instance();
    if (!root || root->m_FullScreenSize.x <= 0) return x;
    // At a width of 900, x 375 becomes 450; at 750 it stays 375.
    return x * root->m_FullScreenSize.x / kReferenceWidth;
}

void SetShown(GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}

void SetShown(Component* part, bool shown) {
    if (part) SetShown(part->GetGameObject(), shown);
}

void ShowGoalInBag(const LevelBase& level, Window_Bag* bag) {
    if (bag)
        bag->SetRestCaption(LanguageManager::Instance()->GetLanguage(level.m_LevelName + "Target"));
}

}  // namespace tessaly
