/*
 * Builds tweeners that animate a RectTransform and registers them with that transform as target.
 * The Tween functions pair a getter and a setter for one property and hand both to a tweener: a
 * ValueTweener for plain moves, scales, turns and sizes, a JumpTweener for hops or a ShakeTweener
 * for shakes. Jumps and shakes read the current value in OnStartup, not when they are made, so a
 * delayed or chained one begins where the transform is by then. After that, ApplySpan works out
 * the value from the stored start and writes it through the setter.
 */
#include "engine/tween/TransformTweens.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/RectTransform.h"
#include "engine/tween/ValueTween.h"

namespace tessaly {
namespace {

using Getter3 = std::function<Vector3()>;
using Setter3 = std::function<void(const Vector3&)>;

// The transform is the tween's target, so these run only while it lives.
Getter3 PositionGetter(RectTransform* t, TweenSpace space) {
    switch (space) {
        case TweenSpace::World:
            return [t] { return t->Position(); };
        case TweenSpace::Local:
            return [t] { return t->LocalPosition(); };
        case TweenSpace::Anchored:
            break;
    }
    // Anchored is handled after the switch, so the function returns for any enum value. The
    // two-component position is widened here to share the Vector3 tweeners with the other spaces.
    return [t] { return Vector3(t->AnchoredPosition()); };
}

Setter3 PositionSetter(RectTransform* t, TweenSpace space) {
    switch (space) {
        case TweenSpace::World:
            return [t](const Vector3& v) { t->SetPosition(v); };
        case TweenSpace::Local:
            return [t](const Vector3& v) { t->SetLocalPosition(v); };
        case TweenSpace::Anchored:
            break;
    }
    // Only x and y reach the transform, so the z of an anchored end has no effect.
    return [t](const Vector3& v) { t->SetAnchoredPosition(v.XY()); };
}

// The plan lets a caller adjust start and end together; TweenRotate uses it for the Shortest mode.
Tween Vector3Tween(RectTransform& t, Getter3 get, Setter3 set, Vector3 end, double duration,
                   ValueTweener<Vector3>::Plan plan = {}) {
    return Tweens::Register(std::make_unique<ValueTweener<Vector3>>(std::move(get), std::move(set),
                                                                    end, duration, std::move(plan)),
                            &t);
}

// One axis (0 x, 1 y) of a Vector3 property.
Tween AxisTween(RectTransform& t, Getter3 get, Setter3 set, int axis, float end, double duration) {
    auto getAxis = [get, axis] {
        Vector3 v = get();
        return axis == 0 ? v.x : v.y;
    };
    // The setter reads the whole vector again on each write and replaces one component. A tween of
    // x and another of y can therefore run on one transform together without undoing each other's
    // axis.
    auto setAxis = [get, set, axis](const float& value) {
        Vector3 v = get();
        (axis == 0 ? v.x : v.y) = value;
        set(v);
    };
    return Tweens::Register(std::make_unique<ValueTweener<float>>(getAxis, setAxis, end, duration),
                            &t);
}

// Follows the straight line from start to end and adds the hops to y. The start is read once at
// startup, so a replay after a rewind takes the same arc.
class JumpTweener final : public Tweener {
public:
    // A jump count below 1 is raised to 1, so there is at least one arc.
    JumpTweener(Getter3 get, Setter3 set, Vector3 end, float height, int jumps, double duration)
        : Tweener(duration),
          m_Get(std::move(get)),
          m_Set(std::move(set)),
          m_Given(end),
          m_Height(height),
          m_Jumps(std::max(1, jumps)) {}

protected:
    void OnStartup() override {
        m_Start = m_Get();
        // A relative jump adds the given vector to the start: from x = 10 with a given x of 50 it
        // ends at x = 60.
        m_End = m_Relative ? m_Start + m_Given : m_Given;
    }
    void ApplySpan(double, double to, int64_t, bool, bool) override {
        float k = EasedProgress(to);
        // Progress of 1 or more writes m_End itself. The tween lands without rounding error, and a
        // curve that overshoots holds at the end instead of passing it.
        if (k >= 1) {
            m_Set(m_End);
            return;
        }
        Vector3 p = Vector3::Lerp(m_Start, m_End, k);
        // u is the fraction of the current hop. With 2 jumps and k = 0.75, k * 2 = 1.5 gives u =
        // 0.5, the top of the second hop, where 4 * 0.5 * 0.5 = 1 adds the full height. At u = 0
        // nothing is added, so hops meet on the straight line.
        float u = k * static_cast<float>(m_Jumps);
        u -= std::floor(u);
        p.y += m_Height * 4 * u * (1 - u);  // one parabola per hop
        m_Set(p);
    }

private:
    Getter3 m_Get;
    Setter3 m_Set;
    Vector3 m_Given;
    float m_Height;
    int m_Jumps;
    Vector3 m_Start;
    Vector3 m_End;
};

// Offsets from the start along a path of random swings, the last one back at zero.
class ShakeTweener final : public Tweener {
public:
    // planar: swings turn in the x-y plane (positions); otherwise each axis swings back and
    // forth on its own (rotations, scales).
    ShakeTweener(Getter3 get, Setter3 set, double duration, Vector3 strength, int vibrato,
                 float randomness, bool fadeOut, bool planar)
        : Tweener(duration),
          m_Get(std::move(get)),
          m_Set(std::move(set)),
          m_Strength(strength),
          m_Vibrato(std::max(1, vibrato)),
          m_Randomness(std::clamp(randomness, 0.0f, 180.0f)),
          m_FadeOut(fadeOut),
          m_Planar(planar) {}

protected:
    // Builds the path as a zero point, one point per swing and a closing zero point. Vibrato 10
    // over 0.5 seconds gives 5 swings, 7 points and 6 segments. The random numbers are drawn here
    // and kept, so replaying the tween repeats the same shake.
    void OnStartup() override {
        m_Start = m_Get();
        int swings = std::max(1, static_cast<int>(m_Vibrato * Duration()));
        m_Path.assign(1, Vector3{});
        float angle = Random::Range(0.0f, 360.0f);
        float spread = m_Randomness / 180.0f;
        for (int i = 0; i < swings; ++i) {
            // Fading scales swing i by (swings - i) / swings: 5 swings get 1, 0.8, 0.6, 0.4 and
            // 0.2 of the strength.
            float amp = m_FadeOut ? static_cast<float>(swings - i) / static_cast<float>(swings) : 1;
            if (m_Planar) {
                // Each swing points opposite the one before, off by up to m_Randomness degrees
                // either way. At 0 the shake stays on one line through the start.
                if (i > 0) angle += 180 + Random::Range(-m_Randomness, m_Randomness);
                float rad = angle * kDeg2Rad;
                m_Path.push_back(
                    {std::cos(rad) * m_Strength.x * amp, std::sin(rad) * m_Strength.y * amp, 0});
            } else {
                // The sign alternates per swing while each axis draws its own reduction.
                // Randomness 90 gives a spread of 0.5, so an axis keeps between 0.75 and 1 of its
                // strength; 180 lets it drop to 0.5.
                float sign = i % 2 == 0 ? 1.0f : -1.0f;
                auto swing = [&](float s) {
                    return sign * s * amp * (1 - Random::Range(0.0f, spread) * 0.5f);
                };
                m_Path.push_back({swing(m_Strength.x), swing(m_Strength.y), swing(m_Strength.z)});
            }
        }
        m_Path.push_back(Vector3{});
    }
    void ApplySpan(double, double to, int64_t, bool, bool) override {
        // The clamp keeps an overshooting curve inside the path, because the result is used as an
        // index below.
        float k = std::clamp(EasedProgress(to), 0.0f, 1.0f);
        float segments = static_cast<float>(m_Path.size() - 1);
        float at = k * segments;
        auto i = static_cast<size_t>(std::floor(at));
        // At k = 1 there is no next point to blend with. Writing m_Start itself puts the property
        // back exactly as it was found.
        if (i >= m_Path.size() - 1) {
            m_Set(m_Start);
            return;
        }
        // With 6 segments and k = 0.25, at is 1.5, halfway between points 1 and 2.
        m_Set(m_Start + Vector3::Lerp(m_Path[i], m_Path[i + 1], at - static_cast<float>(i)));
    }

private:
    Getter3 m_Get;
    Setter3 m_Set;
    Vector3 m_Strength;
    int m_Vibrato;
    float m_Randomness;
    bool m_FadeOut;
    bool m_Planar;
    Vector3 m_Start;
    std::vector<Vector3> m_Path;
};

Tween Shake(RectTransform& t, Getter3 get, Setter3 set, double duration, Vector3 strength,
            int vibrato, float randomness, bool fadeOut, bool planar) {
    return Tweens::Register(
        std::make_unique<ShakeTweener>(std::move(get), std::move(set), duration, strength, vibrato,
                                       randomness, fadeOut, planar),
        &t);
}

Getter3 ScaleGetter(RectTransform* t) {
    return [t] { return t->LocalScale(); };
}
Setter3 ScaleSetter(RectTransform* t) {
    return [t](const Vector3& v) { t->SetLocalScale(v); };
}
Getter3 RotationGetter(RectTransform* t) {
    return [t] { return t->LocalEulerAngles(); };
}
Setter3 RotationSetter(RectTransform* t) {
    return [t](const Vector3& v) { t->SetLocalEulerAngles(v); };
}

}  // namespace

// fmod keeps the sign of its input, so -90 stays -90 and then becomes 270. A tiny negative
// remainder can round up to 360 when the turn is added; the last line returns 0 for it, which
// keeps the result below 360.
float WrapDegrees360(float degrees) {
    float r = std::fmod(degrees, 360.0f);
    if (r < 0) r += 360.0f;
    return r >= 360.0f ? 0.0f : r;
}

// From 350 to 10 the change is -340, more than half a turn, so 360 is added and the result is 370,
// a turn of +20. The result may lie outside 0..360 because it is meant to be interpolated from the
// wrapped start.
float ShortestRotationEnd(float start, float end) {
    float from = WrapDegrees360(start);
    float to = end > 360.0f ? std::fmod(end, 360.0f) : end;
    float change = to - from;
    if (std::fabs(change) > 180.0f) change += change > 0 ? -360.0f : 360.0f;
    return from + change;
}

Tween TweenMove(RectTransform& t, Vector3 end, double duration, TweenSpace space) {
    return Vector3Tween(t, PositionGetter(&t, space), PositionSetter(&t, space), end, duration);
}

Tween TweenMoveX(RectTransform& t, float x, double duration, TweenSpace space) {
    return AxisTween(t, PositionGetter(&t, space), PositionSetter(&t, space), 0, x, duration);
}

Tween TweenMoveY(RectTransform& t, float y, double duration, TweenSpace space) {
    return AxisTween(t, PositionGetter(&t, space), PositionSetter(&t, space), 1, y, duration);
}

Tween TweenJump(RectTransform& t, Vector3 end, float height, int jumps, double duration,
                TweenSpace space) {
    return Tweens::Register(
        std::make_unique<JumpTweener>(PositionGetter(&t, space), PositionSetter(&t, space), end,
                                      height, jumps, duration),
        &t);
}

Tween TweenScale(RectTransform& t, float uniform, double duration) {
    return TweenScale(t, Vector3(uniform, uniform, uniform), duration);
}

Tween TweenScale(RectTransform& t, Vector3 scale, double duration) {
    return Vector3Tween(t, ScaleGetter(&t), ScaleSetter(&t), scale, duration);
}

Tween TweenScaleX(RectTransform& t, float x, double duration) {
    return AxisTween(t, ScaleGetter(&t), ScaleSetter(&t), 0, x, duration);
}

Tween TweenScaleY(RectTransform& t, float y, double duration) {
    return AxisTween(t, ScaleGetter(&t), ScaleSetter(&t), 1, y, duration);
}

Tween TweenRotate(RectTransform& t, Vector3 euler, double duration, RotateMode mode) {
    ValueTweener<Vector3>::Plan plan;
    if (mode == RotateMode::Shortest) {
        plan = [](Vector3& start, Vector3& end) {
            Vector3 from{WrapDegrees360(start.x), WrapDegrees360(start.y), WrapDegrees360(start.z)};
            end = {ShortestRotationEnd(start.x, end.x), ShortestRotationEnd(start.y, end.y),
                   ShortestRotationEnd(start.z, end.z)};
            // The start must take its wrapped form too, because the new end is measured from
            // there: -10 to 20 becomes 350 to 380.
            start = from;
        };
    }
    Tween tween = Vector3Tween(t, RotationGetter(&t), RotationSetter(&t), euler, duration, plan);
    // SetRelative is ignored on a started tween; this one has only been registered, so it still
    // applies.
    if (mode == RotateMode::By) tween.SetRelative(true);
    return tween;
}

Tween TweenSize(RectTransform& t, Vector2 sizeDelta, double duration) {
    RectTransform* rect = &t;
    return Tweens::Register(
        std::make_unique<ValueTweener<Vector2>>([rect] { return rect->SizeDelta(); },
                                                [rect](const Vector2& v) { rect->SetSizeDelta(v); },
                                                sizeDelta, duration),
        &t);
}

// The swings are planar, so strength.z is unused and z keeps its start value.
Tween TweenShakePosition(RectTransform& t, double duration, Vector3 strength, int vibrato,
                         float randomness, bool fadeOut) {
    return Shake(t, PositionGetter(&t, TweenSpace::Local), PositionSetter(&t, TweenSpace::Local),
                 duration, strength, vibrato, randomness, fadeOut, true);
}

Tween TweenShakePosition(RectTransform& t, double duration, float strength, int vibrato,
                         float randomness, bool fadeOut) {
    return TweenShakePosition(t, duration, Vector3(strength, strength, 0), vibrato, randomness,
                              fadeOut);
}

Tween TweenShakeRotation(RectTransform& t, double duration, Vector3 strength, int vibrato,
                         float randomness, bool fadeOut) {
    return Shake(t, RotationGetter(&t), RotationSetter(&t), duration, strength, vibrato, randomness,
                 fadeOut, false);
}

// Only z swings; x and y have zero strength and are written back at their start values.
Tween TweenShakeRotation(RectTransform& t, double duration, float strength, int vibrato,
                         float randomness, bool fadeOut) {
    return TweenShakeRotation(t, duration, Vector3(0, 0, strength), vibrato, randomness, fadeOut);
}

Tween TweenShakeScale(RectTransform& t, double duration, Vector3 strength, int vibrato,
                      float randomness, bool fadeOut) {
    return Shake(t, ScaleGetter(&t), ScaleSetter(&t), duration, strength, vibrato, randomness,
                 fadeOut, false);
}

// The z scale gets zero strength and keeps its start value.
Tween TweenShakeScale(RectTransform& t, double duration, float strength, int vibrato,
                      float randomness, bool fadeOut) {
    return TweenShakeScale(t, duration, Vector3(strength, strength, 0), vibrato, randomness,
                           fadeOut);
}

Tween TweenShakeCamera(GameObject& camera, double duration, float strength, int vibrato,
                       float randomness, bool fadeOut) {
    RectTransform& t = camera.Transform();
    return Shake(t, PositionGetter(&t, TweenSpace::World), PositionSetter(&t, TweenSpace::World),
                 duration, Vector3(strength, strength, 0), vibrato, randomness, fadeOut, true);
}

}  // namespace tessaly
