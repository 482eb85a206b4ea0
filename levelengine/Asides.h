#pragma once
// The two narration panels, which work with the level's portrait dialogue: they put its last
// line into its record, continue it when they close ("HideAside") and hand their choice groups
// to its choice panel. Both keep the base Init (a level loads them with LoadAside).

#include "engine/core/Event.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "levelengine/LevelBase.h"

namespace tessaly {

// A box at the bottom of the screen over a mask that stops taps behind it.
class BottomAside : public LevelBase {
    TESSALY_COMPONENT(BottomAside, LevelBase)

public:
    static void Describe(TypeBuilder<BottomAside>& t);

    Event<> afterChat;
    Ref<Image> mask;
    Ref<Image> bottomAside;
    Ref<Image> clickAside;
    Ref<Text> asideText;
    bool isAdd = true;  // record the portrait dialogue's line when the panel hides

    // Opens on the line at the current chat number; tappable 1 s later.
    void InitAside();
    void ClickAside();
    void HideAside(bool isNeedRefresh);

private:
    void SetTappable(bool on);
    // Fades box and text out in 1 s, then hides the panel and frees the mask, then then().
    void FadeAway(std::function<void()> then);
};

// A full-screen image that fades in with one narration line in the middle.
class CenterAside : public LevelBase {
    TESSALY_COMPONENT(CenterAside, LevelBase)

public:
    static void Describe(TypeBuilder<CenterAside>& t);

    Event<> afterChat;
    Ref<Image> centerAside;
    Ref<Text> asideText;

    // Fades in on the line at the current chat number; with isClearSetPaintingChat the portrait
    // dialogue records its line and clears its record and portraits. Tappable 2 s later.
    void InitAside(bool isClearSetPaintingChat);
    void ClickAside();
    // Fades out; the object stays active, transparent and click-through.
    void HideAside(bool isNeedRefresh);

private:
    void SetTappable(bool on);
};

}  // namespace tessaly
