#include "screens/BatteryClock.h"

#include <algorithm>
#include <charconv>

namespace tessaly {

int BatteryClock::MinutesToFull(int battery) {
    if (battery >= kFull) return 0;
    // (100 - v) * 1.5 rounded up, in whole numbers: no float rounding at the edges.
    int missing = kFull - std::max(battery, 0);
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
    if (ec != std::errc() || ptr != last) return std::nullopt;
    return value;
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
    // A difference of two 64-bit millisecond counts cannot overflow for any clock reading of
    // this era; guard the pathological saved text anyway.
    if (now < *last) return step;
    int64_t elapsed = now - *last;
    if (elapsed < kIntervalMs) return step;
    int64_t n = elapsed / kIntervalMs;
    step.writeLastTime = true;
    step.lastTime = *last + n * kIntervalMs;
    step.points = static_cast<int>(std::clamp<int64_t>(n, 0, std::max(kFull - battery, 0)));
    return step;
}

}  // namespace tessaly
