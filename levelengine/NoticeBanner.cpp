/*
 * Moves one banner across the screen and switches the input mask with it. Show plays the whole
 * trip as one timeline, while Stay and Remove are two separate halves, joined by the tap on the
 * mask. They share the banner's x position as their state: AtRest compares it with restX, and Show
 * starts a new notice only when the two match.
 */
#include "levelengine/NoticeBanner.h"

#include <cmath>
#include <utility>

#include "engine/tween/TransformTweens.h"
#include "engine/ui/Button.h"
#include "framework/LanguageManager.h"
#include "levelengine/LevelBase.h"
#include "levelengine/LevelConventions.h"
#include "levelengine/Timing.h"

namespace tessaly {

namespace {

constexpr double kInTime = 0.5;
constexpr double kDriftTime = 2.0;
constexpr double kOutTime = 0.2;
constexpr double kStayInTime = 0.2;
constexpr double kBackAfter = 1.0;

}  // namespace

// A missing banner counts as resting. The half unit of tolerance keeps float rounding from
// counting as movement.
bool NoticeBanner::AtRest() const {
    const RectTransform* banner = notice.Get();
    return !banner || std::abs(banner->AnchoredPosition().x - restX) < 0.5f;
}

void NoticeBanner::ParkBeside(float referenceX) {
    restX = FittedX(referenceX);
    if (RectTransform* banner = notice.Get())
        banner->SetAnchoredPosition({restX, banner->AnchoredPosition().y});
}

void NoticeBanner::SetMaskCatches(bool on) {
    if (Image* mask = blackMask.Get()) mask->SetRaycastTarget(on);
}

void NoticeBanner::Show(const std::string& languageID, std::function<void()> done) {
    SetMaskCatches(true);
    RectTransform* banner = notice.Get();
    if (!banner) {
        SetMaskCatches(false);
        return;
    }
    if (!AtRest()) {
        // One banner at a time: the one out finishes its slide-in at once and keeps its timing.
        if (m_Timeline) m_Timeline.Complete();
        // The new text and its done are dropped, not kept for later.
        return;
    }
    if (Text* text = notice_Text.Get())
        text->SetText(LanguageManager::Instance()->GetLanguage(languageID));
    // One timeline: the slide in, the drift, the slide out, back at rest with the mask off.
    // Each leg starts from wherever the banner then stands; a notice asked for meanwhile
    // completes the whole timeline at once.
    Ref<RectTransform> ref = banner;
    Sequence seq = OwnedSequence(&m_Level);
    seq.Append(TweenMoveX(*banner, inX, kInTime).SetEase(Ease::OutSine));
    seq.Append(TweenMoveX(*banner, driftX, kDriftTime).SetEase(Ease::Linear));
    // Leaves on the side opposite its entry: with restX 750, inX 0 and driftX -50, x runs 750, 0,
    // -50, -750.
    seq.Append(TweenMoveX(*banner, -restX, kOutTime).SetEase(Ease::Linear));
    seq.AppendCallback([this, ref, done = std::move(done)] {
        if (RectTransform* b = ref.Get()) b->SetAnchoredPosition({restX, b->AnchoredPosition().y});
        SetMaskCatches(false);
        // Runs last, so a Show called from done finds the banner at rest.
        if (done) done();
    });
    m_Timeline = seq;
}

void NoticeBanner::Stay(const std::string& text, std::function<void()> onTap) {
    if (Text* label = notice_Text.Get()) label->SetText(text);
    if (RectTransform* banner = notice.Get()) Owned(TweenMoveX(*banner, 0, kStayInTime), &m_Level);
    Ref<Image> mask = blackMask;
    DelayCall(&m_Level, kStayInTime, [mask, onTap = std::move(onTap)] {
        Image* m = mask.Get();
        if (!m) return;
        if (auto* button = m->GetComponent<Button>()) {
            // Replaces the listener of an earlier Stay, so one tap runs one handler.
            button->onClick.RemoveAllListeners();
            if (onTap) button->onClick.AddListener(onTap);
        }
        m->SetRaycastTarget(true);
    });
}

void NoticeBanner::Remove(std::function<void()> then) {
    SetMaskCatches(false);
    RectTransform* banner = notice.Get();
    if (banner) Owned(TweenMoveX(*banner, -restX, kOutTime), &m_Level);
    Ref<RectTransform> ref = banner;
    // The slide takes 0.2 s, so the banner stands at -restX for the other 0.8 s. AtRest is false
    // until the callback puts it back, and a Show in that time starts no new notice.
    DelayCall(&m_Level, kBackAfter, [this, ref, then = std::move(then)] {
        if (RectTransform* b = ref.Get()) b->SetAnchoredPosition({restX, b->AnchoredPosition().y});
        if (then) then();
    });
}

}  // namespace tessaly
