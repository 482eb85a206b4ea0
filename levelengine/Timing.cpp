#include "levelengine/Timing.h"

#include <utility>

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

}  // namespace tessaly
