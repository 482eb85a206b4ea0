/*
 * Opens with a dormitory chat, then hands over to a portrait dialogue whose lines drive the level
 * through AfterChat. Each operation id swaps backgrounds, opens an aside, removes a portrait,
 * moves chatNumber or starts the costume choice. That choice spans several methods: ChangeCloth
 * shows the question and its options, AfterChoice receives the answer, and PutOn changes the
 * picture and resumes the dialogue. isVest carries the answer on to later "IsVest" lines.
 */
#include "levels/Level8.h"

#include "engine/tween/UiTweens.h"
#include "framework/WindowManager.h"
#include "levelengine/LevelConventions.h"
#include "levelengine/PortraitIdioms.h"
#include "levelengine/PortraitSteps.h"
#include "levelengine/Timing.h"
#include "screens/SystemButton.h"

namespace tessaly {

namespace {

constexpr double kFadeTime = 1.0;
constexpr double kOpeningHold = 2.0;  // the black between the opening and the dialogue
constexpr double kPictureAt = 0.5;    // the costume changes halfway through the fade
constexpr double kLeaveWait = 1.0;

}  // namespace

void Level8::Describe(TypeBuilder<Level8>& t) {
    t.Field("isVest", &Level8::isVest)
        .Field("blackMask", &Level8::blackMask)
        .Field("topText", &Level8::topText)
        .Field("bg1", &Level8::bg1)
        .Field("bg2", &Level8::bg2)
        .Field("bg3", &Level8::bg3)
        .Field("bg4", &Level8::bg4);
    t.Method("Init", &Level8::Init)
        .Method("ChangeBG", &Level8::ChangeBG)
        .Method("AfterChat", &Level8::AfterChat)
        .Method("AfterChoice", &Level8::AfterChoice)
        .Method("RoleLeave", &Level8::RoleLeave);
}

void Level8::Init() {
    LevelBase::Init();
    // Subscribed only when the prefab loads; ChangeBG is what starts the portrait dialogue, so
    // nothing else here leads on from the opening.
    if (DormitoryChat* opening = LoadPrefab(dormitory, "DormitoryChat"))
        SubscribeOnce(opening->changBG, this, &Level8::ChangeBG);
    systemButton = WindowManager::Instance()->OpenWindow<SystemButton>(WindowName::SystemButton);
}

// The dialogue is started from the callback given to LeaveOpening, with kOpeningHold as the time
// on black. The level is looked up again through its Ref because the callback runs later.
void Level8::ChangeBG() {
    Ref<Level8> self = this;
    LeaveOpening(
        *this, blackMask.Get(), dormitory.Get(),
        [self] {
            if (Level8* level = self.Get())
                StartPortraitDialogue(*level, level->setPainting, &Level8::AfterChat,
                                      &Level8::AfterChoice);
        },
        kOpeningHold);
}

void Level8::AfterChat() {
    SetPaintingChat* dialogue = HoldPortraitTap(setPainting.Get());
    if (!RefreshChatInfo()) return;
    const std::string& id = chatOperationID;
    if (RunChatEnding(*this, id)) return;
    if (id == "Aside1") {
        OpenCenterAside(*this, centerAside, true, &Level8::AfterChat);
    } else if (id == "Aside2") {
        OpenBottomAside(*this, bottomAside, &Level8::AfterChat);
    } else if (id == "ChangeBG1") {
        // record = false is passed to the scene change, and the black is held for 2 seconds, as
        // long as after the opening.
        if (Image* mask = blackMask.Get())
            ChangePortraitScene(*this, dialogue, *mask,
                                {.record = false,
                                 .hide = bg1.Get(),
                                 .show = bg2.Get(),
                                 .holdBlack = kOpeningHold});
    } else if (id == "ChangeToBG2") {
        // The swaps name both pictures, so each relies on a certain one being up: 1 to 2, 2 to 3,
        // 3 to 4, then 4 back to 2. Chat data that asks for them in another order would hide the
        // wrong background.
        if (dialogue) dialogue->ChangeBG(bg4.Get(), bg2.Get(), 0);
    } else if (id == "ChangeToBG3") {
        if (dialogue) dialogue->ChangeBG(bg2.Get(), bg3.Get(), 0);
    } else if (id == "ChangeToBG4") {
        if (dialogue) dialogue->ChangeBG(bg3.Get(), bg4.Get(), 0);
    } else if (id == "AddChatNumber") {
        // The next tap shows the line after the skipped one.
        ++chatNumber;
        // AfterChat took the tap at its start and this branch shows no line itself, so the tap
        // must be handed back or the dialogue would stand still.
        GivePortraitTapBack(dialogue);
    } else if (id == "Role5Leave") {
        RoleLeave("Role5(Clone)");
    } else if (id == "IsVest") {
        // With the vest on, one extra step is counted, so the line that shows lies one further on
        // than it does for the beach suit.
        if (isVest) ++chatNumber;
        ShowNextLine(dialogue);
    } else if (id == "ChangeCloth") {
        ChangeCloth();
    } else if (id == "ChangeChatNumber") {
        // An absolute jump: whatever line the dialogue had reached, it goes on from 1021.
        chatNumber = kChatNumberJump;
        ShowNextLine(dialogue);
    } else if (id == "Cut") {
        if (dialogue) dialogue->Cut();
    } else {
        UnknownPortraitOperation(*this, dialogue, id);
    }
}

void Level8::AfterChoice(std::string choiceOperationID) {
    if (choiceOperationID == "TopTextFade") {
        FadeTopText();
        Ref<Level8> self = this;
        // Waits out the 1 second fade of the question. The line is recorded by hand here, so
        // ShowNextLine gets false, and the number goes back one first so that the line shown is
        // one earlier than it would be otherwise.
        DelayCall(this, kFadeTime, [self] {
            Level8* level = self.Get();
            SetPaintingChat* dialogue = level ? level->setPainting.Get() : nullptr;
            if (!dialogue) return;
            dialogue->AddChatRecord();
            --chatNumber;
            ShowNextLine(dialogue, false);
        });
    } else if (choiceOperationID == "ChangeToVest") {
        PutOn("Role1_Vest", true);
    } else if (choiceOperationID == "ChangeToBeachSuit") {
        PutOn("Role1_BeachSuit", false);
    }
}

void Level8::RoleLeave(std::string name) {
    SetPaintingChat* dialogue = setPainting.Get();
    Ref<SetPaintingChat> dialogueRef = dialogue;
    PortraitLeave(*this, FindPortrait(dialogue, PortraitSide::kRight, name),
                  {.waitBefore = kLeaveWait,
                   .then = [dialogueRef] { ShowNextLine(dialogueRef.Get()); }});
}

// Reads the line after the "ChangeCloth" one as the question. If it cannot be loaded, no choice is
// shown either.
void Level8::ChangeCloth() {
    ++chatNumber;
    if (!RefreshChatInfo()) return;
    if (Text* text = topText.Get()) {
        text->SetText(chatTxt);
        Owned(TweenFade(*text, 1, kFadeTime).SetEase(Ease::Linear), this);
    }
    // ShowChoice takes no argument, so the group to offer is set through chatChoiceID first.
    chatChoiceID = m_LevelName + kClothGroup;
    if (SetPaintingChat* dialogue = setPainting.Get()) dialogue->ShowChoice();
}

void Level8::PutOn(const std::string& picture, bool vest) {
    // The flag is only ever raised: choosing the beach suit leaves it as it was instead of
    // clearing it.
    if (vest) isVest = true;
    FadeTopText();
    SetPaintingChat* dialogue = setPainting.Get();
    if (!dialogue) return;
    dialogue->AddChatRecord();
    dialogue->ClearRole();
    Ref<SetPaintingChat> dialogueRef = dialogue;
    // Half a second in, while the question is still fading and before the next line shows at 1
    // second, so that line already finds the new picture.
    DelayCall(this, kPictureAt, [dialogueRef, picture] {
        if (SetPaintingChat* d = dialogueRef.Get()) d->ChangeRolePicture(picture);
    });
    DelayCall(this, kFadeTime, [dialogueRef] {
        if (SetPaintingChat* d = dialogueRef.Get()) {
            // chatNumber is used without a level pointer, so it is shared state and not a member
            // of one level object.
            --chatNumber;
            ShowNextLine(d, false);
        }
    });
}

void Level8::FadeTopText() {
    if (Text* text = topText.Get()) Owned(TweenFade(*text, 0, kFadeTime), this);
}

}  // namespace tessaly
