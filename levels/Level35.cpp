#include "levels/Level35.h"

#include "engine/tween/TransformTweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "framework/WindowManager.h"
#include "levelengine/LevelConventions.h"
#include "levelengine/PortraitIdioms.h"
#include "levelengine/PortraitSteps.h"
#include "levelengine/Timing.h"
#include "screens/SystemButton.h"

namespace tessaly {

namespace {

constexpr double kShoutIn = 1.0;      // the black is full
constexpr double kShoutPop = 0.2;     // the shout grows and flies in
constexpr double kShoutShake = 1.0;
constexpr double kShoutOut = 3.2;     // the shout goes, the narration opens
constexpr double kMaskClear = 4.2;    // the black goes; the narration stands over the scene

// The dialogue's record kept and cleared, as under every fade of this level.
void ClearDialogue(SetPaintingChat* chat) {
    if (!chat) return;
    chat->AddChatRecord();
    chat->ClearChatRecord();
    chat->ClearRole();
}

}  // namespace

void Level35::Describe(TypeBuilder<Level35>& t) {
    t.Field("blackMask", &Level35::blackMask)
        .Field("boomChat", &Level35::boomChat)
        .Field("bg1", &Level35::bg1);
    t.Method("Init", &Level35::Init).Method("AfterChat", &Level35::AfterChat);
}

void Level35::Init() {
    LevelBase::Init();
    // The level has no AfterChoice: no choice of its dialogue acts in the level.
    OpenPortraitDialogue(*this, setPainting, &Level35::AfterChat);
    systemButton = WindowManager::Instance()->OpenWindow<SystemButton>(WindowName::SystemButton);
}

void Level35::AfterChat() {
    SetPaintingChat* dialogue = HoldPortraitTap(setPainting.Get());
    if (!RefreshChatInfo()) return;
    const std::string& id = chatOperationID;
    if (RunChatEnding(*this, id)) return;
    if (id == "ChangeBGToAmusementPark") {
        ToAmusementPark();
    } else if (id == "RoleScare") {
        Scare();
    } else if (id == OperationIds::kAside1) {
        // One subscription however often the narration opens: its ending line runs once.
        OpenCenterAside(*this, centerAside, true, &Level35::AfterChat);
    } else if (id == "RoleLeave") {
        RoleLeave();
    } else {
        UnknownPortraitOperation(*this, dialogue, id);
    }
}

void Level35::Fade(std::function<void()> onBlack, std::function<void()> onClear) {
    FadeOrAtOnce(*this, blackMask.Get(), {.onBlack = std::move(onBlack), .onClear = std::move(onClear)});
}

void Level35::ToAmusementPark() {
    Ref<Level35> self = this;
    Fade(
        [self] {
            if (Level35* level = self.Get()) {
                ClearDialogue(level->setPainting.Get());
                SetShown(level->bg1, false);
            }
        },
        [self] {
            if (Level35* level = self.Get()) ShowNextLine(level->setPainting.Get(), false);
        });
}

void Level35::Scare() {
    Ref<Level35> self = this;
    Sequence seq = OwnedSequence(this);
    if (Image* mask = blackMask.Get()) seq.Append(TweenFade(*mask, 1, kShoutIn));
    seq.InsertCallback(kShoutIn, [self] {
        Level35* level = self.Get();
        RectTransform* shout = level ? level->boomChat.Get() : nullptr;
        if (!shout) return;
        const Vector2 rest = shout->AnchoredPosition();
        shout->SetAnchoredPosition(kShoutFrom);
        Owned(TweenScale(*shout, 1.0f, kShoutPop).SetEase(Ease::Linear), level);
        Owned(TweenMove(*shout, {rest.x, rest.y, 0}, kShoutPop).SetEase(Ease::Linear), level);
        Sequence shake = OwnedSequence(level);
        shake.AppendInterval(kShoutPop);
        shake.Append(TweenShakeRotation(*shout, kShoutShake, 15, 200, 90, true).SetEase(Ease::Linear));
        shake.AppendInterval(kShoutOut - kShoutIn - kShoutPop - kShoutShake);
        shake.AppendCallback([shout = Ref<RectTransform>(shout), rest, self] {
            Level35* l = self.Get();
            RectTransform* s = shout.Get();
            if (!l || !s) return;
            Owned(TweenScale(*s, 0.0f, kShoutPop).SetEase(Ease::Linear), l);
            Sequence back = OwnedSequence(l);
            back.Append(TweenMove(*s, {kShoutFrom.x, kShoutFrom.y, 0}, kShoutPop)
                            .SetEase(Ease::Linear));
            // Back at rest for a later shout.
            back.AppendCallback([shout, rest] {
                if (RectTransform* r = shout.Get()) r->SetAnchoredPosition(rest);
            });
        });
    });
    seq.InsertCallback(kShoutOut, [self] {
        if (Level35* level = self.Get())
            OpenCenterAside(*level, level->centerAside, true, &Level35::AfterChat);
    });
    seq.InsertCallback(kMaskClear, [self] {
        // The black goes at once, over the opened narration. The mask stays in the scene,
        // clear, so a later fade of the level still shows its black.
        if (Level35* level = self.Get())
            if (Image* mask = level->blackMask.Get()) {
                Tweens::Kill(mask);
                Color c = mask->GetColor();
                c.a = 0;
                mask->SetColor(c);
            }
    });
}

void Level35::RoleLeave() {
    SetPaintingChat* dialogue = setPainting.Get();
    Image* gus = FindPortrait(dialogue, PortraitSide::kLeft, "Role3(Clone)");
    if (gus)
        if (auto* group = gus->GetComponent<CanvasGroup>()) group->SetAlpha(1);
    Ref<Level35> self = this;
    // He slides off and stays where he went: the fade clears the portraits anyway.
    PortraitLeave(*this, gus, {.hide = false, .then = [self] {
                                   Level35* level = self.Get();
                                   if (!level) return;
                                   level->Fade(
                                       [self] {
                                           if (Level35* l = self.Get())
                                               ClearDialogue(l->setPainting.Get());
                                       },
                                       [self] {
                                           if (Level35* l = self.Get())
                                               ShowNextLine(l->setPainting.Get(), false);
                                       });
                               }});
}

}  // namespace tessaly
