#pragma once
// The dialogue a level runs in its own scene instead of a dialogue widget: its tap area with
// the two protocols of a line with an operation id, the in-scene bubble chat on one or two
// layers, the stand-alone choice panel, the girl's face, the mid (system) aside and the
// flashback overlay. Each is a small helper the level keeps as a member and fills from its
// template fields in Init; everything timed is owned by the level.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "levelengine/ChoiceBG.h"
#include "levelengine/LevelConventions.h"

namespace tessaly {

class SetPaintingChat;

// How a line with an operation id hands over to the level's AfterChat.
enum class OperationTap {
    Next,    // the tap after the line runs it (Levels 3, 16, 21, 24, 42)
    AtOnce,  // the tap that shows the line runs it; the tap area stays off until the
             // operation gives it back (Levels 5, 20, 40)
};

// A new speaker's bubble against the old one on the other layer of a two-layer chat.
enum class OtherLayerBubble {
    Keep,    // the old bubble stays open (Levels 16, 21)
    Shrink,  // the old bubble shrinks as for any new speaker (Level24)
};

// The in-scene bubble chat of a level (levels 3, 5, 16, 20, 21, 24, 40 and 42).
class SceneChat {
public:
    explicit SceneChat(LevelBase& level) : m_Level(level) {}

    // --- filled by the level from its template before the first step ---
    Ref<Image> clickTrigger;  // the tap area: an image with a button
    // The bubbles and their labels by speaker number: layer 0 spoken, layer 1 inner thought.
    // One-layer levels fill layer 0 only.
    std::array<std::vector<Ref<RectTransform>>, 2> chatBG;
    std::array<std::vector<Ref<Text>>, 2> chatText;
    bool twoLayers = false;
    OperationTap operationTap = OperationTap::Next;
    OtherLayerBubble otherLayer = OtherLayerBubble::Keep;
    // The level's own steps: its ClickTrigger (the step), AfterChat and ShowChoice.
    std::function<void()> onStep;
    std::function<void()> onOperation;
    std::function<void()> onChoice;

    // The bubbles and labels by speaker: spoken (layer 0) and, for a two-layer chat, inner
    // thought (layer 1); inner ones given make the chat two-layered.
    void SetLayers(std::vector<Ref<RectTransform>> spoken, std::vector<Ref<Text>> spokenText,
                   std::vector<Ref<RectTransform>> inner = {},
                   std::vector<Ref<Text>> innerText = {});
    // The level's ClickTrigger, AfterChat and ShowChoice as the chat's three steps. The chat is a
    // member of the level, so the level outlives every call.
    template <class L>
    void SetSteps(L& level, void (L::*step)(), void (L::*operation)(), void (L::*choice)()) {
        onStep = [&level, step] { (level.*step)(); };
        onOperation = [&level, operation] { (level.*operation)(); };
        onChoice = [&level, choice] { (level.*choice)(); };
    }

    // --- the chat's state ---
    Ref<RectTransform> currentChat;
    Ref<RectTransform> lastChat;
    int currentRoleID = -1;
    int currentPsychological = -1;
    // True until the tap is first handed to the level's AfterChat (Next protocol).
    bool isClickTrigger = true;

    // One tap (the level's ClickTrigger runs it): the click sound and a vibration, the tap area
    // off, chat number + 1 and RefreshChatInfo, onRead (ShowExpression), the bubble of the
    // line's layer and speaker shows chatTxt by the bubble rule, style(bubble); then the line's
    // protocol: an operation id hands the next tap to onOperation (Next) or runs it now
    // (AtOnce, the tap area left off); a choice group hands the next tap to onChoice (a line
    // with both ends on onChoice under Next); the tap area catches input 0.2 s later except
    // after an AtOnce operation. False, with the tap given back, when the line is missing.
    bool Step(const std::function<void()>& onRead = nullptr,
              const std::function<void(RectTransform&)>& style = nullptr);
    // The line the level has read, shown as the chat's first bubble (Level16's Init, Level21's
    // opening end, Level40's Init): its bubble shows the text and grows in 0.2 s, the tap runs
    // onStep and catches input 0.2 s later. takeSpeaker: the chat takes its speaker and layer
    // (Level40); otherwise both stay -1, so the first tap treats it as another's bubble.
    void ShowFirstLine(bool takeSpeaker);

    // The head of the level's AfterChat under Next: the tap goes back to onStep once it was
    // handed to the operation ("AddListener" while isClickTrigger is false).
    void AfterChatHead();
    // "AddListener": onStep becomes the tap area's only listener.
    void GiveTapBack();
    // The tap area's only listener.
    void SetTap(std::function<void()> fn);
    void Arm(double after = 0.2);
    void Disarm();
    // The level's AfterChat met an id it does not know: logged; the tap goes back to onStep and
    // the tap area catches input again 0.2 s later, so the player is never left without a tap.
    void UnknownOperation(const std::string& id);
    // Shrinks the current bubble (seconds 0: at once) and forgets its speaker, as the levels'
    // scene changes do; forgetBubble also forgets the bubble, so the next one only grows.
    void ClearBubble(double seconds, bool forgetBubble = false);
    // The bubble of a layer and speaker; null when absent.
    RectTransform* BubbleOf(int layer, int speaker) const;
    Text* TextOf(int layer, int speaker) const;

private:
    int LayerOf(int isPsychological) const;
    void ApplyBubbleRule(int layer);

