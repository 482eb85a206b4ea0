#pragma once
// A tween of one value read and written through a getter and a setter: float, Vector2,
// Vector3 or Color. Every tween of a property is one of these.
//
//     TweenValue<float>([&] { return volume; }, [&](const float& v) { volume = v; }, 0.0f, 1.0);

#include <functional>
#include <memory>
#include <utility>

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace tessaly {

template <class T>
class ValueTweener final : public Tweener {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(const T&)>;
    // Turns the start and end taken at startup into the ones to run between (rotation modes).
    using Plan = std::function<void(T& start, T& end)>;

    ValueTweener(Getter get, Setter set, T end, double duration, Plan plan = {})
        : Tweener(duration),
          m_Get(std::move(get)),
          m_Set(std::move(set)),
          m_Given(end),
          m_Plan(std::move(plan)) {}

    const T& StartValue() const { return m_Start; }
    const T& EndValue() const { return m_End; }

protected:
    void OnStartup() override {
        T current = m_Get();
        if (m_IsFrom) {
            m_Start = m_FromRelative ? current + m_Given : m_Given;
            m_End = current;
        } else {
            m_Start = current;
            m_End = m_Relative ? current + m_Given : m_Given;
        }
        if (m_Plan) m_Plan(m_Start, m_End);
        m_Change = m_End - m_Start;
    }

    void ApplySpan(double, double to, int64_t loop, bool, bool) override {
        float k = EasedProgress(to);
        T value = k == 1.0f ? m_End : (k == 0.0f ? m_Start : m_Start + m_Change * k);
        if (Looping() == LoopType::Incremental && loop > 0)
            value = value + m_Change * static_cast<float>(loop);
        m_Set(value);
    }

private:
    Getter m_Get;
    Setter m_Set;
    T m_Given;
    Plan m_Plan;
    T m_Start{};
    T m_End{};
    T m_Change{};
};

// A tween of any value through a getter and a setter. With a target, the tween dies with it
// (the getter and setter may then safely point into the target).
template <class T>
Tween TweenValue(std::function<T()> get, std::function<void(const T&)> set, T end, double duration,
                 Object* target = nullptr) {
    return Tweens::Register(
        std::make_unique<ValueTweener<T>>(std::move(get), std::move(set), end, duration), target);
}

}  // namespace tessaly
