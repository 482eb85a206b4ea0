#pragma once
// A colour cross-fade of a graphic: its colour channels move to a colour over a time, linearly;
// its alpha is left to whatever else drives it. A new cross-fade of the same graphic replaces
// the one still running.

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace tessaly {

class Graphic;

Tween CrossFadeColor(Graphic& graphic, Color target, double duration, bool unscaledTime = false);

}  // namespace tessaly
