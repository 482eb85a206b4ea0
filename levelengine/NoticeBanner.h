#pragma once
// The notice banner of Levels 3 and 6: a strip with a text that slides in across the top,
// drifts, and slides out (the timed form), or slides in and stays until the player taps the
// mask (the staying form, Level3). The level's mask catches input while a banner is out, so
// no tap reaches the scene underneath. Owned by the level: it dies with it.

#include <functional>
#include <string>

#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace tessaly {

class LevelBase;

class NoticeBanner {
public:
    explicit NoticeBanner(LevelBase& level) : m_Level(level) {}

    Ref<RectTransform> notice;  // rests at anchored x restX, out of view
    Ref<Text> notice_Text;
    Ref<Image> blackMask;  // the level's input lock while a banner is out
    float restX = 750;     // Level3 750 (it enters from the right); Level6 -750; see ParkBeside
    float inX = 0;         // where the slide-in ends: Level3 0, Level6 -50
    float driftX = -50;    // where the drift ends: Level3 -50, Level6 50

    // NoticeAppear: the mask on; a banner already away from its rest has its running timeline
    // completed at once (back at rest, the mask off) and nothing else happens. Otherwise the text
    // of languageID, in to inX in 0.5 s (OutSine), drift to driftX in 2 s and out to -restX in 0.2
    // s (Linear), back at rest (its y kept) and the mask off, then `done`.
    void Show(const std::string& languageID, std::function<void()> done = nullptr);
    // The staying form: the text shown, in to x 0 in 0.2 s; 0.2 s later onTap (the level's
    // RemoveNotice) becomes the mask's only listener and the mask catches input.
    void Stay(const std::string& text, std::function<void()> onTap);
    // RemoveNotice: the mask off, the banner out to -restX in 0.2 s, back at rest 1 s after the
    // tap, then `then` (the next line).
    void Remove(std::function<void()> then);
    bool AtRest() const;
    // Rests the banner at referenceX (a place beside the reference screen) as it lies at this
    // screen shape, so it waits out of view on a wider screen too; its y is kept. Also after a
    // window resize, when the banner is at rest.
    void ParkBeside(float referenceX);

private:
    void SetMaskCatches(bool on);

    LevelBase& m_Level;
    Tween m_Timeline;  // the timed form under way
};

}  // namespace tessaly
