/*
 * Works out the battery's refill from plain numbers and saved texts, keeping no state and storing
 * nothing itself. Collect reads the saved time through ParseMillis and hands back a Step for the
 * caller to write and add, while ReadBattery and Add bound the stored figure.
 */
#include "screens/BatteryClock.h"

#include <algorithm>
#include <charconv>

namespace tessaly {

int BatteryClock::MinutesToFull(int battery) {
    if (battery >= kFull) return 0;
    // (100 - v) * 1.5 rounded up, in whole numbers: no float rounding at the edges.
    int missing = kFull - std::max(battery, 0);
    // The added 1 rounds a half up: 95 lacks 5, so 16 / 2 gives 8 minutes for 7.5.
    return (missing * 3 + 1) / 2;
}

std::optional<int64_t> BatteryClock::ParseMillis(const std::string& text) {
    size_t begin = text.find_first_not_of(" \t");
    size_t end = text.find_last_not_of(" \t");
    if (begin == std::string::npos) return std::nullopt;
    const char* first = text.data() + begin;
    const char* last = text.data() + end + 1;
    if (*first == '+') ++first;
    int64_t value = 0;
    auto [ptr, ec] = std::from_chars(first, last, value);
    // The parse must reach the end of the trimmed text, so digits followed by anything else are
    // refused.
    if (ec != std::errc() || ptr != last || !IsPlausibleTime(value)) return std::nullopt;
    return value;
}

int BatteryClock::ReadBattery(const std::string& text) {
    int64_t value = 0;
    const char* first = text.data();
    const char* last = first + text.size();
    while (first < last && (*first == ' ' || *first == '\t')) ++first;
    while (last > first && (last[-1] == ' ' || last[-1] == '\t')) --last;
    if (first < last && *first == '+') ++first;
    auto [ptr, ec] = std::from_chars(first, last, value);
    if (ec != std::errc() || ptr != last || value < 0 || value > kMax) return 0;
    return static_cast<int>(value);
}

int BatteryClock::Add(int battery, int points) {
    const int64_t sum = int64_t{battery} + points;
    // The floor is minus kMax, not 0, so an overspend stays visible: 3 with -5 gives -2.
    return static_cast<int>(std::clamp<int64_t>(sum, -int64_t{kMax}, kMax));
}

BatteryClock::Step BatteryClock::Collect(const std::optional<std::string>& lastTime, int64_t now,
                                         int battery) {
    Step step;
    std::optional<int64_t> last = lastTime ? ParseMillis(*lastTime) : std::nullopt;
    if (!last) {
        step.writeLastTime = true;
        step.lastTime = now;
        return step;
    }
    // The saved time is plausible; the clock may not be (a device clock used instead of the
    // network time): a difference that does not fit counts as none.
    int64_t elapsed = 0;
    if (now < *last || __builtin_sub_overflow(now, *last, &elapsed)) return step;
    if (elapsed < kIntervalMs) return step;
    int64_t n = elapsed / kIntervalMs;
    step.writeLastTime = true;
    // Moving by whole intervals keeps the remainder: 200000 ms gone gives n = 2, moves the time by
    // 180000 and leaves 20000 counting. At battery 99 that grants 1 point, yet both intervals are
    // spent.
    step.lastTime = *last + n * kIntervalMs;
    step.points =
        static_cast<int>(std::clamp<int64_t>(n, 0, std::max<int64_t>(int64_t{kFull} - battery, 0)));
    return step;
}

}  // namespace tessaly
