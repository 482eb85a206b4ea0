/*
 * Leads from a dormitory opening through black into a portrait dialogue, then acts on the
 * operation id each dialogue line may carry. AfterChat is the hub: endings are tried first, then
 * one branch changes the background, opens a narration or the flashback, or simply goes on to the
 * next line. Delayed work holds the level through a Ref and looks it up again when it runs. Init
 * has to fill m_Flashback before OpenFlashback or ClickTrigger can use it, since both work on that
 * one object.
 */
#include "levels/Level32.h"

#include "engine/tween/UiTweens.h"
#include "framework/WindowManager.h"
#include "levelengine/LevelConventions.h"
#include "levelengine/PortraitIdioms.h"
#include "levelengine/PortraitSteps.h"
#include "levelengine/Timing.h"
#include "screens/SystemButton.h"

namespace tessaly {

namespace {
constexpr double kShineHalf = 0.5;     // the shine comes, then goes, in this time each
constexpr double kEveningAfter = 1.0;  // "Aside1": the background changes behind the narration
}  // namespace

void Level32::Describe(TypeBuilder<Level32>& t) {
    t.Field("balckMask", &Level32::balckMask)
        .Field("bg1", &Level32::bg1)
        .Field("bg2", &Level32::bg2)
        .Field("bg3", &Level32::bg3)
        .Field("bg4", &Level32::bg4)
        .Field("shrine", &Level32::shrine)
        .Field("dormitoryBG", &Level32::dormitoryBG)
        .Field("clickTrigger", &Level32::clickTrigger)
        .Field("chatBG", &Level32::chatBG)
        .Field("chatText", &Level32::chatText);
    t.Method("Init", &Level32::Init)
        .Method("ChangeBG", &Level32::ChangeBG)
        .Method("AfterChat", &Level32::AfterChat)
        .Method("AfterChoice", &Level32::AfterChoice)
        .Method("ClickTrigger", &Level32::ClickTrigger);
}

void Level32::Init() {
    LevelBase::Init();
    m_Flashback.overlay = dormitoryBG;
    m_Flashback.clickTrigger = clickTrigger;
    m_Flashback.chatBG = chatBG;
    m_Flashback.chatText = chatText;
    // The flashback never hands back: the tap after a line with an id fails the level.
    m_Flashback.end = OverlayEnd::Fail;
    // Without the prefab there is nothing to subscribe to, and ChangeBG is the step that opens the
    // dialogue; the rest of Init still runs.
    if (DormitoryChat* opening = LoadPrefab(dormitory, "DormitoryChat"))
        SubscribeOnce(opening->changBG, this, &Level32::ChangeBG);
    systemButton = WindowManager::Instance()->OpenWindow<SystemButton>(WindowName::SystemButton);
}

void Level32::ChangeBG() {
    Ref<Level32> self = this;
    // The portrait dialogue opens in this callback, not beside the LeaveOpening call, so the
    // opening is left first. The Ref is resolved again because the level may be gone by then.
    LeaveOpening(*this, balckMask.Get(), dormitory.Get(), [self] {
        if (Level32* level = self.Get())
            OpenPortraitDialogue(*level, level->setPainting, &Level32::AfterChat,
                                 &Level32::AfterChoice);
    });
}

void Level32::AfterChat() {
    // Comes before every early return below, so even a line with no operation to run has passed
    // through it.
    SetPaintingChat* dialogue = HoldPortraitTap(setPainting.Get());
    if (!RefreshChatInfo()) return;
    const std::string& id = chatOperationID;
    if (RunChatEnding(*this, id)) return;
    if (id == "ChangeBGToPark") {
        ChangeScene(bg1, bg2);
    } else if (id == "ChangeBGToPlayGround") {
        ChangeScene(bg1, bg3);
    } else if (id == "Cut") {
        // Two empty refs: the same passage through the mask, with no background to hide or show.
        ChangeScene({}, {});
    } else if (id == "ChangeBGToDormitory") {
        OpenFlashback();
    } else if (id == "Aside") {
        // The narration's own "HideAside" line brings the dialogue back: no subscription.
        OpenCenterAside(*this, centerAside, true);
    } else if (id == "Aside1") {
        OpenCenterAside(*this, centerAside, true);
        Ref<Level32> self = this;
        // The swap runs one second after the narration opens and does not wait for it to end. Both
        // backgrounds change in the same callback, so neither a gap nor the old picture is left
        // between them.
        DelayCall(this, kEveningAfter, [self] {
            if (Level32* level = self.Get()) {
                SetShown(level->bg4.Get(), true);
                SetShown(level->bg2.Get(), false);
            }
        });
    } else if (id == "AddChatNumber2") {
        chatNumber += 2;
        ShowNextLine(dialogue);
    } else if (id == "Shiny") {
        // The shine is only started here; the dialogue goes on at once while it plays.
        Shiny();
        ShowNextLine(dialogue);
    } else {
        UnknownPortraitOperation(*this, dialogue, id);
    }
}

void Level32::AfterChoice(std::string) {}

void Level32::ClickTrigger() { m_Flashback.Tap(setPainting.Get()); }

// Hides one object and shows another under the mask, then lets the dialogue go on. Without a mask
// the swap and the next line happen at once, so the dialogue never hangs on a missing image.
void Level32::ChangeScene(Ref<GameObject> hide, Ref<GameObject> show) {
    SetPaintingChat* dialogue = setPainting.Get();
    Image* mask = balckMask.Get();
    if (!mask) {
        SetShown(hide.Get(), false);
        SetShown(show.Get(), true);
        ShowNextLine(dialogue, false);
        return;
    }
    ChangePortraitScene(*this, dialogue, *mask, {.hide = hide, .show = show});
}

void Level32::OpenFlashback() {
    Ref<Level32> self = this;
    // The flashback is put up while the screen is black and told it is open once the black has
    // cleared, so its appearance is not seen. The dialogue is handed over only in the second step.
    FadeOrAtOnce(*this, balckMask.Get(),
                 {.onBlack = [self] { if (Level32* l = self.Get()) l->m_Flashback.Show(); },
                  .onClear = [self] {
                      if (Level32* l = self.Get()) l->m_Flashback.Opened(l->setPainting.Get());
                  }});
}

// Raises the shine's alpha to 1 in the first half second and back to 0 in the next, one second in
// all. A missing image just skips it, since the caller shows the next line itself.
void Level32::Shiny() {
    Image* shine = shrine.Get();
    if (!shine) return;
    Sequence seq = OwnedSequence(this);
    seq.Append(TweenFade(*shine, 1, kShineHalf));
    seq.Append(TweenFade(*shine, 0, kShineHalf));
}

}  // namespace tessaly
