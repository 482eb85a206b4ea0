#pragma once
// Timed callbacks of the level engine. Each belongs to an owner and never runs once the owner
// is gone, so closing a level or a widget stops everything it scheduled.

#include <cstddef>
#include <functional>
#include <vector>

#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace tessaly {

class Graphic;
class Image;
class Object;
class RectTransform;

// Runs fn once, seconds of game time from now, unless owner is gone by then.
Sequence DelayCall(Object* owner, double seconds, std::function<void()> fn);
// A new sequence bound to owner: destroying the owner kills it without completing.
Sequence OwnedSequence(Object* owner);
// Binds a tween to owner and hands it back, for chaining into sequences.
Tween Owned(Tween tween, Object* owner);

// The timelines of one owner, killed together. An owner's objects are swept only at the end of
// the frame it is destroyed in, so a level that kills its own in OnClose acts no more even in
// that frame, on the shared top bar, the bag or the next level.
class Timelines {
public:
    // Keeps the tween or sequence and hands it back.
    template <class T>
    T Add(T tween) {
        Prune();
        m_Tweens.push_back(tween);
        return tween;
    }
    // Kills every kept tween that still lives, without completing it.
    void KillAll();

private:
    // Drops the handles of finished tweens once the set has doubled since the last time.
    void Prune();

    std::vector<Tween> m_Tweens;
    size_t m_PruneAt = 32;
};

// Tweens of a level's scene fields, bound to owner; a field that is missing starts nothing
// and gives a dead handle, so a timeline runs on over a template that lacks a part.
Tween FadeTo(Object* owner, Graphic* graphic, float alpha, double seconds,
             Ease ease = kDefaultEase);
Tween ScaleTo(Object* owner, RectTransform* target, float scale, double seconds,
              Ease ease = kDefaultEase);
Tween MoveXTo(Object* owner, RectTransform* target, float x, double seconds,
              Ease ease = kDefaultEase);
Tween FillTo(Object* owner, Image* image, float amount, double seconds);

}  // namespace tessaly
