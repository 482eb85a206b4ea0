#pragma once
// The idioms every level script shares: the shared operation ids, the endings of chat levels,
// the narration panels opened with their handler subscribed once, the black and the plain
// fade, the level timer, the start and the close of a puzzle, the claim of a puzzle ending,
// and endless loops bound to the level. Everything timed here is owned by the level (or the
// object passed as owner) and dies with it without completing.
//
// Beside this file: PortraitIdioms.h (portraits, scene changes, the choice cut), PhoneIdioms.h
// (the phone on its chat screen), SceneChat.h (the level's own tap area, bubbles, mid aside,
// flashback overlay, the stand-alone choice panel), LevelLoops.h (hearts, launch queues,
// random lanes), ChoiceRows.h (choice rows edited in memory), NoticeBanner.h.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/RectTransform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "levelengine/Asides.h"
#include "levelengine/LevelBase.h"

namespace tessaly {

class Window_Bag;
class Window_Top;

// The operation ids shared by the level scripts (chat line cell 7, choice row cell 3).
namespace OperationIds {
inline constexpr std::string_view kSuccess = "Success";
inline constexpr std::string_view kFailed1 = "Failed1";
inline constexpr std::string_view kFailed2 = "Failed2";
inline constexpr std::string_view kFailed = "Failed";
inline constexpr std::string_view kAside1 = "Aside1";
inline constexpr std::string_view kAside2 = "Aside2";
inline constexpr std::string_view kHideAside = "HideAside";  // handled inside the panels
inline constexpr std::string_view kOpeningEnd = "-1";        // handled inside the opening
inline constexpr std::string_view kCut = "Cut";
inline constexpr std::string_view kChangeRole = "ChangeRole";
inline constexpr std::string_view kClearRole = "ClearRole";
}  // namespace OperationIds

// The ending ids of a chat level: "Success", "Failed1", "Failed2" (GetAchieve with the
// result as its follow-up) and "Failed" (the result without achievement, failedDelay later).
// Returns whether id was one of them. A level shows one result: LevelBase drops a second
// ending while the first is on its way, so a handler subscribed twice cannot run two endings.
bool RunChatEnding(LevelBase& level, std::string_view id, float failedDelay = 0);

// Subscribes the handler to the event exactly once, however often it is called: the copies
// added before are taken away first. A level that opens a panel again and again keeps one
// subscription, so each line of that panel reaches the level once.
template <class C, class... A>
void SubscribeOnce(Event<A...>& event, C* target, void (C::*handler)(A...)) {
    for (size_t before = event.Count() + 1; event.Count() < before;) {
        before = event.Count();
        event.Remove(target, handler);
    }
    event.Add(target, handler);
}

// "Aside1": the chat number moves on to the narration's first line (advance false: it stands
// on it already, a choice's goto line), the centre narration is made once and opens (clear:
// the portrait dialogue records its line and clears its record and portraits), and handler,
// when given, is subscribed to its afterChat once for the level's life.
template <class L>
CenterAside* OpenCenterAside(L& level, Ref<CenterAside>& aside, bool clear,
                             void (L::*handler)() = nullptr, bool advance = true) {
    if (advance) ++LevelBase::chatNumber;
    CenterAside* panel = level.LoadAside(aside, "CenterAside");
    if (!panel) return nullptr;
    if (handler) SubscribeOnce(panel->afterChat, &level, handler);
    panel->InitAside(clear);
    return panel;
}
// "Aside2": as OpenCenterAside for the bottom narration.
template <class L>
BottomAside* OpenBottomAside(L& level, Ref<BottomAside>& aside, void (L::*handler)() = nullptr,
                             bool advance = true) {
    if (advance) ++LevelBase::chatNumber;
    BottomAside* panel = level.LoadAside(aside, "BottomAside");
    if (!panel) return nullptr;
    if (handler) SubscribeOnce(panel->afterChat, &level, handler);
    panel->InitAside();
    return panel;
}

// The steps of a fade, each optional.
struct FadeSteps {
    double waitBefore = 0;                    // before the mask starts to darken
    std::function<void()> onBlack = nullptr;  // once the mask is opaque
    double holdBlack = 0;                     // kept black after onBlack
    std::function<void()> onClear = nullptr;  // once the mask is clear again
};

// The black fade: the mask catches input for the whole fade, alpha 1 in 1 s, onBlack, hold,
// alpha 0 in 1 s, the mask stops catching input, onClear. Linear.
Sequence BlackFade(Object* owner, Image& mask, FadeSteps steps);
// The plain fade: as the black fade, leaving the mask's input flag alone.
Sequence PlainFade(Object* owner, Image& mask, FadeSteps steps);

// The level timer: the top bar's clock pointer is set upright, then turns by -360 degrees about
// z over the level's m_Time seconds, Linear; when the turn completes the level's TimeFinish
// runs. The turn is killed by Success and Failed and dies with the level.
Tween StartLevelTimer(LevelBase& level, Window_Top& top);
// The shell of a puzzle: the floating button closed when the level opened it, the bag opened
// (kept in m_WindowBag with keepBag; Level1 only opens it), the top bar opened into
// m_windowTop with its clock pointer set upright. The timer is not started. Gives the bag.
Window_Bag* OpenPuzzle(LevelBase& level, bool keepBag = true);
// OpenPuzzle, then the timer at once (Level1, Level30).
Window_Bag* StartPuzzle(LevelBase& level, bool keepBag = true);

// The start of a puzzle after its opening, one black fade (the mask catches input throughout).
struct PuzzleStartSteps {
    double waitBefore = 0;     // before the mask darkens
    double holdBlack = 0;      // black kept after the opening is hidden
    bool openOnBlack = true;   // OpenPuzzle while black; false: once clear
    bool timerOnClear = true;  // the timer once clear; false: the level starts it later
    std::function<void()> onBlack = nullptr;  // after the opening is hidden
    std::function<void()> onStart = nullptr;  // once clear, after the timer
};
// The opening (when given) is hidden at black. Levels 13, 17, 26, 33, 36 differ only in these
// steps; the others build theirs from OpenPuzzle and StartLevelTimer.
Sequence PuzzleStart(LevelBase& level, Image& mask, GameObject* opening, PuzzleStartSteps steps);

// The closing of a puzzle scene: the top bar and the bag closed (closeShell), a copy of
// "CutAnimation" under scene at scale 1 and anchored `at`, and the scene moving to anchored x
// toX in 2 s, Linear (Levels 4, 13, 17, 30). Gives the copy; null when the template is missing.
GameObject* ClosingAnimation(LevelBase& level, RectTransform& scene, Vector2 at, float toX,
                             bool closeShell = true);

// The ending of a puzzle level that owns the level. Several of its timelines can be on their
// way at once (a fall that ends after the timer won, a runner that arrives after the success):
// the first ending to begin owns the level; a later one is refused, with the achievement that
// it would award partway through its animation.
class EndingClaim {
public:
    static constexpr int kNoAchievement = -1;

