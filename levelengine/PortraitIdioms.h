#pragma once
// What level scripts do with the portrait dialogue: open it with their handlers subscribed
// once; find a portrait by name or by speaker, let it leave, keel it over, destroy it; change
// the scene under a fade with the chat record kept and cleared, and cut a choice's scene on
// the dim layer. Absent portraits (never shown, or destroyed) are skipped, never touched;
// every sequence is owned by the level and the dialogue goes on even when its portrait is
// missing.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "levelengine/LevelConventions.h"
#include "levelengine/SetPaintingChat.h"

namespace tessaly {

class LevelBase;

namespace PortraitSide {
inline constexpr int kLeft = 0;
inline constexpr int kRight = 1;
}  // namespace PortraitSide

// The portrait dialogue shown on the line at the current chat number: made once from
// "SetPaintingChat" and started (made before: shown again, its Init, which LoadPrefab runs,
// shows the line), the level's handlers subscribed once however often it opens.
template <class L>
SetPaintingChat* OpenPortraitDialogue(L& level, Ref<SetPaintingChat>& chat,
                                      void (L::*afterChat)() = nullptr,
                                      void (L::*afterChoice)(std::string) = nullptr) {
    const bool made = chat.Get() == nullptr;
    SetShown(chat.Get(), true);
    SetPaintingChat* c = level.LoadPrefab(chat, "SetPaintingChat");
    if (!c) return nullptr;
    if (made) c->Init();
    if (afterChat) SubscribeOnce(c->afterChat, &level, afterChat);
    if (afterChoice) SubscribeOnce(c->afterChoice, &level, afterChoice);
    return c;
}

// A plain fade on the level's mask; without a mask its steps run at once (after waitBefore,
// when given), so a level whose template lacks the mask still goes on.
Sequence FadeOrAtOnce(LevelBase& level, Image* mask, FadeSteps steps);

// The end of a dormitory opening: the mask to black in 1 s, the opening hidden, held black
// holdBlack, clear in 1 s, then `then` (the portrait dialogue opened, usually). A plain fade:
// the opening's tap is spent, so input is not held. Without a mask all of it at once. A
// background of the level's own behind the opening (Level14's bedroom) is hidden with it.
Sequence LeaveOpening(LevelBase& level, Image* mask, Component* opening, std::function<void()> then,
                      double holdBlack = 0, GameObject* background = nullptr);

// A portrait under a side's portrait parent by its object name: the portrait template's name
// and "(Clone)" ("Role2_2(Clone)"). Null when there is none.
Image* FindPortrait(const SetPaintingChat* chat, int side, std::string_view name);
// The portrait the dialogue made for speaker on side; null when none was made or it is gone.
Image* PortraitImage(const SetPaintingChat* chat, int side, int speaker);
// The portrait of the line the level read last (its posID and roleID).
Image* PortraitOfLine(const SetPaintingChat* chat, const LevelBase& level);

// Destroys the portrait when there is one; whether there was. The dialogue makes it anew when
// its speaker speaks again on that side.
bool DestroyPortrait(SetPaintingChat* chat, int side, std::string_view name);
bool DestroyPortrait(SetPaintingChat* chat, int side, int speaker);

// "Role<n>Leave" and its variants.
struct LeaveSteps {
    double waitBefore = 0;                 // Level8 waits 1 s before the slide
    bool hide = true;                      // hidden once out (Level35 leaves it standing at x 0)
    double comeBackAfter = -1;             // Level22: back to x -450 (default ease) this long after
    std::function<void()> then = nullptr;  // how the dialogue goes on: the next line, usually
};
// The portrait slides to anchored x 0 in 0.5 s (InBack), then is hidden, then `then`. A null
// portrait is skipped and `then` still runs (after waitBefore), so the dialogue never stalls.
Sequence PortraitLeave(LevelBase& level, Image* portrait, LeaveSteps steps);

// The keel-over of a portrait (Levels 22, 31, 34, 37, 39): a rotation shake about z, then a
// turn to (or, with addTurn, by) `angle`; the portrait stays keeled over.
struct KeelOverSteps {
    double shakeTime = 1;
    float strength = 5;
    int vibrato = 50;
    bool linearShake = false;  // Levels 37, 39
    float angle = -90;
    bool addTurn = false;                         // Level22: -60 degrees added to the rotation
    std::optional<Ease> turnEase = std::nullopt;  // Level22: InCubic; else the default curve
    std::function<void()> then = nullptr;         // once keeled over
};
Sequence KeelOver(LevelBase& level, Image* portrait, KeelOverSteps steps);

// How the portrait dialogue goes on after a scene change.
enum class NextLine { WithoutRecord, WithRecord, None };

// A scene change of the portrait dialogue under the level's mask.
struct PortraitSceneChange {
    bool black = false;         // the mask catches input throughout; false: a plain fade
    bool record = true;         // the line on screen goes into the record first
    bool clear = true;          // the record and the portraits are cleared
    Ref<GameObject> hide = {};  // the background taken away, at black
    Ref<GameObject> show = {};  // the background shown, at black
    double waitBefore = 0;
    double holdBlack = 0;
    int jumpTo = 0;  // the chat number set before the next line (0: none)
    NextLine next = NextLine::WithoutRecord;
    std::function<void()> onBlack = nullptr;  // after the swap
    std::function<void()> onClear = nullptr;  // after the next line
};
// The mask goes to black in 1 s, the line recorded and record and portraits cleared, the
// backgrounds swapped, onBlack; back to clear in 1 s; the next line, onClear (Linear). A
// missing portrait dialogue only skips its part.
Sequence ChangePortraitScene(LevelBase& level, SetPaintingChat* chat, Image& mask,
                             PortraitSceneChange change);

// The cut of a choice whose goto line follows a cut (Levels 27, 34): the dim layer's tweens are
// stopped and it darkens in 1 s; at 1 s the line is recorded, the portraits and the record are
// cleared; at 2 s it clears in 1 s; at 3 s the goto line shows without record.
Sequence ChoiceCut(LevelBase& level, SetPaintingChat& chat);

}  // namespace tessaly
