/*
 * Builds sequences and tweens that are tied to an owner, so that scheduled work ends when the
 * owner does. OwnedSequence and Owned do the binding and the other free functions go through one
 * of them, while Timelines only keeps handles so that a group can be killed early.
 */
#include "levelengine/Timing.h"

#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/RectTransform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Image.h"

namespace tessaly {

Sequence OwnedSequence(Object* owner) {
    Sequence seq = Tweens::NewSequence();
    seq.SetOwner(owner);
    return seq;
}

Sequence DelayCall(Object* owner, double seconds, std::function<void()> fn) {
    Sequence seq = OwnedSequence(owner);
    seq.AppendInterval(seconds);
    seq.AppendCallback(std::move(fn));
    return seq;
}

Tween Owned(Tween tween, Object* owner) {
    tween.SetOwner(owner);
    return tween;
}

void Timelines::KillAll() {
    for (Tween& tween : m_Tweens) tween.Kill();
    m_Tweens.clear();
}

void Timelines::Prune() {
    // With the starting limit of 32, the first sweep comes on the add that finds 32 handles kept.
    // If 10 of them still live, the next sweep waits for 2 * 10 + 32 = 52. The added 32 keeps a
    // nearly empty set from being swept on each add.
    if (m_Tweens.size() < m_PruneAt) return;
    std::erase_if(m_Tweens, [](const Tween& t) { return !t.IsAlive(); });
    m_PruneAt = 2 * m_Tweens.size() + 32;
}

Tween FadeTo(Object* owner, Graphic* graphic, float alpha, double seconds, Ease ease) {
    if (!graphic) return {};
    return Owned(TweenFade(*graphic, alpha, seconds).SetEase(ease), owner);
}

Tween ScaleTo(Object* owner, RectTransform* target, float scale, double seconds, Ease ease) {
    if (!target) return {};
    return Owned(TweenScale(*target, scale, seconds).SetEase(ease), owner);
}

Tween MoveXTo(Object* owner, RectTransform* target, float x, double seconds, Ease ease) {
    if (!target) return {};
    return Owned(TweenMoveX(*target, x, seconds).SetEase(ease), owner);
}

Tween FillTo(Object* owner, Image* image, float amount, double seconds) {
    if (!image) return {};
    return Owned(TweenFill(*image, amount, seconds), owner);
}

}  // namespace tessaly
