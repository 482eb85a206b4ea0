#pragma once
// The idioms every level script shares: the shared operation ids, the endings of chat levels,
// the black and the plain fade, the level timer and the start of a puzzle, endless loops bound
// to the level, and the in-scene bubble chat step. Everything timed here is owned by the level
// (or the object passed as owner) and dies with it without completing.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/RectTransform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace tessaly {

class LevelBase;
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
// The start of a puzzle level: opens the top bar into m_windowTop and starts the timer; with
// keepBag the bag is opened into m_WindowBag, otherwise it is only opened. Gives the bag.
Window_Bag* StartPuzzle(LevelBase& level, bool keepBag = true);

// An endless loop of step then a wait of interval, owned by owner: it stops for good when the
// owner is destroyed, so nothing it touches outlives the level.
Sequence OwnedLoop(Object* owner, double interval, std::function<void()> step);

// The bubble-chat state of a level with an in-scene bubble chat.
struct BubbleChatState {
    Ref<RectTransform> currentChat;
    Ref<RectTransform> lastChat;
    int currentRoleID = -1;
};

// One tap of an in-scene bubble chat: the click sound and a vibration, the tap area stops
// catching input, chat number + 1 and RefreshChatInfo, the speaker's bubble shows chatTxt
// (same speaker: pops from scale 0 in 0.2 s; another: grows to 1 while the old one shrinks to
// 0, both in 0.2 s), style(bubble) when given, and the tap area catches input 0.2 s later.
// Returns false, with the tap area re-armed, when the line is missing.
bool BubbleChatStep(LevelBase& level, Image& clickTrigger,
                    const std::vector<Ref<RectTransform>>& chatBG,
                    const std::vector<Ref<Text>>& chatText, BubbleChatState& state,
                    const std::function<void(RectTransform&)>& style = nullptr);

// Shows or hides an object held by a scene field; nothing when it is gone.
void SetShown(GameObject* go, bool shown);
void SetShown(Component* part, bool shown);

}  // namespace tessaly
