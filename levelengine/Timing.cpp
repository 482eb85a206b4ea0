#include "levelengine/Timing.h"

#include <utility>
#include <vector>

#include "engine/core/Object.h"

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
    if (m_Tweens.size() < m_PruneAt) return;
    std::erase_if(m_Tweens, [](const Tween& t) { return !t.IsAlive(); });
    m_PruneAt = 2 * m_Tweens.size() + 32;
}

}  // namespace tessaly
