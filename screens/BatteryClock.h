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

    // Minutes to full, rounded up: 99 gives 2, 90 gives 15, 0 gives 150; 0 at 100 or more.
    static int MinutesToFull(int battery);

    // What one refill step does: write lastTime when writeLastTime, then add points.
    struct Step {
        bool writeLastTime = false;
        int64_t lastTime = 0;
        int points = 0;
    };
    // lastTime: the saved "LastTime" text. Absent or unreadable: it becomes now (the clock
    // starts). Under one interval gone (or negative): nothing. Else whole intervals are
    // granted up to full and lastTime moves by exactly those intervals, the rest counting on.
    static Step Collect(const std::optional<std::string>& lastTime, int64_t now, int battery);

    // The whole 64-bit number of a text, nullopt when it is not one.
    static std::optional<int64_t> ParseMillis(const std::string& text);
};

}  // namespace tessaly
