/*
 * Plays the level as a phone chat followed by a portrait dialogue, with AfterChat as the hub both
 * report to. Each line's operation id picks one branch there, which moves the dialogue on, changes
 * the scene or opens a narration. Scene changes run in delayed callbacks: objects are swapped
 * while the mask is black, and the next stage opens once it has cleared. The line number
 * chatNumber is shared by all stages, so it has to be moved on before the next stage opens. A zone
 * choice is kept in areaName until a later line asks for it.
 */
#include "levels/Level10.h"

#include <array>
#include <string_view>

#include "engine/ui/Text.h"
#include "framework/LanguageManager.h"
#include "framework/WindowManager.h"
#include "levelengine/LevelConventions.h"
#include "levelengine/PhoneIdioms.h"
#include "levelengine/PortraitSteps.h"
#include "levelengine/Timing.h"
#include "screens/SystemButton.h"

namespace tessaly {

namespace {

constexpr double kPhoneAway = 2.0;  // the phone slides away this long after the line
constexpr double kMaskAfterPhone = 0.2;
constexpr double kBlackHold = 1.0;
constexpr double kChoiceLine = 1.0;  // the zone's goto line shows this long after the choice
constexpr int kSkippedLines = 3;

// The order has no meaning, as IsArea only tests membership.
constexpr std::array<std::string_view, 9> kAreas = {"1fA", "1fB", "1fC", "2fA", "2fB",
                                                     "2fC", "3fA", "3fB", "3fC"};

}  // namespace

// Compares whole strings, so "2fB" passes while "2FB", "2f" and an empty id do not.
bool Level10::IsArea(const std::string& id) {
    for (std::string_view area : kAreas)
        if (id == area) return true;
    return false;
}

void Level10::Describe(TypeBuilder<Level10>& t) {
    t.Field("balckMask", &Level10::balckMask)
        .Field("bg1", &Level10::bg1)
        .Field("bg2", &Level10::bg2)
        .Field("bg3", &Level10::bg3)
        .Field("bg4", &Level10::bg4)
        .Field("bg5", &Level10::bg5);
    t.Method("Init", &Level10::Init)
        .Method("AfterChat", &Level10::AfterChat)
        .Method("AfterChoice", &Level10::AfterChoice)
        .Method("ChangeAreaName", &Level10::ChangeAreaName);
}

void Level10::Init() {
    LevelBase::Init();
    systemButton = WindowManager::Instance()->OpenWindow<SystemButton>(WindowName::SystemButton);
    OpenPhoneChat(*this, phone, {.title = "Role5", .deskY = 0}, &Level10::AfterChat);
}

void Level10::AfterChat() {
    SetPaintingChat* dialogue = HoldPortraitTap(setPainting.Get());
    if (!RefreshChatInfo()) return;
    // This is a reference, not a copy: once a branch has refreshed the chat info, id would read
    // the newer line's operation.
    const std::string& id = chatOperationID;
    if (RunChatEnding(*this, id)) return;
    if (id == "ChangeBG1") {
        LeavePhone();
    } else if (id == "AddChatNumber3") {
        chatNumber += kSkippedLines;
        GivePortraitTapBack(dialogue);
    } else if (id == "ChangeToBG3") {
        if (dialogue) dialogue->ChangeBG(bg2.Get(), bg3.Get(), 0);
    } else if (id == "ChangeToBG4") {
        ChangeToNarratedScene(bg4.Get());
    } else if (id == "ChangeToBG5") {
        ChangeToNarratedScene(bg5.Get());
    } else if (id == "ChangeChatTxt") {
        ChangeChatTxt();
    } else if (id == "Aside") {
        OpenCenterAside(*this, centerAside, true, &Level10::AfterChat);
    } else if (id == "Cut") {
        if (dialogue) dialogue->Cut();
    } else {
        UnknownPortraitOperation(*this, dialogue, id);
    }
}

// Choices that are not zones are ignored here and leave areaName as it was.
void Level10::AfterChoice(std::string choiceOperationID) {
    if (IsArea(choiceOperationID)) ChangeAreaName(choiceOperationID);
}

void Level10::ChangeAreaName(std::string choiceOperationID) {
    areaName = choiceOperationID +
               LanguageManager::Instance()->GetLanguage(m_LevelName + kAreaSuffix);
    // The number steps back at once but the line shows a second later, so code running in between
    // sees the lower number.
    --chatNumber;
    Ref<Level10> self = this;
    DelayCall(this, kChoiceLine, [self] {
        if (Level10* level = self.Get()) ShowNextLine(level->setPainting.Get());
    });
}

// Counted from the call, the phone closes at 2.0 s and the fade starts at 2.2 s. The backgrounds
// are swapped on black, and the dialogue starts only after the screen has cleared.
void Level10::LeavePhone() {
    Ref<Level10> self = this;
    Sequence seq = OwnedSequence(this);
    seq.AppendInterval(kPhoneAway);
    seq.AppendCallback([self] {
        if (Level10* level = self.Get())
            if (Phone* p = level->phone.Get()) p->Close();
    });
    seq.AppendInterval(kMaskAfterPhone);
    seq.AppendCallback([self] {
        Level10* level = self.Get();
        // A destroyed level also gives a null mask. The branch below then runs two callbacks that
        // each find no level and do nothing, so PlainFade is reached only with a live one.
        Image* mask = level ? level->balckMask.Get() : nullptr;
        auto swap = [self] {
            if (Level10* l = self.Get()) {
                SetShown(l->bg2.Get(), true);
                SetShown(l->bg1.Get(), false);
            }
        };
        auto startDialogue = [self] {
            if (Level10* l = self.Get()) {
                ++chatNumber;
                StartPortraitDialogue(*l, l->setPainting, &Level10::AfterChat,
                                      &Level10::AfterChoice);
            }
        };
        if (!mask) {
            swap();
            startDialogue();
            return;
        }
        PlainFade(level, *mask,
                  {.onBlack = swap, .holdBlack = kBlackHold, .onClear = startDialogue});
    });
}

void Level10::ChangeToNarratedScene(GameObject* show) {
    Ref<GameObject> shown = show;
    Ref<Level10> self = this;
    auto atBlack = [self, shown] {
        Level10* level = self.Get();
        if (!level) return;
        if (SetPaintingChat* dialogue = level->setPainting.Get()) {
            // AddChatRecord has to come before the two clears, while the dialogue still holds its
            // lines.
            dialogue->AddChatRecord();
            dialogue->ClearRole();
            dialogue->ClearChatRecord();
        }
        SetShown(shown.Get(), true);
        SetShown(level->bg3.Get(), false);
        ++chatNumber;
    };
    // The cast gives the null handler a member function type: this narration does not report to
    // AfterChat.
    auto narrate = [self] {
        // The narration's lines stay out of the dialogue's record; its "HideAside" hands back.
        if (Level10* level = self.Get())
            if (BottomAside* panel = OpenBottomAside(*level, level->bottomAside,
                                                     static_cast<void (Level10::*)()>(nullptr),
                                                     false))
                panel->isAdd = false;
    };
    Image* mask = balckMask.Get();
    // Without a mask both steps still run, in the same order, so the line number has moved on
    // before the narration opens.
    if (!mask) {
        atBlack();
        narrate();
        return;
    }
    PlainFade(this, *mask, {.onBlack = atBlack, .onClear = narrate});
}

void Level10::ChangeChatTxt() {
    SetPaintingChat* dialogue = setPainting.Get();
    ShowNextLine(dialogue);
    if (!RefreshChatInfo()) return;
    // The zone must be added after the refresh, which loads the line's text anew. Before a choice
    // areaName is empty and the text stays as written.
    chatTxt += areaName;
    if (!dialogue) return;
    // The dialogue's own copy too, so the line goes into its record with the zone.
    dialogue->chatTxt = chatTxt;
    // posID is signed, so negatives are ruled out before the cast. With two texts, only 0 and 1
    // pass.
    if (posID >= 0 && static_cast<size_t>(posID) < dialogue->texts.size())
        if (Text* text = dialogue->texts[static_cast<size_t>(posID)].Get()) text->SetText(chatTxt);
}

}  // namespace tessaly
