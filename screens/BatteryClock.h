#pragma once
// The battery's arithmetic: the time-to-full figure and one refill step on the network clock.
// One point comes back every 90 s while the battery is below 100; the refill never fills past
// 100 (rewards may, and are kept).

#include <cstdint>
#include <optional>
#include <string>

namespace tessaly {

struct BatteryClock {
    static constexpr int64_t kIntervalMs = 90000;
    static constexpr int kFull = 100;
    // Rewards may fill past full, up to this; a saved battery outside 0..kMax is unreadable.
    static constexpr int kMax = 1000000;
    // The clock readings worth believing, in milliseconds since 1970: 2000-01-01 to
    // 2200-01-01 UTC. A time stamp or saved time outside them is unreadable.
    static constexpr int64_t kEarliestMs = 946684800000;
    static constexpr int64_t kLatestMs = 7258118400000;
    static bool IsPlausibleTime(int64_t ms) { return ms >= kEarliestMs && ms <= kLatestMs; }

    // The saved "Battery" text: its whole number when within 0..kMax, else 0 (unreadable).
    static int ReadBattery(const std::string& text);
    // battery + points within 0..kMax, never overflowing; below 0 gives a negative result for
    // the caller to refuse.
    static int Add(int battery, int points);

    // Minutes to full, rounded up: 99 gives 2, 90 gives 15, 0 gives 150; 0 at 100 or more.
    static int MinutesToFull(int battery);

    // What one refill step does: write lastTime when writeLastTime, then add points.
    struct Step {
        bool writeLastTime = false;
        int64_t lastTime = 0;
        int points = 0;
    };
    // lastTime: the saved "LastTime" text. Absent or unreadable (not a number, or not a
    // plausible time): it becomes now (the clock starts). Under one interval gone (or negative):
    // nothing. Else whole intervals are granted up to full and lastTime moves by exactly those
    // intervals, the rest counting on.
    static Step Collect(const std::optional<std::string>& lastTime, int64_t now, int battery);

    // The whole 64-bit number of a text that is a plausible time, nullopt when it is not one.
    static std::optional<int64_t> ParseMillis(const std::string& text);
};

}  // namespace tessaly
