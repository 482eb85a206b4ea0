/*
 * Drives the level's story from chat lines: the opening hands over to the portrait dialogue, and
 * the operation id of a line decides what happens next. AfterChat dispatches those ids for both
 * the portrait dialogue and the centre narration, and AfterChoice does so for choices. Bubble and
 * Aside advance the shared chatNumber themselves, so they call RefreshChatInfo before they read
 * chatTxt. Taps are switched off while a step plays and come back when its text has settled.
 */
#include "levels/Level0.h"

#include "engine/tween/TransformTweens.h"
#include "engine/tween/UiTweens.h"
#include "framework/AppConst.h"
#include "framework/Extension.h"
#include "framework/GameDataManager.h"
#include "framework/LanguageManager.h"
#include "framework/WindowManager.h"
#include "levelengine/LevelConventions.h"
#include "levelengine/PortraitIdioms.h"
#include "levelengine/Timing.h"
#include "screens/SystemButton.h"

namespace tessaly {

namespace {

constexpr double kBubbleTime = 0.2;
constexpr double kOpeningHold = 1.0;  // the black between the opening and the dialogue
constexpr double kTextOut = 0.5;
constexpr double kTextIn = 1.0;
// After the red text of the black-mask narration the level fails this much later.
constexpr float kRedTextFailDelay = 1.0f;

bool IsZero(Vector3 v) {
    return v.x == 0 && v.y == 0 && v.z == 0;
}

// The text fades out, takes text, fades in; then done.
Sequence SwapText(Object* owner, Text& label, std::string text, std::function<void()> done) {
    // The fade in starts inside the callback as a tween of its own, so the sequence has to wait
    // kTextIn for it. Thus done runs 0.5 + 1.0 = 1.5 s after the call, with the new text fully
    // visible. The label is held by Ref because it may go before the callback runs.
    Ref<Text> ref = &label;
    Sequence seq = OwnedSequence(owner);
    seq.Append(TweenFade(label, 0, kTextOut));
    seq.AppendCallback([ref, owner = Ref<Object>(owner), text = std::move(text)] {
        if (Text* l = ref.Get()) {
            l->SetText(text);
            Owned(TweenFade(*l, 1, kTextIn), owner.Get());
        }
    });
    seq.AppendInterval(kTextIn);
    if (done) seq.AppendCallback(std::move(done));
    return seq;
}

}  // namespace

void Level0::Describe(TypeBuilder<Level0>& t) {
    // The dialogue and narration widgets are not listed, because they are filled when their
    // prefabs are opened rather than from the scene.
    t.Field("blackMask", &Level0::blackMask)
        .Field("asideTxt", &Level0::asideTxt)
        .Field("bubble", &Level0::bubble)
        .Field("bubbleTxt", &Level0::bubbleTxt)
        .Field("TicketOfficeBG", &Level0::TicketOfficeBG)
        .Field("AmusementParkGateBG", &Level0::AmusementParkGateBG)
        .Field("StoreBG", &Level0::StoreBG);
    t.Method("Init", &Level0::Init)
        .Method("ChangeBG", &Level0::ChangeBG)
        .Method("AfterChat", &Level0::AfterChat)
        .Method("AfterChoice", &Level0::AfterChoice)
        .Method("Aside", &Level0::Aside);
}

void Level0::Init() {
    // The opening first: it starts (and shows line 1000) only after the base Init below.
    if (DormitoryChat* opening = LoadPrefab(dormitory, "DormitoryChat")) {
        opening->m_LevelName = m_LevelName;
        opening->changBG.Add(this, &Level0::ChangeBG);
    }
    LevelBase::Init();
    systemButton = WindowManager::Instance()->OpenWindow<SystemButton>(WindowName::SystemButton);
}

void Level0::ChangeBG() {
    Ref<Level0> self = this;
    LeaveOpening(
        *this, blackMask.Get(), dormitory.Get(),
        [self] {
            if (Level0* level = self.Get())
                OpenPortraitDialogue(*level, level->setPainting, &Level0::AfterChat,
                                     &Level0::AfterChoice);
        },
        kOpeningHold);
}

void Level0::AfterChat() {
    SetPaintingChat* chat = setPainting.Get();
    // The centre narration reports its operation lines here too. The tap area goes dead before
    // anything else, so a second tap cannot start the next line while this operation plays.
    if (chat) {
        if (Image* tap = chat->clickTrigger.Get()) tap->SetRaycastTarget(false);
        chat->ResetClickTrigger();
    }
    if (!RefreshChatInfo()) return;
    const std::string& id = chatOperationID;
    if (RunChatEnding(*this, id)) return;
    if (id == "Aside1") {
        // The handler is subscribed once however often the narration opens, so each of its
        // operation lines runs once.
        OpenCenterAside(*this, centerAside, true, &Level0::AfterChat);
    } else if (id == "Aside2") {
        OpenBottomAside(*this, bottomAside);
    } else if (id == "ClearRole") {
        // The callback given to ClickTrigger runs before the line changes, so the old portraits
        // are cleared before the next line brings its own. The Refs cover a dialogue that goes
        // during the one-second wait.
        Ref<SetPaintingChat> chatRef = chat;
        DelayCall(this, 1.0, [chatRef] {
            if (SetPaintingChat* c = chatRef.Get())
                c->ClickTrigger(true, [chatRef] {
                    if (SetPaintingChat* c2 = chatRef.Get()) c2->ClearRole();
                });
        });
    } else if (id == "ChangeRole") {
        if (chat) {
            chat->IsChangeRole();
            chat->ClickTrigger(true, nullptr);
        }
    } else if (id == "PopBubble") {
        Bubble(true);
    } else if (id == "ClosePop") {
        Bubble(false);
    } else if (id == "Cut") {
        if (chat) chat->Cut();
    } else if (id == "Judge") {
        if (Extension::ToBool(
                GameDataManager::GetSerializeData(AppConst::GameInfoFile, m_LevelName + "A1", "")))
            chatNumber = kJudgeJump;
        if (chat) chat->ClickTrigger(true, nullptr);
    } else if (id == "ChangeBG1") {
        if (chat) chat->ChangeBG(TicketOfficeBG.Get(), StoreBG.Get(), chatNumber);
    } else if (id == "ChangeBG2") {
        if (chat) chat->ChangeBG(StoreBG.Get(), TicketOfficeBG.Get(), chatNumber);
    } else if (id == "ChangeBG3") {
        if (chat) chat->ChangeBG(TicketOfficeBG.Get(), AmusementParkGateBG.Get(), kGateJump);
    }
}

void Level0::Bubble(bool open) {
    if (RectTransform* rect = bubble.Get() ? &bubble->Transform() : nullptr) {
        if (open) {
            if (Text* text = bubbleTxt.Get())
                text->SetText(LanguageManager::Instance()->GetLanguage("L0C0"));
            Owned(TweenScale(*rect, 1.0f, kBubbleTime).SetEase(Ease::OutBack), this);
        } else {
            Owned(TweenScale(*rect, 0.0f, kBubbleTime).SetEase(Ease::InBack), this);
        }
    }
    // The narration moves on even when the template has no bubble, since this part lies outside
    // the check above.
    ++chatNumber;
    if (!RefreshChatInfo()) return;
    CenterAside* aside = centerAside.Get();
    Text* text = aside ? aside->asideText.Get() : nullptr;
    if (!text) return;
    Ref<CenterAside> asideRef = aside;
    // The narration takes taps again only once its new text is in, 1.5 s from here, so a tap
    // cannot interrupt the swap.
    SwapText(this, *text, chatTxt, [asideRef] {
        if (CenterAside* a = asideRef.Get())
            if (Image* tap = a->centerAside.Get()) tap->SetRaycastTarget(true);
    });
}

void Level0::AfterChoice(std::string choiceOperationID) {
    if (choiceOperationID == "Cut") {
        if (SetPaintingChat* chat = setPainting.Get()) chat->Cut();
    } else if (choiceOperationID == "Aside1") {
        // The narration opens on the choice's goto line: the chat number stays.
        if (SetPaintingChat* chat = setPainting.Get())
            if (Image* tap = chat->clickTrigger.Get()) tap->SetRaycastTarget(false);
        OpenCenterAside(*this, centerAside, true, &Level0::AfterChat, false);
    }
}

void Level0::Aside() {
    // The mask stops taking taps for the length of the step, which keeps one step from overlapping
    // the next. The normal path turns it on again at the end of its text swap.
    Image* mask = blackMask.Get();
    if (mask) mask->SetRaycastTarget(false);
    if (Image* b = bubble.Get(); b && !IsZero(b->Transform().LocalScale()))
        Owned(TweenScale(b->Transform(), 0.0f, kBubbleTime).SetEase(Ease::Linear), this);
    Text* text = asideTxt.Get();
    if (!text) return;
    Ref<Text> textRef = text;
    // This looks at the line already on display, before chatNumber is raised below.
    if (chatOperationID == "Failed") {
        // The red failure text; the mask stays untappable and the level fails after it, so
        // the player is never left under a dead mask.
        const Vector3 restScale = text->Transform().LocalScale();
        // The template's scale is read beforehand because the callback sets the scale to zero and
        // needs the old value as the target to grow back to. Red with alpha 0 lets the fade bring
        // the colour in.
        Sequence seq = OwnedSequence(this);
        seq.Append(TweenFade(*text, 0, kTextOut));
        seq.AppendCallback([this, textRef, restScale] {
            Text* t = textRef.Get();
            if (!t) return;
            t->SetAlignment(TextAnchor::MiddleCenter);
            t->SetText(LanguageManager::Instance()->GetLanguage("L0C1"));
            t->SetColor({1, 0, 0, 0});
            t->Transform().SetLocalScale({0, 0, 0});
            Owned(TweenFade(*t, 1, kTextIn), this);
            Owned(TweenScale(t->Transform(), restScale, kTextIn), this);
        });
        // This wait covers the fade and growth started in the callback. Failed is called at 0.5 +
        // 1.0 = 1.5 s and adds its own second, so the level fails about 2.5 s after the step. If
        // the text has gone by then, only the display is skipped and the level still fails.
        seq.AppendInterval(kTextIn);
        seq.AppendCallback([this] { Failed(0, 0, kRedTextFailDelay); });
        return;
    }
    ++chatNumber;
    if (!RefreshChatInfo()) return;
    Ref<Image> maskRef = mask;
    SwapText(this, *text, chatTxt, [maskRef] {
        if (Image* m = maskRef.Get()) m->SetRaycastTarget(true);
    });
}

}  // namespace tessaly
