/*
 * Builds the timed scene changes around a painting chat: finding and removing portraits, moving or
 * toppling them, and swapping the scene under a black mask. Functions that take time return a
 * sequence owned by the level, with the caller's callbacks placed at its steps. Because those
 * steps run later, they hold the chat, images and objects by Ref and look them up again at that
 * moment. The lookups feed the rest: a portrait found by name or speaker can be destroyed, or
 * handed to a leaving or falling animation.
 */
#include "levelengine/PortraitIdioms.h"

#include <utility>

#include "engine/tween/TransformTweens.h"
#include "engine/tween/UiTweens.h"
#include "levelengine/LevelConventions.h"
#include "levelengine/SetPaintingChat.h"
#include "levelengine/Timing.h"

namespace tessaly {

namespace {

constexpr double kLeaveTime = 0.5;
constexpr float kComeBackX = -450;
constexpr double kCutTime = 1.0;

// Null for a missing chat or a side outside rolePos, so callers need no range check of their own.
RectTransform* SideParent(const SetPaintingChat* chat, int side) {
    if (!chat || side < 0 || static_cast<size_t>(side) >= chat->rolePos.size()) return nullptr;
    return chat->rolePos[static_cast<size_t>(side)].Get();
}

}  // namespace

Sequence FadeOrAtOnce(LevelBase& level, Image* mask, FadeSteps steps) {
    if (mask) return PlainFade(&level, *mask, std::move(steps));
    // Without a mask nothing turns black, so both callbacks run back to back and holdBlack has no
    // effect; waitBefore still counts.
    auto run = [onBlack = std::move(steps.onBlack), onClear = std::move(steps.onClear)] {
        if (onBlack) onBlack();
        if (onClear) onClear();
    };
    Sequence seq = OwnedSequence(&level);
    if (steps.waitBefore > 0) {
        seq.AppendInterval(steps.waitBefore);
        seq.AppendCallback(std::move(run));
    } else {
        // Runs before the function returns: the caller's next statement already sees the effects,
        // and the returned sequence is empty.
        run();
    }
    return seq;
}

Sequence LeaveOpening(LevelBase& level, Image* mask, Component* opening, std::function<void()> then,
                      double holdBlack, GameObject* background) {
    Ref<Component> openingRef = opening;
    Ref<GameObject> backgroundRef = background;
    return FadeOrAtOnce(level, mask,
                        {.onBlack =
                             [openingRef, backgroundRef] {
                                 SetShown(openingRef.Get(), false);
                                 SetShown(backgroundRef.Get(), false);
                             },
                         .holdBlack = holdBlack,
                         .onClear = std::move(then)});
}

Image* FindPortrait(const SetPaintingChat* chat, int side, std::string_view name) {
    RectTransform* parent = SideParent(chat, side);
    if (!parent) return nullptr;
    GameObject* holder = parent->GetGameObject();
    // Looks at direct children only. One already marked for destruction is passed over, so a live
    // namesake after it can still be found. The first live match decides: if it has no Image, the
    // result is null.
    for (size_t i = 0; i < holder->ChildCount(); ++i) {
        GameObject* child = holder->Child(i);
        if (child->Name() == name && !child->IsMarkedForDestroy())
            return child->GetComponent<Image>();
    }
    return nullptr;
}

Image* PortraitImage(const SetPaintingChat* chat, int side, int speaker) {
    return chat ? chat->PortraitOf(side, speaker) : nullptr;
}

Image* PortraitOfLine(const SetPaintingChat* chat, const LevelBase& level) {
    return PortraitImage(chat, level.posID, level.roleID);
}

bool DestroyPortrait(SetPaintingChat* chat, int side, std::string_view name) {
    Image* portrait = FindPortrait(chat, side, name);
    if (!portrait) return false;
    GameObject::Destroy(portrait->GetGameObject());
    return true;
}

bool DestroyPortrait(SetPaintingChat* chat, int side, int speaker) {
    Image* portrait = PortraitImage(chat, side, speaker);
    // The lookup by speaker does not filter out marked portraits here, as FindPortrait does, so
    // the mark is checked to make a repeated call return false.
    if (!portrait || portrait->GetGameObject()->IsMarkedForDestroy()) return false;
    GameObject::Destroy(portrait->GetGameObject());
    return true;
}

// The steps run one after another. With waitBefore 1 and comeBackAfter 2, the portrait moves out
// from 1 to 1.5 s, starts back at 3.5 s, and `then` runs at 4 s. A negative comeBackAfter means no
// return, while 0 means an immediate one. Without a portrait, `then` follows waitBefore directly.
Sequence PortraitLeave(LevelBase& level, Image* portrait, LeaveSteps steps) {
    Sequence seq = OwnedSequence(&level);
    if (steps.waitBefore > 0) seq.AppendInterval(steps.waitBefore);
    if (portrait) {
        Ref<Image> ref = portrait;
        seq.Append(TweenMoveX(portrait->Transform(), 0, kLeaveTime).SetEase(Ease::InBack));
        if (steps.hide) seq.AppendCallback([ref] { SetShown(ref.Get(), false); });
        if (steps.comeBackAfter >= 0) {
            seq.AppendInterval(steps.comeBackAfter);
            // Made when it starts, from wherever the portrait then stands.
            seq.AppendCallback([ref, owner = Ref<LevelBase>(&level)] {
                if (Image* p = ref.Get())
                    Owned(TweenMoveX(p->Transform(), kComeBackX, kLeaveTime), owner.Get());
            });
            // The return tween runs outside this sequence, so this interval holds `then` back
            // until the move is over.
            seq.AppendInterval(kLeaveTime);
        }
    }
    if (steps.then) seq.AppendCallback(std::move(steps.then));
    return seq;
}

Sequence KeelOver(LevelBase& level, Image* portrait, KeelOverSteps steps) {
    Sequence seq = OwnedSequence(&level);
    if (portrait) {
        RectTransform& rect = portrait->Transform();
        Tween shake =
            TweenShakeRotation(rect, steps.shakeTime, steps.strength, steps.vibrato, 90, true);
        if (steps.linearShake) shake.SetEase(Ease::Linear);
        seq.Append(shake);
        // With addTurn the angle is added to the current rotation, otherwise it is the final one:
        // from 10 degrees, an angle of 90 ends at 100 or at 90.
        Tween turn = TweenRotate(rect, {0, 0, steps.angle}, 1.0,
                                 steps.addTurn ? RotateMode::By : RotateMode::To);
        if (steps.turnEase) turn.SetEase(*steps.turnEase);
        seq.Append(turn);
    }
    if (steps.then) seq.AppendCallback(std::move(steps.then));
    return seq;
}

Sequence ChangePortraitScene(LevelBase& level, SetPaintingChat* chat, Image& mask,
                             PortraitSceneChange change) {
    Ref<SetPaintingChat> chatRef = chat;
    FadeSteps fade{.waitBefore = change.waitBefore, .holdBlack = change.holdBlack};
    fade.onBlack = [chatRef, record = change.record, clear = change.clear, hide = change.hide,
                    show = change.show, onBlack = std::move(change.onBlack)] {
        if (SetPaintingChat* c = chatRef.Get()) {
            // Recording comes before clearing, so AddChatRecord still meets the chat as the old
            // scene left it.
            if (record) c->AddChatRecord();
            if (clear) {
                c->ClearChatRecord();
                c->ClearRole();
            }
        }
        SetShown(hide.Get(), false);
        SetShown(show.Get(), true);
        if (onBlack) onBlack();
    };
    fade.onClear = [chatRef, jumpTo = change.jumpTo, next = change.next,
                    onClear = std::move(change.onClear)] {
        if (jumpTo != 0) LevelBase::chatNumber = jumpTo;
        if (SetPaintingChat* c = chatRef.Get(); c && next != NextLine::None)
            c->ClickTrigger(next == NextLine::WithRecord, nullptr);
        if (onClear) onClear();
    };
    return change.black ? BlackFade(&level, mask, std::move(fade))
                        : PlainFade(&level, mask, std::move(fade));
}

// Takes three seconds: the dim layer fades in during the first, the chat is recorded and cleared
// at 1 s, the layer stays full until 2 s and fades out by 3 s, when the chat is triggered again.
Sequence ChoiceCut(LevelBase& level, SetPaintingChat& chat) {
    Ref<SetPaintingChat> chatRef = &chat;
    Ref<Image> dim = chat.choiceBG;
    Sequence seq = OwnedSequence(&level);
    if (Image* d = dim.Get()) {
        // Stops tweens already running on the layer, which would otherwise pull its alpha against
        // this fade.
        Tweens::Kill(d);
        seq.Append(TweenFade(*d, 1, kCutTime));
    } else {
        // Keeps the later steps at the same times when there is no dim layer.
        seq.AppendInterval(kCutTime);
    }
    seq.AppendCallback([chatRef] {
        if (SetPaintingChat* c = chatRef.Get()) {
            c->AddChatRecord();
            c->ClearRole();
            c->ClearChatRecord();
        }
    });
    seq.AppendInterval(kCutTime);
    seq.AppendCallback([dim, owner = Ref<LevelBase>(&level)] {
        if (Image* d = dim.Get()) Owned(TweenFade(*d, 0, kCutTime), owner.Get());
    });
    seq.AppendInterval(kCutTime);
    seq.AppendCallback([chatRef, dim] {
        // The panel's own fade-out was stopped with its end: the dim layer lets taps through
        // again, as it does after any choice.
        if (Image* d = dim.Get()) d->SetRaycastTarget(false);
        // Steps back one before the trigger: at 12, ClickTrigger runs with 11.
        --LevelBase::chatNumber;
        if (SetPaintingChat* c = chatRef.Get()) c->ClickTrigger(false, nullptr);
    });
    return seq;
}

}  // namespace tessaly
