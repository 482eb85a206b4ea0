/*
 * Runs a level as timed scenes driven by the ids of its chat lines and choices. AfterChat hands a
 * line's id to Operate and AfterChoice hands a choice's id to Choose; the scenes they start move
 * pictures on a sequence and mostly end in ClickTrigger, ActiveMidAside or ShowChoice, which bring
 * the next line or panel. The bubbles in m_Chat and the narration in m_Aside follow one
 * chatNumber, so a scene that jumps must set it before it refreshes or steps. Many scenes call
 * Disarm first, and the tap then rests until a later step brings the chat on.
 */
#include "levels/Level3.h"

#include <utility>

#include "engine/assets/Sprite.h"
#include "engine/core/Asset.h"
#include "engine/effects/TransitionEffect.h"
#include "engine/render/Camera.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutGroup.h"
#include "framework/LanguageManager.h"
#include "framework/SoundManager.h"
#include "framework/WindowManager.h"
#include "levelengine/ChoiceRows.h"
#include "levelengine/LevelConventions.h"
#include "levelengine/Timing.h"
#include "screens/SystemButton.h"

namespace tessaly {

namespace {

// Both are seconds, and the timelines below count on them: MenLeave hides the bubble over kBubble
// and starts its next step at 0.2, MeiStands fades over kFade and goes on after 1. A new value
// here needs those literal times moved too.
constexpr double kBubble = 0.2;
constexpr double kFade = 1.0;
// Where the door rooms stand in the hall and where the hero steps in, in the pictures' own
// units; a slide of the scenes goes there through FittedX.
constexpr float kRoomX = 750;
constexpr float kNoticeRestX = 750;  // the chapter banner waits right of the screen

void Play(SoundName name) {
    SoundManager::Instance()->PlayEffect(name);
}

RectTransform* RectOf(Component* c) {
    return c ? &c->Transform() : nullptr;
}

GameObject* GameObjectOf(RectTransform* t) {
    return t ? t->GetGameObject() : nullptr;
}

// A child of a scene object; null when either is missing.
GameObject* ChildOf(RectTransform* parent, size_t index) {
    return parent && index < parent->ChildCount() ? parent->GetChild(index)->GetGameObject()
                                                  : nullptr;
}

void HideByEffect(GameObject* go) {
    if (auto* effect = go ? go->GetComponent<TransitionEffect>() : nullptr) effect->Hide();
}

// Reparents the hero under a background at a sibling place, keeping where it stands on screen.
void MoveUnder(RectTransform* what, GameObject* parent, int sibling) {
    if (!what || !parent) return;
    what->SetParent(&parent->Transform(), true);
    // Set after the reparenting, because the index counts among the children of the new parent; 0
    // puts the hero behind the others.
    what->SetSiblingIndex(sibling);
}

// The picture sits in the holder's first child, not in the holder. The size is set after the
// sprite, since the native size is that of the sprite shown; a holder without such a child or
// image is left as it is.
void ShowPicture(RectTransform* holder, const char* picture) {
    GameObject* child = ChildOf(holder, 0);
    auto* image = child ? child->GetComponent<Image>() : nullptr;
    if (!image) return;
    image->SetSprite(Assets::Find<Sprite>(picture));
    image->SetNativeSize();
}

}  // namespace

void Level3::Describe(TypeBuilder<Level3>& t) {
    t.Field("blackMask", &Level3::blackMask)
        .Field("deadText", &Level3::deadText)
        .Field("asideText", &Level3::asideText)
        .Field("knifeLight1", &Level3::knifeLight1)
        .Field("knifeLight2", &Level3::knifeLight2)
        .Field("knifeLight3", &Level3::knifeLight3)
        .Field("clickTrigger", &Level3::clickTrigger)
        .Field("topText1", &Level3::topText1)
        .Field("midAside", &Level3::midAside)
        .Field("topText2", &Level3::topText2)
        .Field("bg1", &Level3::bg1)
        .Field("bg2", &Level3::bg2)
        .Field("bg3", &Level3::bg3)
        .Field("bubble", &Level3::bubble)
        .Field("bg4", &Level3::bg4)
        .Field("stone", &Level3::stone)
        .Field("lanternMonster", &Level3::lanternMonster)
        .Field("door", &Level3::door)
        .Field("closedBox", &Level3::closedBox)
        .Field("openedBox", &Level3::openedBox)
        .Field("bg5", &Level3::bg5)
        .Field("menInBlacks", &Level3::menInBlacks)
        .Field("knifeLights", &Level3::knifeLights)
        .Field("menInBlack", &Level3::menInBlack)
        .Field("bulletEffect", &Level3::bulletEffect)
        .Field("menInBlackLeave", &Level3::menInBlackLeave)
        .Field("MMStand", &Level3::MMStand)
        .Field("MMExpresion", &Level3::MMExpresion)
        .Field("MM", &Level3::MM)
        .Field("MMDown", &Level3::MMDown)
        .Field("soul", &Level3::soul)
        .Field("boomChat", &Level3::boomChat)
        .Field("boomText", &Level3::boomText)
        .Field("bg6", &Level3::bg6)
        .Field("blurredBG6", &Level3::blurredBG6)
        .Field("blurredRole", &Level3::blurredRole)
        .Field("roleWithoutCloth", &Level3::roleWithoutCloth)
        .Field("role", &Level3::role)
        .Field("fireEffect", &Level3::fireEffect)
        .Field("roleUsePistol", &Level3::roleUsePistol)
        .Field("body", &Level3::body)
        .Field("notice", &Level3::notice)
        .Field("notice_Text", &Level3::notice_Text)
        .Field("chatBG", &Level3::chatBG)
        .Field("chatText", &Level3::chatText);
    t.Method("Init", &Level3::Init)
        .Method("AfterChat", &Level3::AfterChat)
        .Method("AfterChoice", &Level3::AfterChoice)
        .Method("ClickTrigger", &Level3::ClickTrigger)
        .Method("AddListener", &Level3::AddListener)
        .Method("ActiveMidAside", &Level3::ActiveMidAside)
        .Method("ClickChangeMidAside", &Level3::ClickChangeMidAside)
        .Method("NoticeAppear", &Level3::NoticeAppear)
        .Method("RemoveNotice", &Level3::RemoveNotice)
        .Method("ShowChoice", &Level3::ShowChoice);
}

Level3::Level3() = default;

// The hot spring waits one whole screen to the left, out of sight at every shape, until it
// slides in.
void Level3::ParkBesideTheScreen() {
    // Only an inactive spring is moved. ToHotSpring switches it active as it starts the slide to
    // 0, so a Refit after that leaves it where it is instead of throwing it back off screen.
    RectTransform* spring = bg6.Get();
    if (spring && !spring->GetGameObject()->ActiveSelf())
        spring->SetAnchoredPosition({FittedX(-kRoomX), 0});
}

void Level3::Refit(const UIRootFit& before) {
    LevelBase::Refit(before);
    ParkBesideTheScreen();
    if (m_Notice.AtRest()) m_Notice.ParkBeside(kNoticeRestX);
}

void Level3::Init() {
    LevelBase::Init();
    ParkBesideTheScreen();
    // The rows a play before this one changed: the middle door is right again, no pistol yet.
    ChoiceRows::SetHintMark(kMiddleDoorRow, "1");
    ChoiceRows::Remove(kPistolRow);

    m_Chat.clickTrigger = clickTrigger;
    m_Chat.chatBG[0] = chatBG;
    m_Chat.chatText[0] = chatText;
    m_Chat.operationTap = OperationTap::Next;
    m_Chat.onStep = [this] { ClickTrigger(); };
    m_Chat.onOperation = [this] { AfterChat(); };
    m_Chat.onChoice = [this] { ShowChoice(); };
    m_Aside.area = midAside;
    m_Aside.text = topText2;
    m_Aside.onStep = [this] { ClickChangeMidAside(); };
    m_Aside.onOperation = [this] {
        // AfterChat has no parameter for its caller, so the flag tells it that this id came from
        // the narration. It is set just before the call and taken down there at once.
        m_FromAside = true;
        AfterChat();
    };
    m_Aside.onChoice = [this] { ShowChoice(); };
    m_Notice.notice = notice;
    m_Notice.notice_Text = notice_Text;
    m_Notice.blackMask = blackMask;
    m_Notice.ParkBeside(kNoticeRestX);  // the banner rests beside the screen at every shape

    if (SetPaintingChat* chat = LoadPrefab(setPainting, "SetPaintingChat")) {
        chat->m_LevelName = m_LevelName;
        chat->Init();
        SubscribeOnce(chat->afterChat, this, &Level3::AfterChat);
        SubscribeOnce(chat->afterChoice, this, &Level3::AfterChoice);
    }
    // The tap area's one listener (its template binds none, or every tap would step twice);
    // it catches nothing until the book's scene begins.
    m_Chat.GiveTapBack();
    systemButton = WindowManager::Instance()->OpenWindow<SystemButton>(WindowName::SystemButton);
}

void Level3::OnClose() {
    LevelBase::OnClose();
    // Only ToHotSpring sets the flag, so a level closed without that scene leaves the running
    // music alone.
    if (m_MusicChanged) SoundManager::Instance()->PlayBGM(SoundName::bgm_main);
    m_MusicChanged = false;
    RestoreCamera();
}

// --- the dialogue ---

void Level3::AfterChat() {
    // The flag is read and cleared before the early return below. Left standing after a failed
    // refresh, it would make the next bubble line look like narration.
    const bool fromAside = m_FromAside;
    m_FromAside = false;
    m_Chat.AfterChatHead();
    if (!RefreshChatInfo()) return;
    if (!Operate(chatOperationID)) {
        // An id the level does not know: the tap comes back where the line was shown.
        if (!m_InBook) {
            if (SetPaintingChat* chat = setPainting.Get()) {
                chat->ResetClickTrigger();
                if (Image* tap = chat->clickTrigger.Get()) tap->SetRaycastTarget(true);
            }
        } else if (fromAside) {
            m_Aside.UnknownOperation(chatOperationID);
        } else {
            m_Chat.UnknownOperation(chatOperationID);
        }
    }
}

void Level3::AfterChoice(std::string choiceOperationID) {
    if (choiceOperationID.empty()) return;
    Choose(choiceOperationID);
}

// The level's common way to bring the next line: chat steps, the ends of timelines and the removal
// of a notice all come here. The styling runs on the bubble that Step hands over, and
// isPsychological is read at that moment, not when the lambda is made.
void Level3::ClickTrigger() {
    m_Chat.Step(nullptr, [this](RectTransform& bubbleRect) {
        StyleSceneBubble(bubbleRect, isPsychological, true, false);
    });
}

void Level3::AddListener() {
    m_Chat.GiveTapBack();
}

void Level3::ActiveMidAside() {
    m_Aside.Open();
}

void Level3::ClickChangeMidAside() {
    m_Aside.Step();
}

void Level3::NoticeAppear(std::string LanguageID) {
    m_Notice.Show(LanguageID);
}

void Level3::RemoveNotice() {
    m_Notice.Remove([this] { ClickTrigger(); });
}

void Level3::ShowChoice() {
    // ShowChoice can run many times in a play, so the row is added only if it is not there yet.
    // BackToSquare sets isGetPistol, and Init takes the row out again for a new play.
    if (isGetPistol) ChoiceRows::AddIfAbsent(kPistolRow, "1", "L3W1126", "UsePistol");
    m_Aside.FadeOutForChoice();
    if (choiceBG) {
        // Shown again, and back above the mid aside that may have moved over it.
        LoadPrefab(choiceBG, "ChoiceBG");
        // The panel was set up on an earlier call; going on to ShowChoicePanel would set it up a
        // second time.
        return;
    }
    ShowChoicePanel(*this, choiceBG, &Level3::AfterChoice, &Level3::ClickTrigger,
                    &Level3::AddListener);
}

void Level3::ChangeBG(GameObject* from, GameObject* to) {
    Image* mask = blackMask.Get();
    // The swap runs during the fade, so it holds Refs and looks the objects up again then. Callers
    // that also move the hero do so one second after the call, as ToTeaHouse does at 1.7 and 2.7.
    Ref<GameObject> fromRef = from;
    Ref<GameObject> toRef = to;
    auto swap = [fromRef, toRef] {
        SetShown(fromRef.Get(), false);
        SetShown(toRef.Get(), true);
    };
    if (!mask) {
        swap();
        return;
    }
    PlainFade(this, *mask, {.onBlack = swap});
}

void Level3::Disarm() {
    m_Chat.Disarm();
}

void Level3::HideBubble(double seconds) {
    // The speaker is forgotten too, so the next line grows its bubble again even when the
    // same speaker says it (a pop would only bring it back to scale 0).
    m_Chat.ClearBubble(seconds);
}

// Shows one line inside a timeline, without a tap: it moves the number on by one, fills the new
// speaker's bubble and grows it. currentChat and currentRoleID are set as well, so that later code
// finds the open bubble, as LeaveRoom does two seconds after its call. With no line at the new
// number it returns null, but the number has moved.
RectTransform* Level3::BubbleLine() {
    ++chatNumber;
    if (!RefreshChatInfo()) return nullptr;
    if (Text* text = m_Chat.TextOf(0, roleID)) text->SetText(chatTxt);
    RectTransform* line = m_Chat.BubbleOf(0, roleID);
    m_Chat.currentChat = line;
    m_Chat.currentRoleID = roleID;
    if (line) {
        // Styled as a step styles its line, whatever the last step left on the bubble.
        StyleSceneBubble(*line, isPsychological, true, false);
        ScaleTo(this, line, 1, kBubble);
    }
    return line;
}

// --- the operation ids of chat lines ---

bool Level3::Operate(const std::string& id) {
    // True means the id was known, not that its scene found all its parts; false is what makes
    // AfterChat give the tap back. A new id needs a branch here, and its scene must bring the chat
    // on itself.
    if (id == "ChangeToBG2") {
        EnterTheBook();
    } else if (id == "ChangeToBG5") {
        ToTeaHouse();
    } else if (id == "PopUpShows") {
        // The tap area rests while the notice is up; the tap on the mask brings the next line.
        Disarm();
        ShowPicture(menInBlack.Get(), "MenInBlackScare");
        StaysNotice("L3C101");
    } else if (id == "MenInBlackLeave") {
        MenLeave();
    } else if (id == "MMStandUp") {
        MeiStands();
    } else if (id == "MenInBlackBack") {
        ManBack();
    } else if (id == "Surround") {
        Surround();
    } else if (id == "Assassinate") {
        Assassinate();
    } else if (id == "LanternMonster") {
        LanternAppears();
    } else if (id == "KillLanternMonster") {
        KillLantern();
    } else if (id == "StoneDown") {
        StoneFalls();
    } else if (id == "Dead") {
        Dead();
    } else if (id == "BlurredVision") {
        Steam();
    } else if (id == "BackToBG2") {
        BackToSquare();
    } else if (id == "ChangePadding") {
        ChangePadding();
    } else if (id == "ChangeChatNumber") {
        Disarm();
        chatNumber = 1032;
        ClickTrigger();
    } else if (id == "Success" || id == "Failed") {
        Disarm();
        RunChatEnding(*this, id);
    } else {
        return false;
    }
    return true;
}

void Level3::EnterTheBook() {
    m_InBook = true;
    Image* mask = blackMask.Get();
    if (mask) mask->SetRaycastTarget(true);
    FadeTo(this, mask, 1, kFade);
    // Black is full at 1, the pictures change at 2 and the fade back ends at 3, when the first
    // line comes. The mask catches taps from the start until then, so no tap can step the chat
    // behind the black.
    Sequence seq = OwnedSequence(this);
    seq.InsertCallback(2, [this] {
        SetShown(bg1.Get(), false);
        SetShown(bg2.Get(), true);
        SetShown(setPainting.Get(), false);
        if (RectTransform* hero = role.Get()) {
            SetShown(hero, true);
            MoveUnder(hero, bg2.Get(), 0);
        }
        FadeTo(this, blackMask.Get(), 0, kFade);
    });
    seq.InsertCallback(3, [this] {
        NoticeAppear("L3C100");
        // The chat runs while the notice slides by.
        if (Image* m = blackMask.Get()) m->SetRaycastTarget(false);
        ClickTrigger();
    });
}

void Level3::ToTeaHouse() {
    Image* mask = blackMask.Get();
    if (mask) mask->SetRaycastTarget(true);
    HideBubble(kBubble);
    // The steps lean on one another: the hero walks from 1.2 to 1.7, the scenes change from 1.7,
    // and at 2.7 he moves under the new one. At 3.7 he is set at -550 and walks for 0.5 to -150,
    // so he arrives at 4.2, when the next line comes and the mask lets taps through.
    Sequence seq = OwnedSequence(this);
    seq.InsertCallback(1.2, [this] {
        Play(SoundName::effect_liu);
        MoveXTo(this, role.Get(), 550, 0.5);
        ScaleTo(this, bubble.Get(), 1, kBubble, Ease::OutBack);
    });
    seq.InsertCallback(1.7, [this] { ChangeBG(bg3.Get(), bg5.Get()); });
    seq.InsertCallback(2.7, [this] {
        MoveUnder(role.Get(), bg5.Get(), 0);
        if (RectTransform* b = bubble.Get()) b->SetLocalScale({0, 0, 0});
    });
    seq.InsertCallback(3.7, [this] {
        if (RectTransform* hero = role.Get()) {
            hero->SetAnchoredPosition({-550, -130});
            MoveXTo(this, hero, -150, 0.5);
        }
    });
    seq.InsertCallback(4.2, [this] {
        ClickTrigger();
        if (Image* m = blackMask.Get()) m->SetRaycastTarget(false);
    });
}

// The banner stays until it is dismissed, unlike NoticeAppear, which shows it while the chat runs
// on. Show is given the id itself, Stay the text already looked up.
void Level3::StaysNotice(const std::string& textID) {
    m_Notice.Stay(LanguageManager::Instance()->GetLanguage(textID), [this] { RemoveNotice(); });
}

void Level3::MenLeave() {
    Disarm();
    HideBubble(kBubble);
    Sequence seq = OwnedSequence(this);
    seq.InsertCallback(0.2, [this] {
        SetShown(menInBlackLeave.Get(), true);
        SetShown(menInBlack.Get(), false);
        MoveXTo(this, menInBlackLeave.Get(), 550, 0.5, Ease::InBack);
    });
    seq.InsertCallback(0.7, [this] { ClickTrigger(); });
}

// He is placed at the start of the jump before he is shown, so he is not seen at his old place.
// The jump takes 0.5, the same as the delay before the tap is armed.
void Level3::ManBack() {
    Disarm();
    if (RectTransform* man = menInBlack.Get()) {
        ShowPicture(man, "MenInBlackAngry");
        man->SetAnchoredPosition({530, 135});
        SetShown(man, true);
        Owned(TweenJump(*man, {250, -130, 0}, 50, 1, 0.5).SetEase(Ease::Linear), this);
    }
    // The player taps for the next line.
    DelayCall(this, 0.5, [this] { m_Chat.Arm(0); });
}

void Level3::MeiStands() {
    Disarm();
    FadeTo(this, MMExpresion.Get(), 1, kFade);
    FadeTo(this, MMStand.Get(), 1, kFade);
    FadeTo(this, MM.Get(), 0, kFade);
    DelayCall(this, 1, [this] { ClickTrigger(); });
}

void Level3::Surround() {
    Disarm();
    HideBubble(kBubble);
    // The men come in at 0.2, the hero's move runs from 1.2 to 2.7, blows and flashes start at
    // 2.7, the men fly out at 4.2 and the notice comes at 4.7. Four blows of 0.2 end at 3.5 and
    // four flashes at 3.7, so both are over before the men fly off.
    Sequence seq = OwnedSequence(this);
    seq.InsertCallback(0.2, [this] {
        SetShown(menInBlack.Get(), false);
        // The first man keeps his height and slides along x only; the next three each go to a
        // point. A man past the fourth is shown but not moved here, and Assassinate sends the one
        // at index 4 on.
        const Vector3 to[4] = {{100, 0, 0}, {250, 220, 0}, {170, 415, 0}, {-250, 290, 0}};
        for (size_t i = 0; i < menInBlacks.size(); ++i) {
            RectTransform* man = menInBlacks[i].Get();
            if (!man) continue;
            SetShown(man, true);
            if (i == 0)
                MoveXTo(this, man, 100, 1, Ease::OutCubic);
            else if (i < 4)
                Owned(TweenMove(*man, to[i], 1).SetEase(Ease::OutCubic), this);
        }
    });
    seq.InsertCallback(1.2, [this] {
        if (FrameAnimator* a = body.Get()) a->SetBool("IsPlay2", true);
    });
    seq.InsertCallback(2.7, [this] {
        if (FrameAnimator* a = body.Get()) a->SetBool("IsPlay2", false);
        // The four blows, one after another, and the flashes that run beside them.
        Sequence blows = OwnedSequence(this);
        // A null entry still takes its sound and its 0.2, so the blows after it keep their time.
        for (size_t i = 0; i < 4 && i < menInBlacks.size(); ++i) {
            Ref<RectTransform> man = menInBlacks[i];
            blows.AppendCallback([] { Play(SoundName::effect_behit); });
            if (RectTransform* m = man.Get())
                blows.Append(TweenShakePosition(*m, 0.2, 100, 50, 90, true));
            else
                blows.AppendInterval(0.2);
        }
        // A light fills while the one before it fades, because Join starts together with the last
        // tween added, which is that fade. Light 0 fills from 0 to 0.2 and fades by 0.4, light 1
        // fills from 0.2 to 0.4, and light 3 is gone at 1.0.
        Sequence flashes = OwnedSequence(this);
        for (size_t i = 0; i < knifeLights.size() && i < 4; ++i) {
            Image* light = knifeLights[i].Get();
            if (!light) continue;
            if (i == 0)
                flashes.Append(TweenFill(*light, 1, 0.2));
            else
                flashes.Join(TweenFill(*light, 1, 0.2));
            flashes.Append(TweenFade(*light, 0, 0.2));
        }
    });
    seq.InsertCallback(4.2, [this] {
        struct Out {
            Vector3 to;
            float turn;
            RotateMode mode;
        };
        // By turns from the present angle, so the first man's -360 is one full spin that ends as
        // it began; To names the final angle.
        const Out outs[4] = {{{550, 0, 0}, -360, RotateMode::By},
                             {{550, 350, 0}, 340, RotateMode::By},
                             {{550, 660, 0}, -360, RotateMode::By},
                             {{-420, 930, 0}, -290, RotateMode::To}};
        for (size_t i = 0; i < 4 && i < menInBlacks.size(); ++i) {
            RectTransform* man = menInBlacks[i].Get();
            if (!man) continue;
            if (i == 0)
                MoveXTo(this, man, outs[i].to.x, 0.5);
            else
                Owned(TweenMove(*man, outs[i].to, 0.5), this);
            Owned(TweenRotate(*man, {0, 0, outs[i].turn}, 0.5, outs[i].mode), this);
        }
    });
    seq.InsertCallback(4.7, [this] { StaysNotice("L3C102"); });
}

void Level3::Assassinate() {
    Disarm();
    if (menInBlacks.size() > 4) {
        SetShown(menInBlacks[4].Get(), true);
        MoveXTo(this, menInBlacks[4].Get(), 550, 0.1, Ease::Linear);
    }
    // The blades are full at 0.8 and 1.0, and both drain from 1.0. The fade that begins at 1.2
    // ends at 2.2, when the next line comes; the soul grows only from 4.2, beside whatever is
    // shown by then.
    Sequence seq = OwnedSequence(this);
    seq.InsertCallback(0.6, [this] {
        Play(SoundName::effect_sword);
        FillTo(this, knifeLight1.Get(), 1, 0.2);
    });
    seq.InsertCallback(0.8, [this] {
        Play(SoundName::effect_sword);
        FillTo(this, knifeLight2.Get(), 1, 0.2);
    });
    seq.InsertCallback(1.0, [this] {
        FillTo(this, knifeLight1.Get(), 0, 0.2);
        FillTo(this, knifeLight2.Get(), 0, 0.2);
    });
    seq.InsertCallback(1.2, [this] {
        FadeTo(this, MMStand.Get(), 0, kFade);
        FadeTo(this, MMExpresion.Get(), 0, kFade);
        FadeTo(this, MMDown.Get(), 1, kFade);
    });
    seq.InsertCallback(2.2, [this] { ClickTrigger(); });
    seq.InsertCallback(4.2, [this] { ScaleTo(this, soul.Get(), 0.5f, 2); });
}

// --- the operation ids of choices ---

void Level3::Choose(const std::string& id) {
    if (id == "Click") {
        // The number steps back by one before ClickTrigger, so the step starts one line earlier
        // than where the choice left it.
        --chatNumber;
        ClickTrigger();
        ScaleTo(this, m_Chat.currentChat.Get(), 1, kBubble);
    } else if (id == "Action") {
        Strike();
    } else if (id == "ChangeToBG3") {
        ToBamboo();
    } else if (id == "ChangeToBG4") {
        ToDoors();
    } else if (id == "ChangeToBG6") {
        ToHotSpring();
    } else if (id == "YelledLoudly") {
        Shout();
    } else if (id == "Open") {
        OpenBox(true);
    } else if (id == "UnOpen") {
        OpenBox(false);
    } else if (id == "UsePistol") {
        Shoot();
    } else if (id == "EnterLeft") {
        Disarm();
        DoorRoom(1, kRoomX, 2);
    } else if (id == "EnterRight") {
        DoorRoom(2, 600, 3);  // the tap area is left as it is
    } else if (id == "EnterMid") {
        MiddleDoor();
    } else if (id == "Leave") {
        LeaveRoom();
    } else {
        m_Chat.UnknownOperation(id);
    }
}

void Level3::ToBamboo() {
    Disarm();
    ChangeBG(bg2.Get(), bg3.Get());
    DelayCall(this, 1, [this] {
        HideBubble(0);
        MoveUnder(role.Get(), bg3.Get(), 0);
        ActiveMidAside();
    });
}

void Level3::ToDoors() {
    Disarm();
    ChangeBG(bg2.Get(), GameObjectOf(bg4.Get()));
    Sequence seq = OwnedSequence(this);
    seq.InsertCallback(1, [this] {
        HideBubble(0);
        if (RectTransform* hero = role.Get(); hero && bg4) {
            MoveUnder(hero, GameObjectOf(bg4.Get()), 0);
            hero->SetAnchoredPosition({0, -190});
        }
    });
    seq.InsertCallback(2, [this] { ActiveMidAside(); });
}

void Level3::ToHotSpring() {
    Disarm();
    RectTransform* hero = role.Get();
    if (hero) hero->SetLocalEulerAngles({0, 180, 0});
    Play(SoundName::effect_liu);
    MoveXTo(this, hero, -500, 0.5);
    Sequence seq = OwnedSequence(this);
    seq.InsertCallback(0.5, [this] {
        SoundManager::Instance()->PlayBGM(SoundName::effect_guqin);
        // Tells OnClose to bring the main music back if the level closes after this; Steam clears
        // the flag once it has done so itself.
        m_MusicChanged = true;
        // The road goes out to FittedX(750) while the spring comes in from FittedX(-750) to 0,
        // both in one second. The two use the same fitted distance, so they keep pace when the
        // screen's shape changes it.
        if (GameObject* road = bg3.Get())
            Owned(TweenMoveX(road->Transform(), FittedX(kRoomX), 1, TweenSpace::Local), this);
        if (RectTransform* spring = bg6.Get()) {
            SetShown(spring, true);
            MoveXTo(this, spring, 0, 1);
        }
    });
    // The slide that began at 0.5 is over, so the hero can change parent; at index 1 he stands in
    // front of the spring's first child. He comes in from 750 and reaches 0 at 2, when the
    // narration opens.
    seq.InsertCallback(1.5, [this] {
        RectTransform* h = role.Get();
        if (!h || !bg6) return;
        MoveUnder(h, GameObjectOf(bg6.Get()), 1);
        h->SetAnchoredPosition({kRoomX, 0});
        MoveXTo(this, h, 0, 0.5);
    });
    seq.InsertCallback(2, [this] {
        RefreshChatInfo();
        ActiveMidAside();
    });
}

void Level3::Shout() {
    Disarm();  // the shout and the blows take their time: no tap goes past them
    HideBubble(kBubble);
    // The shout has a line of its own at 4000. Its text goes into the boom bubble, not into a
    // speaker's, and the step at 2.7 goes on from that number.
    chatNumber = 4000;
    if (RefreshChatInfo()) {
        if (Text* t = boomText.Get()) t->SetText(chatTxt);
    }
    if (RectTransform* boom = boomChat.Get()) {
        Sequence pop = OwnedSequence(this);
        pop.Append(TweenScale(*boom, 1.0f, kBubble));
        pop.Append(TweenShakePosition(*boom, 0.3, 10, 50, 90, true).SetEase(Ease::Linear));
    }
    // The screen is black from 1.5 to 2.2, and what must not be seen to change does so then: at
    // 2.0 the pictures are swapped and the boom bubble is set to scale 0. The black is gone by
    // 2.7, when the next line comes.
    Sequence seq = OwnedSequence(this);
    seq.InsertCallback(1, [this] { FadeTo(this, blackMask.Get(), 1, 0.5); });
    seq.InsertCallback(1.5, [this] {
        Play(SoundName::effect_sword);
        FillTo(this, knifeLight1.Get(), 1, 0.2);
    });
    seq.InsertCallback(1.8, [this] {
        Play(SoundName::effect_sword);
        FillTo(this, knifeLight2.Get(), 1, 0.2);
    });
    seq.InsertCallback(2.0, [this] {
        SetShown(MM.Get(), false);
        if (Image* down = MMDown.Get()) {
            Color c = down->GetColor();
            c.a = 1;
            down->SetColor(c);
        }
        if (RectTransform* boom = boomChat.Get()) {
            Tweens::Kill(boom);
            boom->SetLocalScale({0, 0, 0});
        }
        ShowPicture(menInBlack.Get(), "MenInBlackScare");
        FillTo(this, knifeLight1.Get(), 0, 0.2);
        FillTo(this, knifeLight2.Get(), 0, 0.2);
    });
    seq.InsertCallback(2.2, [this] { FadeTo(this, blackMask.Get(), 0, 0.5); });
    seq.InsertCallback(2.7, [this] {
        ClickTrigger();
        ScaleTo(this, m_Chat.currentChat.Get(), 1, kBubble);
        FadeTo(this, MMDown.Get(), 0, kFade, Ease::Linear);
    });
}

void Level3::Strike() {
    Disarm();  // the kick plays out before the line that answers it
    if (FrameAnimator* a = body.Get()) a->SetBool("IsPlay1", true);
    // The flash fills from 0.2 to 0.4 and fades by 0.6, inside the kick, which runs to 1.1. Only
    // then does the chat step, with the number set back by one as for "Click".
    Sequence seq = OwnedSequence(this);
    seq.InsertCallback(0.2, [this] {
        if (Image* light = knifeLight3.Get()) {
            Sequence flash = OwnedSequence(this);
            flash.Append(TweenFill(*light, 1, 0.2));
            flash.Append(TweenFade(*light, 0, 0.2));
        }
    });
    seq.InsertCallback(1.1, [this] {
        if (FrameAnimator* a = body.Get()) a->SetBool("IsPlay1", false);
        --chatNumber;
        ClickTrigger();
    });
}

void Level3::Shoot() {
    Disarm();
    // The callbacks take copies of fire and bullet, because these locals are gone when the
    // sequence runs. Both check the index, so a list with fewer entries than the scene uses is not
    // read past its end.
    auto fire = [this](size_t i, bool shown) {
        if (i < fireEffect.size()) SetShown(fireEffect[i].Get(), shown);
    };
    auto bullet = [this](size_t i) {
        return i < bulletEffect.size() ? bulletEffect[i].Get() : nullptr;
    };
    fire(0, true);
    SetShown(roleUsePistol.Get(), true);
    SetShown(body.Get(), false);
    Play(SoundName::effect_shot);
    // Each trace fills for 0.2 and then fades for 1, the first from 0.2 and the second from 0.4.
    // The hero's usual picture is back at 0.6 and the next line comes then, while the second trace
    // fades on until 1.6.
    Sequence seq = OwnedSequence(this);
    seq.InsertCallback(0.2, [this, fire, bullet] {
        Play(SoundName::effect_bullet);
        fire(0, false);
        FillTo(this, bullet(0), 1, 0.2);
        fire(1, true);
    });
    seq.InsertCallback(0.4, [this, fire, bullet] {
        Play(SoundName::effect_bullet);
        fire(1, false);
        FadeTo(this, bullet(0), 0, 1);
        FillTo(this, bullet(1), 1, 0.2);
    });
    seq.InsertCallback(0.6, [this, bullet] {
        FadeTo(this, bullet(1), 0, 1);
        SetShown(body.Get(), true);
        SetShown(roleUsePistol.Get(), false);
        ClickTrigger();
    });
}

// --- the lantern, the stone and the doors ---

void Level3::LanternAppears() {
    if (RectTransform* lantern = lanternMonster.Get())
        Owned(TweenJump(*lantern, {293, -220, 0}, 100, 1, 0.5), this);
    // The line comes as the jump of 0.5 ends. The narration's text fades later, from 2, so it
    // stays on screen beside the line for a while.
    Sequence seq = OwnedSequence(this);
    seq.InsertCallback(0.5, [this] { ClickTrigger(); });
    seq.InsertCallback(2, [this] { FadeTo(this, topText2.Get(), 0, 0.5); });
}

void Level3::KillLantern() {
    Disarm();
    HideBubble(kBubble);
    if (FrameAnimator* a = body.Get()) a->SetBool("IsPlay1", true);
    Sequence seq = OwnedSequence(this);
    seq.InsertCallback(0.2, [this] {
        if (FrameAnimator* a = body.Get()) a->SetBool("IsPlay1", false);
        Play(SoundName::effect_behit);
    });
    LanternHit(seq, 0.2);
    seq.InsertCallback(1.6, [this] { BubbleLine(); });
    seq.InsertCallback(3.6, [this] {
        HideBubble(kBubble);
        chatNumber = 2310;
        RefreshChatInfo();
        ActiveMidAside();
    });
}

// The lantern hit, from `at`: it flashes white, shakes as the flash goes, and flies off.
void Level3::LanternHit(Sequence& seq, double at) {
    // The flash is the image of the lantern's first child, and each callback looks it up anew. The
    // flash for 0.2, the shake for 0.2 and the jump for 1 make 1.4 in all, which callers add to
    // the start: KillLantern begins at 0.2 and goes on at 1.6, LeaveRoom begins at 6.7 and goes on
    // at 8.1.
    auto flash = [this] {
        GameObject* child = ChildOf(lanternMonster.Get(), 0);
        return child ? child->GetComponent<Image>() : nullptr;
    };
    seq.InsertCallback(at, [this, flash] { FillTo(this, flash(), 1, 0.2); });
    seq.InsertCallback(at + 0.2, [this, flash] {
        if (RectTransform* lantern = lanternMonster.Get())
            Owned(TweenShakePosition(*lantern, 0.2, 20, 50, 90, true), this);
        FillTo(this, flash(), 0, 0.2);
    });
    seq.InsertCallback(at + 0.4, [this] {
        if (RectTransform* lantern = lanternMonster.Get())
            Owned(TweenJump(*lantern, {550, 0, 0}, 500, 1, 1), this);
    });
}

void Level3::StoneFalls() {
    Play(SoundName::effect_gear);
    // The stone falls from 2 to 2.2 and the sound comes as it lands. At 3.2 the hero is pressed
    // flat, with his x and z scale kept, and the stone rises until 6.2, a second before the
    // failure.
    Sequence seq = OwnedSequence(this);
    seq.InsertCallback(2, [this] {
        if (RectTransform* s = stone.Get()) Owned(TweenMoveY(*s, 0, 0.2), this);
    });
    seq.InsertCallback(2.2, [] { Play(SoundName::effect_stonehit); });
    seq.InsertCallback(3.2, [this] {
        if (RectTransform* hero = role.Get()) {
            Vector3 s = hero->LocalScale();
            hero->SetLocalScale({s.x, 0.3f, s.z});
        }
        if (RectTransform* s = stone.Get()) Owned(TweenMoveY(*s, 1479, 3), this);
    });
    seq.InsertCallback(7.2, [this] { Failed(0, 0, 0); });
}

// The room is the index of a child of bg4, and sibling is the hero's place among those children
// once he is through the door. The room stands at 750 in the hall, so sliding the hall to -750
// brings it to 0, the middle. The walk ends at 0.5 and the slide at 1.5, when the narration opens.
void Level3::DoorRoom(int room, float walkTo, int sibling) {
    Play(SoundName::effect_liu);
    MoveXTo(this, role.Get(), walkTo, 0.5);
    Sequence seq = OwnedSequence(this);
    seq.InsertCallback(0.5, [this, room, sibling] {
        if (RectTransform* hero = role.Get()) hero->SetSiblingIndex(sibling);
        SetShown(ChildOf(bg4.Get(), static_cast<size_t>(room)), true);
        MoveXTo(this, bg4.Get(), FittedX(-kRoomX), 1);
    });
    seq.InsertCallback(1.5, [this] { ActiveMidAside(); });
}

void Level3::MiddleDoor() {
    Disarm();  // the hall's tap area stays off: the doors run on the aside and the panel
    // The value before the increment decides the visit. At 0 the chat keeps its number, at 1 it
    // jumps to 2202 and the door's row gets the mark "0", at 2 it jumps to 2204, which the tests
    // below take as the sign of the last visit.
    const int visit = enterMidNumber++;
    if (visit == 1) {
        chatNumber = 2202;
        ChoiceRows::SetHintMark(kMiddleDoorRow, "0");
    } else if (visit == 2) {
        chatNumber = 2204;
    }
    Play(SoundName::effect_liu);
    MoveXTo(this, role.Get(), kRoomX, 0.5);
    Sequence seq = OwnedSequence(this);
    seq.InsertCallback(0.5, [this] {
        if (RectTransform* hero = role.Get()) hero->SetSiblingIndex(1);
        SetShown(ChildOf(bg4.Get(), 0), true);
        MoveXTo(this, bg4.Get(), FittedX(-kRoomX), 1);
    });
    seq.InsertCallback(1.5, [this] {
        // Back in the hall: the walk and the slide that end now are done with first.
        if (RectTransform* hero = role.Get()) {
            Tweens::Kill(hero);
            hero->SetAnchoredPosition({0, -190});
        }
        if (RectTransform* hall = bg4.Get()) {
            Tweens::Kill(hall);
            hall->SetAnchoredPosition({0, 0});
        }
        RefreshChatInfo();
        if (Text* t = topText2.Get()) {
            t->SetText(chatTxt);
            FadeTo(this, t, 1, 0.5);
        }
        if (chatNumber != 2204) BubbleLine();
    });
    // Tested now, while the sequence is being built; the same test inside the callback runs at
    // 1.5, before BubbleLine moves the number. A change to chatNumber in between would make the
    // two disagree.
    if (chatNumber != 2204) {
        seq.InsertCallback(4, [this] {
            choiceNumber = 50;
            HideBubble(kBubble);
            FadeTo(this, topText2.Get(), 0, 0.5);
        });
        seq.InsertCallback(4.5, [this] { ShowChoice(); });
        return;
    }
    // The third time: lost in the hall for good (ending 2).
    seq.InsertCallback(3.5, [this] { FadeTo(this, topText2.Get(), 0, 0.5); });
    seq.InsertCallback(4, [this] {
        // Here bg1 serves again as a plain black sheet. It is up at 4, a second before the hall
        // starts to hide, so black is there when the hall goes.
        if (GameObject* room = bg1.Get()) {
            SetShown(room, true);
            if (auto* image = room->GetComponent<Image>()) image->SetColor({0, 0, 0, 1});
        }
    });
    seq.InsertCallback(5, [this] { HideByEffect(GameObjectOf(bg4.Get())); });
    seq.InsertCallback(6, [this] {
        if (RectTransform* hero = role.Get()) {
            Owned(TweenRotate(*hero, {0, 0, 720}, 1, RotateMode::By), this);
            ScaleTo(this, hero, 0, 1);
        }
    });
    seq.InsertCallback(7, [this] {
        // The failure waits for the achievement's callback, and the level may be gone by then, so
        // the callback holds a Ref and not a bare pointer.
        Ref<Level3> self = this;
        GetAchieve(2, [self] {
            if (Level3* l = self.Get()) l->Failed(0, 0, 0);
        });
    });
}

void Level3::OpenBox(bool open) {
    if (open) {
        SetShown(openedBox.Get(), true);
        SetShown(closedBox.Get(), false);
    }
    ActiveMidAside();
    if (!open) return;
    DelayCall(this, 2, [this] {
        Image* box = openedBox.Get();
        FadeTo(this, box, 0, kFade);
        if (GameObject* inside = ChildOf(RectOf(box), 0))
            FadeTo(this, inside->GetComponent<Image>(), 0, kFade);
    });
}

void Level3::LeaveRoom() {
    Disarm();
    // Shows the current line by hand, without moving the number on as BubbleLine does: the old
    // bubble closes and the speaker's opens. The old one must be kept in lastChat before
    // currentChat is set, or the new bubble would be the one to close.
    RefreshChatInfo();
    m_Chat.lastChat = m_Chat.currentChat;
    ScaleTo(this, m_Chat.lastChat.Get(), 0, kBubble);
    if (Text* t = m_Chat.TextOf(0, roleID)) t->SetText(chatTxt);
    m_Chat.currentChat = m_Chat.BubbleOf(0, roleID);
    m_Chat.currentRoleID = roleID;
    ScaleTo(this, m_Chat.currentChat.Get(), 1, kBubble);

    auto roomDoor = [this]() -> FrameAnimator* {
        GameObject* room = ChildOf(bg4.Get(), 2);
        return room ? room->GetComponent<FrameAnimator>() : nullptr;
    };
    // A long scene without taps. The first line stays until 2, the door shuts at 3.2 with its text
    // up until 5.2, the lantern is hit at 6.7, two lines follow at 8.1 and 10.1, and the narration
    // opens at 12.3. Each HideBubble is given its 0.2 before the next step.
    Sequence seq = OwnedSequence(this);
    seq.InsertCallback(2, [this] { HideBubble(kBubble); });
    seq.InsertCallback(2.2, [this] {
        if (RectTransform* hero = role.Get()) hero->SetLocalEulerAngles({0, 180, 0});
    });
    seq.InsertCallback(3.2, [this, roomDoor] {
        ShakeCamera();
        Play(SoundName::effect_closestonedoor);
        if (FrameAnimator* a = roomDoor()) a->SetBool("CloseDoor", true);
        ++chatNumber;
        RefreshChatInfo();
        if (Text* t = topText2.Get()) {
            t->SetText(chatTxt);
            FadeTo(this, t, 1, 0.5);
        }
    });
    seq.InsertCallback(5.2, [this] {
        FadeTo(this, topText2.Get(), 0, 0.5);
        if (FrameAnimator* a = body.Get()) a->SetBool("IsPlay2", true);
    });
    seq.InsertCallback(6.7, [this] {
        if (FrameAnimator* a = body.Get()) a->SetBool("IsPlay2", false);
    });
    LanternHit(seq, 6.7);
    seq.InsertCallback(8.1, [this, roomDoor] {
        if (FrameAnimator* a = roomDoor()) a->StartPlayback();
        if (RectTransform* hero = role.Get()) hero->SetLocalEulerAngles({0, 0, 0});
        BubbleLine();
    });
    seq.InsertCallback(10.1, [this] {
        ++chatNumber;
        if (!RefreshChatInfo()) return;
        if (Text* t = m_Chat.TextOf(0, roleID)) t->SetText(chatTxt);
        // The bubble is already open, so From turns the tween round: it starts at 0 and ends at
        // the scale the bubble has now, which pops the new text without closing the bubble first.
        if (RectTransform* line = m_Chat.currentChat.Get())
            Owned(TweenScale(*line, 0.0f, kBubble).From(), this);
    });
    seq.InsertCallback(12.1, [this] { HideBubble(kBubble); });
    seq.InsertCallback(12.3, [this] {
        // The same number as in KillLantern: both scenes with the lantern lead to the same
        // narration.
        chatNumber = 2310;
        RefreshChatInfo();
        ActiveMidAside();
    });
}

void Level3::ShakeCamera() {
    Camera* camera = Camera::Main();
    if (!camera) return;
    GameObject* go = camera->GetGameObject();
    // The rest place is recorded only on the first shake. Taken again during a shake, it would
    // store a displaced camera, and RestoreCamera would leave it there.
    if (!m_CameraMoved) {
        m_CameraRest = go->Transform().Position();
        m_CameraMoved = true;
    }
    m_CameraShake = Owned(TweenShakeCamera(*go, 1, 5, 100, 90, true).SetEase(Ease::OutCubic), this);
}

void Level3::RestoreCamera() {
    if (!m_CameraMoved) return;
    // Killed before the camera is put back, or the next step of the shake would move it again.
    m_CameraShake.Kill();
    if (Camera* camera = Camera::Main())
        camera->GetGameObject()->Transform().SetPosition(m_CameraRest);
    m_CameraMoved = false;
}

void Level3::BackToSquare() {
    Sequence seq = OwnedSequence(this);
    seq.InsertCallback(2, [this] {
        Image* box = openedBox.Get();
        FadeTo(this, box, 0, kFade);
        if (GameObject* inside = ChildOf(RectOf(box), 0))
            FadeTo(this, inside->GetComponent<Image>(), 0, kFade);
        if (Image* mask = blackMask.Get())
            if (auto* button = mask->GetComponent<Button>()) button->onClick.RemoveAllListeners();
        SetShown(bg2.Get(), true);
        SetShown(ChildOf(bg4.Get(), 0), false);
        HideByEffect(ChildOf(bg4.Get(), 2));
        if (door.size() > 3) HideByEffect(door[3].Get());
        FadeTo(this, topText2.Get(), 0, 0.5);
    });
    seq.InsertCallback(4, [this] { BubbleLine(); });
    seq.InsertCallback(5, [this] { NoticeAppear("L3C103"); });
    seq.InsertCallback(6, [this] {
        // Set before the ShowChoice at 8 reads it, so the pistol is already offered on the panel
        // that ends this scene.
        isGetPistol = true;
        ++chatNumber;
        if (!RefreshChatInfo()) return;
        if (Text* t = m_Chat.TextOf(0, roleID)) t->SetText(chatTxt);
        m_Chat.currentChat = m_Chat.BubbleOf(0, roleID);
        m_Chat.currentRoleID = roleID;
        if (RectTransform* line = m_Chat.currentChat.Get())
            Owned(TweenScale(*line, 0.0f, kBubble).From(), this);
    });
    seq.InsertCallback(8, [this] {
        HideBubble(kBubble);
        // The panel reads only the number: the signpost's group from its second row, so the
        // temple doors are not offered again.
        chatChoiceID = "L0C11";
        ShowChoice();
    });
}

// --- the dialogue's own controls, and the endings ---

// The signpost's lines get a wide left margin; the right and bottom keep the bubble's own
// margins, so no line sits on its outline.
void Level3::ChangePadding() {
    // The margin is not set now but on each later tap, on the bubble that is current then. A step
    // that a timeline makes through ClickTrigger does not pass the button, so this listener does
    // not run for it.
    if (Image* area = clickTrigger.Get())
        if (auto* button = area->GetComponent<Button>())
            button->onClick.AddListener([this] {
                if (RectTransform* line = m_Chat.currentChat.Get())
                    if (auto* layout = line->GetComponent<LayoutGroup>())
                        layout->SetPadding(RectOffset{80, 20, 25, 30});
            });
    m_Chat.Arm(0.1);
}

void Level3::Dead() {
    Disarm();  // nothing past the knock-out
    Sequence seq = OwnedSequence(this);
    seq.InsertCallback(3, [this] {
        Image* mask = blackMask.Get();
        if (!mask) return;
        // The mask starts black at five times its size and shrinks to 1 by 3.5, when the failure
        // is called. Its scale is set before the tween is made, since the tween runs from the
        // scale it finds.
        mask->Transform().SetLocalScale({5, 5, 5});
        mask->SetColor({0, 0, 0, 1});
        if (Text* t = deadText.Get()) {
            t->SetText(LanguageManager::Instance()->GetLanguage("L3C104"));
            SetShown(t, true);
        }
        Owned(TweenScale(mask->Transform(), 1.0f, 0.5).SetEase(Ease::InExpo), this);
    });
    seq.InsertCallback(3.5, [this] { Failed(0, 0, 3); });
}

void Level3::Steam() {
    FadeTo(this, blurredBG6.Get(), 1, kFade);
    FadeTo(this, blurredRole.Get(), 1, kFade);
    if (FrameAnimator* a = body.Get())
        if (GameObject* image = ChildOf(&a->Transform(), 0))
            FadeTo(this, image->GetComponent<Image>(), 0, kFade);
    // White rises from 2 to 4, the pictures change behind it at 4, the line is left to read for
    // two seconds, and the white clears from 6 to 7, before the achievement.
    Sequence seq = OwnedSequence(this);
    seq.InsertCallback(2, [this] {
        if (Image* mask = blackMask.Get()) {
            // White with alpha 0 comes first: the same mask is black in other scenes, and the fade
            // moves only the alpha.
            mask->SetColor({1, 1, 1, 0});
            FadeTo(this, mask, 1, 2);
        }
    });
    seq.InsertCallback(4, [this] {
        ++chatNumber;
        if (RefreshChatInfo())
            if (Text* t = topText2.Get()) t->SetText(chatTxt);
        // The line is read on the white: the aside comes in front of the mask.
        if (Image* area = midAside.Get()) area->Transform().SetAsLastSibling();
        SetShown(blurredRole.Get(), false);
        SetShown(blurredBG6.Get(), false);
        SetShown(role.Get(), false);
        SetShown(roleWithoutCloth.Get(), true);
    });
    seq.InsertCallback(6, [this] {
        FadeTo(this, blackMask.Get(), 0, kFade);
        FadeTo(this, asideText.Get(), 0, kFade);
    });
    seq.InsertCallback(7, [this] {
        Ref<Level3> self = this;
        GetAchieve(1, [self] {
            Level3* l = self.Get();
            if (!l) return;
            l->Failed(0, 0, 0);
            // The main music is back from here, so the flag is cleared and OnClose does not start
            // it a second time.
            SoundManager::Instance()->PlayBGM(SoundName::bgm_main);
            l->m_MusicChanged = false;
        });
    });
}

}  // namespace tessaly
