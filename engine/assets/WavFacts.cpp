/*
 * Walks the chunks of a RIFF WAVE file once and, for 16-bit PCM, works out its duration and peak
 * level. valid is set just when a complete data chunk follows a usable fmt chunk; other input
 * returns the facts as default-constructed.
 */
#include "engine/assets/WavFacts.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace tessaly {

ClipFacts MeasureWav(std::span<const uint8_t> b) {
    ClipFacts facts;
    auto le16 = [&](size_t at) { return static_cast<uint16_t>(b[at] | b[at + 1] << 8); };
    auto le32 = [&](size_t at) {
        return static_cast<uint32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 |
                                     static_cast<uint32_t>(b[at + 3]) << 24);
    };
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 ||
        std::memcmp(b.data() + 8, "WAVE", 4) != 0)
        return facts;
    uint16_t format = 0, channels = 0, bits = 0;
    uint32_t rate = 0;
    size_t at = 12;
    while (at + 8 <= b.size()) {
        const uint32_t size = le32(at + 4);
        const size_t body = at + 8;
        // body is at most b.size(), so the subtraction cannot wrap. A chunk cut short ends the
        // walk.
        if (size > b.size() - body) break;
        if (std::memcmp(b.data() + at, "fmt ", 4) == 0 && size >= 16) {
            format = le16(body);
            channels = le16(body + 2);
            rate = le32(body + 4);
            bits = le16(body + 14);
        } else if (std::memcmp(b.data() + at, "data", 4) == 0) {
            // 16-bit PCM (0xFFFE is the extensible header sox writes for some layouts).
            if ((format != 1 && format != 0xFFFE) || bits != 16 || channels == 0 || rate == 0)
                return facts;
            int peak = 0;
            // Widened to int before abs, as -32768 has no positive int16_t counterpart.
            for (size_t i = body; i + 1 < body + size; i += 2)
                peak = std::max(peak, std::abs(static_cast<int>(static_cast<int16_t>(le16(i)))));
            facts.valid = true;
            // Two bytes per sample: 176400 bytes of stereo at 44100 last 1 second.
            facts.seconds = static_cast<double>(size) / (2.0 * channels * rate);
            // Relative to full scale: a peak of 16384 gives about -6 dB. Silence takes -200, since
            // log10(0) is minus infinity.
            facts.peakDb = peak > 0 ? 20 * std::log10(peak / 32768.0) : -200;
            return facts;
        }
        at = body + size + (size & 1);
    }
    return facts;
}

}  // namespace tessaly