    // Whether ending index (kNoAchievement for a failure without one) may begin now: no ending
    // claimed the level yet and no result is on its way. A true answer claims it.
    bool Begin(const LevelBase& level, int index);
    // GetAchieve with ending index and no follow-up, only while that ending owns the level.
    bool Award(LevelBase& level, int index) const;
    bool Begun() const { return m_Owner != kUnclaimed; }
    int Owner() const { return m_Owner; }

private:
    static constexpr int kUnclaimed = -2;
    int m_Owner = kUnclaimed;
};

// An endless loop of step then a wait of interval, owned by owner: it stops for good when the
// owner is destroyed, so nothing it touches outlives the level.
Sequence OwnedLoop(Object* owner, double interval, std::function<void()> step);

// The bubble-chat state of a level with an in-scene bubble chat.
struct BubbleChatState {
    Ref<RectTransform> currentChat;
    Ref<RectTransform> lastChat;
    int currentRoleID = -1;
};

// The bubble rule of a one-layer in-scene chat for the line the level has read: the speaker of
// the bubble shown pops it again from scale 0; another speaker's bubble becomes the current
// one and grows to 1 while the old one shrinks to 0, in `seconds`. Gives the bubble (null for
// a speaker without one, which changes nothing).
RectTransform* ShowSpeakerBubble(LevelBase& level, const std::vector<Ref<RectTransform>>& chatBG,
                                 BubbleChatState& state, int speaker, double seconds = 0.2);

// One tap of a plain in-scene bubble chat, the tap area armed again 0.2 s later whatever the
// line holds (SceneChat, in SceneChat.h, adds the protocols of lines with operation ids and
// choice groups): the click sound and a vibration, the tap area stops catching input, chat
// number + 1 and RefreshChatInfo, the speaker's bubble shows chatTxt by ShowSpeakerBubble,
// style(bubble) when given. Returns false, with the tap area re-armed, when the line is missing.
bool BubbleChatStep(LevelBase& level, Image& clickTrigger,
                    const std::vector<Ref<RectTransform>>& chatBG,
                    const std::vector<Ref<Text>>& chatText, BubbleChatState& state,
                    const std::function<void(RectTransform&)>& style = nullptr);

// Shows or hides an object held by a scene field; nothing when it is gone.
void SetShown(GameObject* go, bool shown);
void SetShown(Component* part, bool shown);
template <class T>
void SetShown(const Ref<T>& field, bool shown) {
    SetShown(field.Get(), shown);
}
// One scene object in place of another (a face for a face, a pose for a pose).
template <class A, class B>
void ShowInstead(const Ref<A>& hidden, const Ref<B>& shown) {
    SetShown(hidden, false);
    SetShown(shown, true);
}

// Where a point x of a scene fitted to the screen (in the reference screen's units, 750 wide)
// sits in the scene's parent at this screen shape: x itself at the reference shape, further
// out on a wider screen, as the fitting stretched the scene. A slide of a fitted scene by
// whole screens, or to a place on it, ends where the scene sits at every shape.
float FittedX(float x);

// The bag's caption shows the level's goal (its "Target" text) whenever no item is selected.
void ShowGoalInBag(const LevelBase& level, Window_Bag* bag);

}  // namespace tessaly
