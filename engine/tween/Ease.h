#pragma once
// Easing curves: a map of normalised time 0..1 to progress, 0 at 0 and 1 at 1 (Back and
// Elastic overshoot in between).

namespace tessaly {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// The curve of every tween told without one. Sequences default to Linear over their span.
constexpr Ease kDefaultEase = Ease::OutQuad;

// Progress at normalised time t (clamped to 0..1); exact 0 at 0 and 1 at 1 for every curve.
float Evaluate(Ease ease, float t);

// Registers the curve names for templates ("OutBack").
void RegisterEaseNames();

}  // namespace tessaly
