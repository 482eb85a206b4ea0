/*
 * Runs a portrait dialogue that is interrupted by narrations, a conversation of bubbles on a black
 * screen and a timed slap scene. AfterChat turns each line's operation id into one of these steps;
 * the bubble conversation comes back to it through ClickChat when a line carries an id. The scenes
 * are built from sequences whose callbacks start further tweens, so the intervals must match those
 * tweens' lengths. All parts read their text through the shared chatNumber, which they advance
 * line by line.
 */
#include "levels/Level12.h"

#include "engine/tween/TransformTweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Button.h"
#include "framework/MyUtility.h"
#include "framework/SoundManager.h"
#include "framework/WindowManager.h"
#include "levelengine/LevelConventions.h"
#include "levelengine/PortraitIdioms.h"
#include "levelengine/PortraitSteps.h"
#include "levelengine/Timing.h"
#include "screens/SystemButton.h"

namespace tessaly {

namespace {

// About 69% grey with full alpha, so the pictures darken without turning transparent. The white
// below gives them their own colours back.
constexpr Color kDimmed{175 / 255.0f, 175 / 255.0f, 175 / 255.0f, 1};
constexpr Color kLit{1, 1, 1, 1};
constexpr double kTintTime = 0.5;
constexpr double kPopTime = 0.1;
constexpr double kBoomTime = 0.2;

// Passes null through, so callers can test just the result, whether the image or its button is
// absent.
Button* ButtonOf(Image* image) {
    return image ? image->GetComponent<Button>() : nullptr;
}

}  // namespace

void Level12::Describe(TypeBuilder<Level12>& t) {
    t.Field("role1", &Level12::role1)
        .Field("chatBG", &Level12::chatBG)
        .Field("chatText", &Level12::chatText)
        .Field("blackMask", &Level12::blackMask)
        .Field("slapEffect", &Level12::slapEffect)
        .Field("boomChat", &Level12::boomChat)
        .Field("boomText", &Level12::boomText)
        .Field("centerText", &Level12::centerText)
        .Field("bg1", &Level12::bg1)
        .Field("bg2", &Level12::bg2)
        .Field("bg3", &Level12::bg3)
        .Field("bg4", &Level12::bg4);
    t.Method("Init", &Level12::Init)
        .Method("AfterChat", &Level12::AfterChat)
        .Method("AfterChoice", &Level12::AfterChoice)
        .Method("ClickChat", &Level12::ClickChat)
        .Method("BoomChatAppear", &Level12::BoomChatAppear);
}

void Level12::Init() {
    LevelBase::Init();
    StartPortraitDialogue(*this, setPainting, &Level12::AfterChat, &Level12::AfterChoice);
    systemButton = WindowManager::Instance()->OpenWindow<SystemButton>(WindowName::SystemButton);
}

// Called by the dialogue, by the narrations and by ClickChat. It reads the line info again for the
// current chatNumber, so it acts on the line that is showing.
void Level12::AfterChat() {
    SetPaintingChat* dialogue = HoldPortraitTap(setPainting.Get());
    if (!RefreshChatInfo()) return;
    const std::string& id = chatOperationID;
    if (RunChatEnding(*this, id)) return;
    if (id == "Aside1") {
        OpenCenterAside(*this, centerAside, true, &Level12::AfterChat);
    } else if (id == "Aside2") {
        OpenBottomNarration();
    } else if (id == "Aside3") {
        // The centre narration made by "Aside1" opens again; its handler is the one subscribed
        // then (made and subscribed here when no "Aside1" came first).
        OpenCenterAside(*this, centerAside, true, &Level12::AfterChat);
    } else if (id == "AddChatNumber1") {
        ++chatNumber;
        ShowNextLine(dialogue);
    } else if (id == "BGDarken") {
        TintHall(true);
    } else if (id == "BGBrighten") {
        TintHall(false);
    } else if (id == "Role7Leave") {
        // The next line waits for the portrait to finish leaving. By then the dialogue may be
        // gone, hence a Ref and not the plain pointer.
        Ref<SetPaintingChat> dialogueRef = dialogue;
        PortraitLeave(*this, FindPortrait(dialogue, PortraitSide::kRight, "Role7(Clone)"),
                      {.then = [dialogueRef] { ShowNextLine(dialogueRef.Get()); }});
    } else if (id == "ChangeBG1") {
        StartBlackScreen();
    } else if (id == "ChangeBG2") {
        EndBlackScreen();
    } else if (id == "ChangeBG3") {
        // bg2 is held as an Image because its colour is tinted, so its game object has to be
        // fetched here; a null one is passed on as null.
        if (dialogue) dialogue->ChangeBG(bg2.Get() ? bg2->GetGameObject() : nullptr, bg3.Get(), 0);
    } else if (id == "ChangeBG4") {
        if (dialogue) dialogue->ChangeBG(bg3.Get(), bg4.Get(), 0);
    } else if (id == "AnimationStart") {
        PlaySlap();
    } else {
        UnknownPortraitOperation(*this, dialogue, id);
    }
}

// A choice can open the same bottom narration as a line with that id; other choices need nothing
// from the level.
void Level12::AfterChoice(std::string choiceOperation) {
    if (choiceOperation == "Aside2") OpenBottomNarration();
}

// The dialogue's lines are recorded before its portraits are cleared. The narration's own lines
// are then kept out of the record through isAdd.
void Level12::OpenBottomNarration() {
    if (SetPaintingChat* dialogue = setPainting.Get()) {
        dialogue->AddChatRecord();
        dialogue->ClearRole();
    }
    if (BottomAside* panel = OpenBottomAside(*this, bottomAside, &Level12::AfterChat))
        panel->isAdd = false;
}

void Level12::TintHall(bool dark) {
    const Color to = dark ? kDimmed : kLit;
    // Mia's portrait on the right dims with the hall and comes back at once; a portrait not
    // made yet is left out.
    if (Image* mia = PortraitImage(setPainting.Get(), PortraitSide::kRight, kDimmedSpeaker))
        Owned(TweenColor(*mia, to, dark ? kTintTime : 0), this);
    if (Image* hall = bg2.Get()) Owned(TweenColor(*hall, to, kTintTime), this);
    // Does not wait for the tint: the next line shows while the hall is still changing colour.
    ShowNextLine(setPainting.Get());
}

// Fades to black over two seconds, then sets up the bubble conversation: the old dialogue is
// recorded and cleared, the figure shown, and the first line put in the bubble. From then on the
// mask itself is the button that moves the lines on.
void Level12::StartBlackScreen() {
    Image* mask = blackMask.Get();
    if (!mask) return;
    Ref<Level12> self = this;
    Sequence seq = OwnedSequence(this);
    seq.Append(TweenFade(*mask, 1, 2.0).SetEase(Ease::Linear));
    seq.AppendCallback([self] {
        Level12* level = self.Get();
        if (!level) return;
        if (SetPaintingChat* dialogue = level->setPainting.Get()) {
            dialogue->AddChatRecord();
            dialogue->ClearChatRecord();
            dialogue->ClearRole();
        }
        SetShown(level->role1.Get(), true);
        ++chatNumber;
        if (!level->RefreshChatInfo()) return;
        if (Text* text = level->chatText.Get()) text->SetText(level->chatTxt);
        if (RectTransform* bubble = level->chatBG.Get())
            Owned(TweenScale(*bubble, 1.0f, kPopTime), level);
        if (Image* m = level->blackMask.Get()) {
            if (Button* button = ButtonOf(m)) {
                // Clearing first keeps a repeated scene from leaving two listeners, which would
                // handle each tap twice.
                button->onClick.RemoveAllListeners();
                button->onClick.AddListener([self] {
                    if (Level12* l = self.Get()) l->ClickChat();
                });
            }
            m->SetRaycastTarget(true);
        }
    });
}

void Level12::ClickChat() {
    SoundManager::Instance()->PlayEffect(SoundName::effect_uiclick);
    MyUtility::Shake();
    // A line with an operation id ends the scene (or acts) instead of moving on.
    if (!chatOperationID.empty()) {
        AfterChat();
        return;
    }
    ++chatNumber;
    if (!RefreshChatInfo()) return;
    if (Text* text = chatText.Get()) text->SetText(chatTxt);
    // From() makes the tween start at zero and end at the bubble's present size, so each new line
    // pops in afresh.
    if (RectTransform* bubble = chatBG.Get())
        Owned(TweenScale(*bubble, 0.0f, kPopTime).From(), this);
}

// The backgrounds are swapped at once, which goes unseen behind the black mask. Listeners are
// removed before the waiting starts, so late taps cannot advance the lines.
void Level12::EndBlackScreen() {
    SetShown(bg2.Get(), true);
    SetShown(bg1.Get(), false);
    if (Image* mask = blackMask.Get()) {
        if (Button* button = ButtonOf(mask)) button->onClick.RemoveAllListeners();
        mask->SetRaycastTarget(false);
    }
    Ref<Level12> self = this;
    Sequence seq = OwnedSequence(this);
    seq.AppendInterval(1.0);
    seq.AppendCallback([self] {
        Level12* level = self.Get();
        if (!level) return;
        if (RectTransform* bubble = level->chatBG.Get())
            Owned(TweenScale(*bubble, 0.0f, kPopTime), level);
        if (Image* figure = level->role1.Get()) Owned(TweenFade(*figure, 0, 1.0), level);
        if (Image* mask = level->blackMask.Get()) Owned(TweenFade(*mask, 0, 1.0), level);
    });
    // The fades begun in the callback above do not lengthen this sequence. This interval matches
    // their 1.0 s, so the dialogue starts again at 2.0 s, with the screen clear.
    seq.AppendInterval(1.0);
    seq.AppendCallback([self] {
        Level12* level = self.Get();
        if (!level) return;
        // Moved on first, so the dialogue restarts on the line after the one that ended the black
        // screen.
        ++chatNumber;
        if (SetPaintingChat* dialogue = level->setPainting.Get()) dialogue->Init();
    });
}

// Shows the next line in one of the shaking bubbles. The line number advances even when the index
// is out of range, which keeps later steps on their own lines.
void Level12::BoomChatAppear(int index) {
    ++chatNumber;
    if (!RefreshChatInfo()) return;
    const auto i = static_cast<size_t>(index);
    // A negative index is caught by the first test, so its wrapped value in i is not used. The
    // text is optional, but without a bubble nothing is played.
    if (index < 0 || i >= boomChat.size()) return;
    if (i < boomText.size())
        if (Text* text = boomText[i].Get()) text->SetText(chatTxt);
    RectTransform* bubble = boomChat[i].Get();
    if (!bubble) return;
    // Growing, shaking and shrinking take 0.2, 1.0 and 0.2 s, 1.4 s in all; PlaySlap spaces its
    // steps with room for this.
    Sequence seq = OwnedSequence(this);
    seq.Append(TweenScale(*bubble, 1.0f, kBoomTime));
    seq.Append(TweenShakeRotation(*bubble, 1.0, 10, 50, 90, true).SetEase(Ease::Linear));
    seq.Append(TweenScale(*bubble, 0.0f, kBoomTime).SetEase(Ease::Linear));
}

void Level12::PlaySlap() {
    Ref<Level12> self = this;
    // Wraps a step so that it is skipped when the level no longer exists, which lets the steps
    // take a plain reference.
    auto at = [self](Sequence& seq, double t, std::function<void(Level12&)> step) {
        seq.InsertCallback(t, [self, step = std::move(step)] {
            if (Level12* level = self.Get()) step(*level);
        });
    };
    Sequence seq = OwnedSequence(this);
    at(seq, 0, [](Level12& l) {
        if (Image* mask = l.blackMask.Get())
            Owned(TweenFade(*mask, 1, 1.0).SetEase(Ease::Linear), &l);
    });
    at(seq, 1.0, [](Level12& l) {
        SoundManager::Instance()->PlayEffect(SoundName::effect_spraywater);
        l.BoomChatAppear(0);
        if (SetPaintingChat* dialogue = l.setPainting.Get()) {
            dialogue->AddChatRecord();
            dialogue->ClearChatRecord();
            dialogue->ClearRole();
        }
    });
    at(seq, 2.5, [](Level12& l) {
        ++chatNumber;
        if (!l.RefreshChatInfo()) return;
        Text* text = l.centerText.Get();
        if (!text) return;
        text->SetText(l.chatTxt);
        // One second in, one held and one out: the text has faded by 5.5 s, just when the second
        // bubble appears.
        Sequence line = OwnedSequence(&l);
        line.Append(TweenFade(*text, 1, 1.0).SetEase(Ease::Linear));
        line.AppendInterval(1.0);
        line.Append(TweenFade(*text, 0, 1.0).SetEase(Ease::Linear));
    });
    at(seq, 5.5, [](Level12& l) {
        SoundManager::Instance()->PlayEffect(SoundName::effect_girlscream);
        l.BoomChatAppear(1);
    });
    at(seq, 7.0, [](Level12& l) {
        // The fill ends at 7.2 s, exactly when the slap is heard.
        if (Image* slap = l.slapEffect.Get()) Owned(TweenFill(*slap, 1, 0.2), &l);
    });
    at(seq, 7.2, [](Level12& l) {
        SoundManager::Instance()->PlayEffect(SoundName::effect_slap);
        ++chatNumber;
        if (!l.RefreshChatInfo()) return;
        if (!l.boomText.empty())
            if (Text* text = l.boomText[0].Get()) text->SetText(l.chatTxt);
        if (RectTransform* bubble = l.boomChat.empty() ? nullptr : l.boomChat[0].Get()) {
            // This bubble has already been shaken once. Stopping its tweens and setting its angle
            // to zero makes it pop up straight the second time.
            Tweens::Kill(bubble);
            bubble->SetLocalEulerAngles({0, 0, 0});
            Sequence pop = OwnedSequence(&l);
            pop.Append(TweenScale(*bubble, 1.0f, kPopTime));
            pop.AppendInterval(1.0);
            pop.Append(TweenScale(*bubble, 0.0f, kPopTime).SetEase(Ease::Linear));
        }
        if (Image* slap = l.slapEffect.Get()) Owned(TweenFade(*slap, 0, 0.5), &l);
    });
    at(seq, 8.7, [](Level12& l) {
        if (Image* mask = l.blackMask.Get())
            Owned(TweenFade(*mask, 0, 1.0).SetEase(Ease::Linear), &l);
    });
    // The mask began to clear at 8.7 s and needs a second, so the dialogue goes on once the screen
    // is visible again.
    at(seq, 9.7, [](Level12& l) { ShowNextLine(l.setPainting.Get(), false); });
}

}  // namespace tessaly
