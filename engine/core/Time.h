#pragma once
// Frame time of the current world. Game time is real time times the time scale; real time
// is the sum of the frames' real deltas, counted on a 64-bit nanosecond clock.

#include <cstdint>

namespace tessaly {

class Time {
public:
    // Seconds of game time the current frame advanced (0 while the time scale is 0).
    static float DeltaTime();
    // Seconds of real time the current frame advanced.
    static float UnscaledDeltaTime();
    // Game seconds since the world started.
    static double GameTime();
    // Real seconds since the world started.
    static double RealTime();
    static float TimeScale();
    static void SetTimeScale(float scale);
    static uint64_t FrameCount();
    static int TargetFrameRate();
    static void SetTargetFrameRate(int fps);
};

// Where the desktop player reads real time from; tests put a hand-stepped one in.
class Clock {
public:
    virtual ~Clock() = default;
    virtual int64_t NowNanoseconds() const = 0;
};

class SteadyClock final : public Clock {
public:
    int64_t NowNanoseconds() const override;
};

class ManualClock final : public Clock {
public:
    int64_t NowNanoseconds() const override { return m_Now; }
    void Advance(double seconds) { m_Now += static_cast<int64_t>(seconds * 1e9); }

private:
    int64_t m_Now = 0;
};

}  // namespace tessaly
