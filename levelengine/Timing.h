#pragma once
// Timed callbacks of the level engine. Each belongs to an owner and never runs once the owner
// is gone, so closing a level or a widget stops everything it scheduled.

#include <functional>

#include "engine/tween/Tween.h"

namespace tessaly {

class Object;

// Runs fn once, seconds of game time from now, unless owner is gone by then.
Sequence DelayCall(Object* owner, double seconds, std::function<void()> fn);
// A new sequence bound to owner: destroying the owner kills it without completing.
Sequence OwnedSequence(Object* owner);
// Binds a tween to owner and hands it back, for chaining into sequences.
Tween Owned(Tween tween, Object* owner);

}  // namespace tessaly
