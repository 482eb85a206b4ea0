/*
 * Builds small WAV files in memory and checks what MeasureWav reports about them. WavShape names
 * the single thing a file does differently, and Wav turns it into bytes, so a refused file differs
 * from the accepted one in one respect.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/assets/WavFacts.h"

namespace tessaly {
namespace {

struct WavShape {
    const char* name;
    uint16_t format = 1;
    uint16_t bits = 16;
    bool fmtFirst = true;
    uint32_t claimedData = 0;  // 0: the real size
};

// A mono 8 kHz WAV of 0.25 s whose loudest sample is a quarter of full scale (-12 dBFS).
std::vector<uint8_t> Wav(const WavShape& s) {
    std::vector<uint8_t> b;
    auto put = [&b](const char* p) { b.insert(b.end(), p, p + 4); };
    auto u32 = [&b](uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&b](uint16_t v) {
        b.push_back(static_cast<uint8_t>(v));
        b.push_back(static_cast<uint8_t>(v >> 8));
    };
    // At 16000 bytes a second, 4000 bytes last 0.25 s.
    const uint32_t dataBytes = 4000;
    auto fmt = [&] {
        put("fmt "), u32(16), u16(s.format), u16(1), u32(8000), u32(16000), u16(2), u16(s.bits);
    };
    auto data = [&] {
        // A claimed size changes the header alone; 4000 bytes still follow.
        put("data"), u32(s.claimedData ? s.claimedData : dataBytes);
        std::vector<uint8_t> samples(dataBytes, 0);
        // Sample 5, low byte first: 0x2000 is 8192, a quarter of 32768, and 20 * log10(0.25) gives
        // the -12.04 dB expected below.
        samples[10] = 0x00, samples[11] = 0x20;  // 8192
        b.insert(b.end(), samples.begin(), samples.end());
    };
    put("RIFF"), u32(36 + dataBytes), put("WAVE");
    if (s.fmtFirst)
        fmt(), data();
    else
        data(), fmt();
    return b;
}

TEST(WavFactsTest, MeasuresSixteenBitPcmAndRefusesTheRest) {
    const ClipFacts good = MeasureWav(Wav({"pcm"}));
    ASSERT_TRUE(good.valid);
    EXPECT_NEAR(good.seconds, 0.25, 1e-9);
    EXPECT_NEAR(good.peakDb, -12.04, 0.01);
    EXPECT_TRUE(MeasureWav(Wav({"extensible", 0xFFFE})).valid);

    const WavShape refused[] = {
        {"float samples", 3},
        {"eight bits", 1, 8},
        {"data before its format", 1, 16, false},
        {"data chunk past the end", 1, 16, true, 9000},
    };
    for (const WavShape& s : refused) EXPECT_FALSE(MeasureWav(Wav(s)).valid) << s.name;
    // A RIFF file of another kind, which must be refused.
    const std::vector<uint8_t> text = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'T', 'E', 'X', 'T'};
    EXPECT_FALSE(MeasureWav(text).valid);
}

}  // namespace
}  // namespace tessaly