    LevelBase& m_Level;
};

// The look of an in-scene bubble by the line's isPsychological: 1 the inner-thought picture
// "PsychologicalChat" with the layout margins 40, 30, 70, 140; otherwise the spoken
// "ChatBubble2" with 20, 20, 15, 30. setDrawMode: also plain drawing for the thought and
// nine-slice for the spoken one (Level3). keepOtherValues: a value other than 0 and 1 leaves
// the bubble as it is (Level5).
void StyleSceneBubble(RectTransform& bubble, int isPsychological, bool setDrawMode,
                      bool keepOtherValues);

// The stand-alone choice panel of a level: made from "ChoiceBG" once, with the level's
// handlers subscribed once (afterChoice to AfterChoice when given; clickTrigger to its
// ClickTrigger; addListener to its AddListener); made before, its Init shows the group
// chatChoiceID names again. prepare(panel, made) runs first (a level clearing isChoice).
template <class L>
ChoiceBG* ShowChoicePanel(L& level, Ref<ChoiceBG>& panel, void (L::*afterChoice)(std::string),
                          void (L::*clickTrigger)(), void (L::*addListener)(),
                          const std::function<void(ChoiceBG&, bool made)>& prepare = nullptr) {
    if (ChoiceBG* existing = panel.Get()) {
        if (prepare) prepare(*existing, false);
        existing->Init();
        return existing;
    }
    ChoiceBG* made = level.LoadPrefab(panel, "ChoiceBG");  // its Init runs when it starts
    if (!made) return nullptr;
    if (prepare) prepare(*made, true);
    if (afterChoice) SubscribeOnce(made->afterChoice, &level, afterChoice);
    if (clickTrigger) SubscribeOnce(made->clickTrigger, &level, clickTrigger);
    if (addListener) SubscribeOnce(made->addListener, &level, addListener);
    return made;
}

// The girl's face of Levels 16, 21 and 24, which follows the line's expression cell: an
// expression picture, or her plain eyes.
struct SceneFace {
    Ref<Image> expression;
    Ref<GameObject> girlEyes;  // child 0 the open pair, children 1 to 4 other states

    enum class Shown { Unchanged, PlainEyes, Picture };
    // Empty: nothing. "0": the expression hidden with no picture, the open eyes shown. Any other
    // text: the picture of that name at its native size, the eyes hidden.
    Shown ShowExpression(const std::string& cell);
};

// The mid aside of Level3 and the system aside of Level5: one narration line in the middle of
// the screen on the level's own tap area, where an operation id runs at once.
class MidAside {
public:
    explicit MidAside(LevelBase& level) : m_Level(level) {}

    Ref<Image> area;  // the tap area: an image with a button
    Ref<Text> text;
    std::function<void()> onStep;       // the level's ClickChangeMidAside (ClickSyetemAside)
    std::function<void()> onOperation;  // its AfterChat
    std::function<void()> onChoice;     // its ShowChoice

    // ActiveMidAside: onStep the only listener, the area second-to-last under the level, the
    // line at the chat number read into the text (fading in over 1 s), a choice group hands the
    // tap to onChoice, the area catches input 0.2 s later.
    void Open();
    // ClickChangeMidAside: the click sound and a vibration, the area off, chat number + 1 and
    // the line read, the text purple at alpha 0 fading in over 1 s; an operation id runs
    // onOperation at once (the area stays off); otherwise a choice group hands the tap to
    // onChoice, and the area catches input 0.2 s later.
    void Step();
    // The head of ShowChoice: a shown text fades out over 1 s and the area stops catching input.
    void FadeOutForChoice();
    // An id the level does not know, run at once from the aside: logged, the aside tappable
    // again 0.2 s later with onStep, so the player is never left without a tap.
    void UnknownOperation(const std::string& id);

private:
    void SetTap(std::function<void()> fn);
    void Arm(double after);

    LevelBase& m_Level;
};

// How the flashback overlay ends at the tap after a line with an operation id.
enum class OverlayEnd {
    HandBack,  // the overlay fades away and the portrait dialogue shows the next line (Level28)
    Fail,      // the level fails without achievement (Level32)
};

// The flashback overlay of Levels 28 and 32: a picture laid over the portrait dialogue with its
// own bubbles, advanced by its own button. It reads the line at the chat number before
// advancing, so the chat number stands one past the line last read; it plays no sound.
class FlashbackOverlay {
public:
    explicit FlashbackOverlay(LevelBase& level) : m_Level(level) {}

    Ref<GameObject> overlay;  // dormitoryBG
    Ref<Button> clickTrigger;
    std::vector<Ref<RectTransform>> chatBG;
    std::vector<Ref<Text>> chatText;
    OverlayEnd end = OverlayEnd::HandBack;
    BubbleChatState state;

    // Shown and made the level's second-to-last child.
    void Show();
    // Once laid over: the portrait dialogue's line recorded, record and portraits cleared, the
    // chat number on the overlay's first line, read (not shown), the button on.
    void Opened(SetPaintingChat* chat);
    // Level28's opening: Show, the overlay's image fades in over 1 s, then Opened.
    void FadeIn(SetPaintingChat* chat);
    // The overlay's tap (the level's ClickTrigger).
    void Tap(SetPaintingChat* chat);

private:
    LevelBase& m_Level;
    int m_LastRead = 0;  // the number of the line read last
};

}  // namespace tessaly
